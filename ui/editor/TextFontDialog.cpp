/*
 * Builds the font dialog and translates between its controls and a text font. Setting a choice
 * loads the controls and keeps the font given as a base; reading the choice starts from that base
 * and overlays what the controls show. A change in a control redraws the sample text from that
 * same reading, so the preview matches what OK or Apply would hand over. The face is the exception
 * to plain overlaying: it is taken from its box only after a change made there.
 */
#include "ui/editor/TextFontDialog.h"

#include "ui/common/QtImage.h"
#include "ui/editor/GlyphSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

struct NamedColor {
    const char* name;
    dm::Color color;
};

// The sixteen colours of the classic colour effects list.
constexpr NamedColor kColors[] = {
    {"Black", dm::rgb(0, 0, 0)},        {"Maroon", dm::rgb(128, 0, 0)},
    {"Green", dm::rgb(0, 128, 0)},      {"Olive", dm::rgb(128, 128, 0)},
    {"Navy", dm::rgb(0, 0, 128)},       {"Purple", dm::rgb(128, 0, 128)},
    {"Teal", dm::rgb(0, 128, 128)},     {"Gray", dm::rgb(128, 128, 128)},
    {"Silver", dm::rgb(192, 192, 192)}, {"Red", dm::rgb(255, 0, 0)},
    {"Lime", dm::rgb(0, 255, 0)},       {"Yellow", dm::rgb(255, 255, 0)},
    {"Blue", dm::rgb(0, 0, 255)},       {"Fuchsia", dm::rgb(255, 0, 255)},
    {"Aqua", dm::rgb(0, 255, 255)},     {"White", dm::rgb(255, 255, 255)},
};

} // namespace

TextFontDialog::TextFontDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("Font"));

    face_ = new QFontComboBox(this);
    face_->setObjectName(QStringLiteral("face"));
    height_ = new QSpinBox(this);
    height_->setObjectName(QStringLiteral("height"));
    height_->setRange(1, 500);
    height_->setSuffix(QStringLiteral(" px"));
    bold_ = new QCheckBox(QStringLiteral("&Bold"), this);
    italic_ = new QCheckBox(QStringLiteral("&Italic"), this);
    underline_ = new QCheckBox(QStringLiteral("&Underline"), this);
    strikeOut_ = new QCheckBox(QStringLiteral("Stri&keout"), this);
    color_ = new QComboBox(this);
    color_->setObjectName(QStringLiteral("color"));
    for (const NamedColor& c : kColors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromRgb(qtimage::toQRgb(c.color)));
        // The colour travels as the item's data: setChoice finds an entry by it and choice reads
        // it back, so the captions are for display alone.
        color_->addItem(QIcon(swatch), QString::fromLatin1(c.name), QVariant::fromValue(c.color));
    }
    preview_ = new QLabel(QStringLiteral("AaBbYyZz"), this);
    preview_->setMinimumSize(220, 60);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), face_);
    form->addRow(QStringLiteral("&Height:"), height_);
    auto* style = new QHBoxLayout;
    style->addWidget(bold_);
    style->addWidget(italic_);
    form->addRow(QStringLiteral("Style:"), style);
    auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto* effectsLayout = new QFormLayout(effects);
    effectsLayout->addRow(underline_);
    effectsLayout->addRow(strikeOut_);
    effectsLayout->addRow(QStringLiteral("&Color:"), color_);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    apply_ = buttons->button(QDialogButtonBox::Apply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(effects);
    layout->addWidget(preview_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply has no accept or reject role in the button box, so it needs a connection of its own
    // and leaves the dialog open.
    connect(apply_, &QPushButton::clicked, this, &TextFontDialog::applied);
    connect(face_, &QFontComboBox::currentFontChanged, this, [this] {
        faceChanged_ = true;
        showPreview();
    });
    connect(height_, &QSpinBox::valueChanged, this, &TextFontDialog::showPreview);
    for (QCheckBox* box : {bold_, italic_, underline_, strikeOut_})
        connect(box, &QCheckBox::toggled, this, &TextFontDialog::showPreview);
    connect(color_, &QComboBox::currentIndexChanged, this, &TextFontDialog::showPreview);
    // This comes last because it fills the controls and draws the preview, which needs all of them
    // to exist. It also gives base_ and the controls matching values from the start.
    setChoice(dm::Font{});
}

// Loads a font into the controls. The height box clamps to its range, so a font of height 600
// shows, and is read back, as 500.
void TextFontDialog::setChoice(const dm::Font& font) {
    base_ = font;
    {
        const QSignalBlocker block(face_);
        face_->setCurrentFont(toQFont(font));
    }
    faceChanged_ = false;
    height_->setValue(font.height);
    bold_->setChecked(font.bold);
    italic_->setChecked(font.italic);
    underline_->setChecked(font.underline);
    strikeOut_->setChecked(font.strikeOut);
    // The byte above the three colour channels is dropped before the search, so a colour that
    // differs from a listed one just there still finds its entry. The colour read back by choice
    // has that byte cleared too.
    int index = color_->findData(QVariant::fromValue(font.color & 0xFFFFFF));
    if (index < 0) {
        // The added entry stays in the list. Setting the same colour again finds it, while another
        // unlisted colour adds a further entry with the same caption.
        color_->addItem(QStringLiteral("Custom"), QVariant::fromValue(font.color & 0xFFFFFF));
        index = color_->count() - 1;
    }
    color_->setCurrentIndex(index);
    // Controls that already held the new values send no signal, and the face box was blocked, so
    // the preview is refreshed explicitly.
    showPreview();
}

dm::Font TextFontDialog::choice() const {
    dm::Font out = base_;
    // A face missing here shows as its stand-in; it is kept unless the user picks another.
    if (faceChanged_)
        out.face = face_->currentFont().family().toStdString();
    out.height = height_->value();
    out.bold = bold_->isChecked();
    out.italic = italic_->isChecked();
    out.underline = underline_->isChecked();
    out.strikeOut = strikeOut_->isChecked();
    out.color = color_->currentData().value<dm::Color>();
    return out;
}

void TextFontDialog::showPreview() {
    const dm::Font f = choice();
    preview_->setFont(toQFont(f));
    QPalette palette = preview_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(qtimage::toQRgb(f.color)));
    preview_->setPalette(palette);
}
