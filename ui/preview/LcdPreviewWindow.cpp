/*
 * Turns the bytes of a conversion or an export into a picture of the panel. Both ways in lead to
 * take, which stores the bytes and clears decoded_; decode makes pixels_ and the caption from
 * them, at once in a visible window and otherwise from showEvent. render then draws pixels_ into
 * shown_, which both the label and the saved PNG use. A change of zoom, grid or look reruns render
 * alone, without decoding again. load and save carry zoom and look through the profile, and used_
 * decides whether they are written.
 */
#include "ui/preview/LcdPreviewWindow.h"

#include "convert/LcdPreview.h"
#include "picture/PngWriter.h"
#include "settings/PreviewSetup.h"
#include "settings/Profile.h"
#include "ui/common/FilePath.h"
#include "ui/common/FileToWrite.h"
#include "ui/common/NamedComboBox.h"
#include "ui/common/QtImage.h"
#include "ui/common/SecondaryWindow.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ErrorGuard.h"

#include "base/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

LcdPreviewWindow::LcdPreviewWindow(Dialogs& dialogs, const ErrorGuard& guard,
                                   std::function<QString(const QString&)> inPictureFolder,
                                   QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), inPictureFolder_(std::move(inPictureFolder)),
      saveName_(QStringLiteral("lcd_preview.png")) {
    setObjectName(QStringLiteral("LcdPreview"));
    setWindowTitle(QStringLiteral("LCD Preview"));
    makeSecondaryWindow(*this);

    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    edZoom = new QSpinBox(this);
    edZoom->setObjectName(QStringLiteral("edZoom"));
    edZoom->setAccessibleName(QStringLiteral("Zoom"));
    edZoom->setRange(dm::kMinPreviewZoom, dm::kMaxPreviewZoom);
    edZoom->setSuffix(QStringLiteral("x"));
    edZoom->setValue(2);
    zoomLabel->setBuddy(edZoom);
    cbGrid = new QCheckBox(QStringLiteral("&Grid"), this);
    cbGrid->setObjectName(QStringLiteral("cbGrid"));
    cbGrid->setToolTip(QStringLiteral("Lines between the pixels, from zoom 3x up"));
    auto* lookLabel = new QLabel(QStringLiteral("&Look:"), this);
    cbLook = new NamedComboBox(this);
    cbLook->setObjectName(QStringLiteral("cbLook"));
    cbLook->setAccessibleName(QStringLiteral("Look"));
    // Items follow the order of allLcdLooks, since render and save use the combo box's index as
    // the index of the look.
    for (const dm::LcdLook& look : dm::allLcdLooks())
        cbLook->addItem(QString::fromLatin1(look.name));
    lookLabel->setBuddy(cbLook);
    btnSaveImage = new QPushButton(QStringLiteral("&Save Image..."), this);
    btnSaveImage->setObjectName(QStringLiteral("btnSaveImage"));
    // Push buttons in a dialog are auto-default, so Enter in the zoom box could otherwise press
    // this one.
    btnSaveImage->setAutoDefault(false);
    bar->addWidget(zoomLabel);
    bar->addWidget(edZoom);
    bar->addWidget(cbGrid);
    bar->addWidget(lookLabel);
    bar->addWidget(cbLook);
    bar->addStretch(1);
    bar->addWidget(btnSaveImage);

    lblConversion = new QLabel(QStringLiteral("No conversion yet: convert the picture to see "
                                              "the bytes the display gets."),
                               this);
    lblConversion->setObjectName(QStringLiteral("lblConversion"));
    column->addWidget(lblConversion);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PreviewScroll"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    imgPreview = new QLabel;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setAlignment(Qt::AlignCenter);
    // The glass sits in a dark bezel, as on a display module.
    imgPreview->setStyleSheet(QStringLiteral("QLabel#imgPreview { background: #202020; border: "
                                             "2px solid #454545; border-radius: 6px; "
                                             "padding: %1px; }")
                                  .arg(kBezel));
    scroll_->setWidget(imgPreview);
    column->addWidget(scroll_, 1);
    btnSaveImage->setEnabled(false);
    resize(600, 420);

    // Connected after the set-up above, so that filling in zoom 2 and the looks neither sets used_
    // nor calls render.
    guard.connect(edZoom, &QSpinBox::valueChanged, [this] {
        used_ = true;
        render();
    });
    // The grid leaves used_ alone because save stores just the zoom and the look.
    guard.connect(cbGrid, &QCheckBox::toggled, [this] { render(); });
    guard.connect(cbLook, &QComboBox::currentIndexChanged, [this] {
        used_ = true;
        render();
    });
    guard.connect(btnSaveImage, &QPushButton::clicked, [this] { btnSaveImageClick(); });
}

void LcdPreviewWindow::conversionMade(std::vector<std::uint8_t> bytes, std::int32_t width,
                                      std::int32_t height, dm::ByteFormat format) {
    take(std::move(bytes), width, height, format, QString());
}

void LcdPreviewWindow::exportMade(const dm::PictureBytes& bytes, const QString& what) {
    take(bytes.bytes, bytes.width, bytes.height, bytes.format, what);
}

void LcdPreviewWindow::take(std::vector<std::uint8_t> bytes, std::int32_t width,
                            std::int32_t height, dm::ByteFormat format, const QString& origin) {
    origin_ = origin;
    bytes_ = std::move(bytes);
    width_ = width;
    height_ = height;
    format_ = format;
    // Marks pixels_ as stale; showEvent looks at this when the bytes came while the window was
    // hidden.
    decoded_ = false;
    // Reading the bytes back costs as much as the conversion for large
    // pictures: a hidden preview does it when it is next shown.
    if (isVisible())
        decode();
}

void LcdPreviewWindow::showInFront() {
    show();
    raise();
    activateWindow();
}

void LcdPreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // decoded_ starts true, so a window shown before the first conversion keeps its "No conversion
    // yet" text.
    if (!decoded_)
        decode();
}

void LcdPreviewWindow::decode() {
    decoded_ = true;
    pixels_ = dm::pictureFromBytes(bytes_.data(), bytes_.size(), width_, height_, format_);
    const auto caption = dm::formatCaption(format_);
    // A 128 x 64 picture at one bit per pixel reads "128 x 64 pixels", the format's caption, then
    // "1024 bytes"; an export's line goes in front with a colon.
    conversion_ = QStringLiteral("%1%2 x %3 pixels, %4: %5 bytes")
                      .arg(origin_.isEmpty() ? QString() : origin_ + QStringLiteral(": "))
                      .arg(width_)
                      .arg(height_)
                      .arg(QString::fromLatin1(caption))
                      .arg(bytes_.size());
    btnSaveImage->setEnabled(width_ > 0 && height_ > 0);
    render();
}

void LcdPreviewWindow::render() {
    // The index is -1 when nothing is chosen, which as a size would lie far outside the looks; 0
    // takes its place.
    const dm::LcdLook& look = dm::allLcdLooks()[std::size_t(std::max(cbLook->currentIndex(), 0))];
    // May come out lower than the spin box's value, which stays as chosen; the caption then tells
    // the zoom really used.
    const int zoom = dm::previewZoomThatFits(width_, height_, edZoom->value());
    shown_ = qtimage::toQImage(dm::lcdPreview(pixels_, look, zoom, cbGrid->isChecked()));
    imgPreview->setPixmap(QPixmap::fromImage(shown_));
    // The scroll area does not resize its widget, so the label must take the new pixmap's size
    // here, before fitToPreview measures it.
    imgPreview->adjustSize();
    // Below the grid's least zoom there is no room for its lines.
    cbGrid->setEnabled(zoom >= dm::kMinGridZoom);
    fitToPreview();
    // With undecoded bytes waiting, conversion_ still describes the earlier ones, so a zoom set by
    // load leaves the text alone.
    if (decoded_ && !conversion_.isEmpty())
        lblConversion->setText(zoom == edZoom->value()
                                   ? conversion_
                                   : QStringLiteral("%1 (shown at %2x: larger would not fit)")
                                         .arg(conversion_)
                                         .arg(zoom));
}

void LcdPreviewWindow::btnSaveImageClick() {
    saveName_ = inPictureFolder_(saveName_);
    if (!askFileToWrite(dialogs_, this, QStringLiteral("Save Image"),
                        QStringLiteral("PNG images (*.png)"), QStringLiteral(".png"), saveName_))
        return;
    // shown_ carries the current zoom, look and grid; the bezel belongs to the label's style sheet
    // and stays out of the file.
    dm::writePngFile(qtimage::fromQImage(shown_), toPath(saveName_));
}

void LcdPreviewWindow::fitToPreview() {
    // The window grows with the display up to the screen's room; past that
    // the display scrolls.
    const int frame = 2 * scroll_->frameWidth();
    // What the window needs beyond the preview label. A 600 x 420 window with a 580 x 340 scroll
    // area and a frame of 1 gives 22 x 82.
    const QSize around = size() - scroll_->size() + QSize(frame, frame);
    // Never narrower than the bar of controls above the display.
    QSize wanted = (imgPreview->size() + around).expandedTo(QSize(layout()->sizeHint().width(), 0));
    if (const QScreen* shownOn = screen()) {
        const QRect room = shownOn->availableGeometry();
        // Title bar and borders count against the screen's room but are not part of size().
        const QSize title = frameGeometry().size() - size();
        wanted = wanted.boundedTo(room.size() - title);
    }
    // Applied last, so the least size wins even over a smaller screen.
    resize(wanted.expandedTo(QSize(kLeastWidth, kLeastHeight)));
}

void LcdPreviewWindow::load(const dm::ProfileFile& file) {
    try {
        if (const std::optional<dm::PreviewSetup> found = dm::readPreviewSetup(file.read())) {
            edZoom->setValue(found->zoom);
            cbLook->setCurrentIndex(static_cast<int>(found->look));
            // Set directly, because a stored zoom of 2x equals the starting value and setValue
            // then raises no signal.
            used_ = true;
        }
    } catch (const dm::Error&) {
        // Shown once, by the output format's reading of the same file.
    }
}

void LcdPreviewWindow::save(dm::ProfileFile& file) const {
    if (used_)
        dm::writePreviewSetup(file,
                              {edZoom->value(), std::size_t(std::max(cbLook->currentIndex(), 0))});
}
