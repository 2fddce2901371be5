/*
 * Builds the About box once and shows or hides it from then on. The constructor stacks a sunken
 * frame of text labels, a credit line and the OK button, then freezes the size. OKButtonClick
 * hides the box without destroying it, so showInFront can bring the same one back.
 */
#include "ui/window/AboutBox.h"

#include "ui/common/SecondaryWindow.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    makeSecondaryWindow(*this);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inside = new QVBoxLayout(frame);
    // Adds one paragraph to the frame's column and returns its label, so that the caller can set
    // the object name.
    const auto text = [&](const QString& content, int pixelSize, bool bold, QColor color) {
        auto* label = new QLabel(content, frame);
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
        label->setWordWrap(true);
        inside->addWidget(label);
        return label;
    };
    text(QStringLiteral("DOTMASON"), 24, true, QColor(0, 0, 128))->setObjectName("ProductName");
    text(QStringLiteral("Ver 1.6b"), 12, false, Qt::black)->setObjectName("Version");
    text(QStringLiteral("Turns pictures into display data for monochrome graphic LCD modules "
                        "driven by a microcontroller, in vertical or horizontal byte order."),
         11, false, Qt::black)
        ->setObjectName("Comments");
    text(QStringLiteral("Paint on the picture, convert it to a listing and a hex stream file, "
                        "and send the stream over a serial port to the LCD or to the "
                        "controller's EEPROM."),
         11, false, Qt::black)
        ->setObjectName("Usage");

    // Created without a parent, like OKButton; adding them to the column's layout makes them
    // children of the box.
    auto* credit = new QLabel(QStringLiteral("Written for LCD and microcontroller hobbyists"));
    credit->setObjectName(QStringLiteral("Credit"));
    QFont bold = credit->font();
    bold.setBold(true);
    credit->setFont(bold);
    credit->setWordWrap(true);
    credit->setAlignment(Qt::AlignCenter);

    OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setAccessibleName(QStringLiteral("OK"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    auto* column = new QVBoxLayout(this);
    column->addWidget(frame);
    column->addWidget(credit);
    column->addWidget(OKButton, 0, Qt::AlignHCenter);
    // Wrapped text gets its height from its width, so the width is fixed before sizeHint is asked
    // for the final size.
    frame->setFixedWidth(320);
    setFixedSize(sizeHint());
}

void TAboutBox::OKButtonClick() {
    hide();
}

void TAboutBox::showInFront() {
    // Centred when hidden, so a box the user has moved stays where it is while open; after OK it
    // opens in the centre again.
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    }
    raise();
    activateWindow();
}
