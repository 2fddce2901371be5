/*
 * Shows a display in a chosen panel look with text lines below it. A timer calls refresh() in the
 * window's own thread, which pulls news through the function given to the constructor, so locking
 * is left to that function. The last pixels are kept, and showPixels() can draw them again in
 * another look without a new fetch.
 */
#include "tools/lcd/LcdWindow.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace dm {

namespace {

constexpr int zoom = 4;
constexpr int refreshMilliseconds = 50;
constexpr int bezel = 12;

} // namespace

// The display at its zoom inside a dark bezel.
class LcdView : public QWidget {
public:
    explicit LcdView(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setImage(QImage image) {
        image_ = std::move(image);
        // An image of 512 x 256 gives a widget of 536 x 280, with 12 pixels of bezel on each side.
        setFixedSize(image_.width() + 2 * bezel, image_.height() + 2 * bezel);
        // Needed when the new image has the old size, since setFixedSize() then causes no repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x30, 0x30, 0x30));
        painter.drawImage(bezel, bezel, image_);
    }

private:
    QImage image_;
};

LcdWindow::LcdWindow(const QString& title, std::function<LcdUpdate()> fetch)
    : fetch_(std::move(fetch)), view_(new LcdView(this)), look_(new QComboBox(this)),
      lines_(new QPlainTextEdit(this)), timer_(new QTimer(this)) {
    setWindowTitle(title);
    for (const LcdLook& look : allLcdLooks())
        look_->addItem(
            QString::fromUtf8(look.name.data(), static_cast<qsizetype>(look.name.size())));
    auto* lookRow = new QHBoxLayout;
    auto* lookLabel = new QLabel("&Look:", this);
    lookLabel->setBuddy(look_);
    lookRow->addWidget(lookLabel);
    lookRow->addWidget(look_);
    lookRow->addStretch();

    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lines_->setMinimumSize(720, 160);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 0, Qt::AlignHCenter);
    layout->addLayout(lookRow);
    layout->addWidget(lines_, 1);

    // Connected after the box is filled, because adding the first item already changes the current
    // index.
    connect(look_, &QComboBox::currentIndexChanged, this, [this] { showPixels(); });
    connect(timer_, &QTimer::timeout, this, [this] { refresh(); });
    // Fills the window before it is first shown instead of one timer period later.
    refresh();
    timer_->start(refreshMilliseconds);
}

void LcdWindow::refresh() {
    LcdUpdate update = fetch_();
    for (const std::string& line : update.lines)
        lines_->appendPlainText(QString::fromUtf8(line));
    if (update.pixels) {
        pixels_ = std::move(*update.pixels);
        showPixels();
    }
}

void LcdWindow::showPixels() {
    // The box was filled in the order of allLcdLooks(), so its index serves for both. With nothing
    // selected the index is -1, and the first look is used.
    const int index = std::max(look_->currentIndex(), 0);
    view_->setImage(lcdImage(pixels_, allLcdLooks()[static_cast<std::size_t>(index)], zoom));
}

} // namespace dm
