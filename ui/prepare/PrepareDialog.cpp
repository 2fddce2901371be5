/*
 * Lets the user choose size, orientation, threshold and dithering for a picture and previews the
 * outcome at two scales. The widgets themselves hold the choices: showSetup() fills them, setup()
 * reads them back, and the preview and result() both prepare the untouched original with what
 * setup() returns. One value lives outside them, the typed threshold, while Auto shows another
 * number in its box. A change leads to changed(), which sets what is enabled and starts a timer,
 * and refreshPreview() runs when that fires.
 */
#include "ui/prepare/PrepareDialog.h"

#include "prepare/PrepareChoices.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/NamedComboBox.h"
#include "ui/common/QtImage.h"
#include "ui/prepare/PreviewView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace {

// The common graphic display modules, by their sizes.
constexpr std::array<QSize, 11> kDisplays{{{128, 64},
                                           {128, 32},
                                           {84, 48},
                                           {96, 64},
                                           {122, 32},
                                           {128, 128},
                                           {160, 128},
                                           {192, 64},
                                           {240, 64},
                                           {240, 128},
                                           {320, 240}}};
// The list holds the displays at 0 to 10, then Custom at 11 and Keep at 12. createControls() has
// to add the items in this same order, since the rest of the dialog goes by index.
constexpr int kCustomIndex = static_cast<int>(kDisplays.size());
constexpr int kKeepIndex = kCustomIndex + 1;

// The pane scrolls by the keyboard too, so it stays a Tab stop with a name.
QScrollArea* previewArea(PreviewView* view, QSize size, const QString& name, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setAccessibleName(name);
    view->setAccessibleName(name);
    // The scroll area takes ownership of the view, which is why the views are made without a
    // parent.
    area->setWidget(view);
    area->setAlignment(Qt::AlignCenter);
    area->setBackgroundRole(QPalette::Dark);
    area->setMinimumSize(size);
    return area;
}

} // namespace

PrepareDialog::PrepareDialog(const dm::Image& picture, const dm::PrepareSetup& setup,
                             QWidget* parent)
    : QDialog(parent), picture_(picture) {
    setObjectName(QStringLiteral("PrepareDialog"));
    setWindowTitle(QStringLiteral("Prepare for Display"));
    // Changes made in one go (a typed number, a slider drag) are shown once.
    refresh_.setSingleShot(true);
    // A zero interval fires once control is back in the event loop, after the changes of the
    // current event are all in.
    refresh_.setInterval(0);
    connect(&refresh_, &QTimer::timeout, this, [this] { refreshPreview(); });
    createControls();
    showSetup(setup);
    // Called directly so that the preview is there when the dialog first shows; it also stops the
    // timer that showSetup() has just started.
    refreshPreview();
}

void PrepareDialog::createControls() {
    const auto named = [](QWidget* widget, const char* name, const QString& accessible) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setAccessibleName(accessible);
    };
    auto* form = new QFormLayout;

    cbSize = new NamedComboBox(this);
    named(cbSize, "cbSize", QStringLiteral("Size"));
    for (const QSize& size : kDisplays)
        cbSize->addItem(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    cbSize->addItem(QStringLiteral("Custom"));
    cbSize->addItem(QStringLiteral("Keep"));
    form->addRow(QStringLiteral("&Size:"), cbSize);

    const auto side = [this, &named](const char* name, const QString& accessible) {
        auto* box = new QSpinBox(this);
        named(box, name, accessible);
        // The minimum of 1 matters beyond neatness: a width of 0 in the options means the
        // picture's own size, so a custom size must not reach it.
        box->setRange(1, dm::kMaxPrepareSide);
        return box;
    };
    edWidth = side("edWidth", QStringLiteral("Custom width"));
    edHeight = side("edHeight", QStringLiteral("Custom height"));
    auto* custom = new QHBoxLayout;
    custom->addWidget(edWidth);
    custom->addWidget(new QLabel(QStringLiteral("x"), this));
    custom->addWidget(edHeight);
    form->addRow(QStringLiteral("Custom:"), custom);

    cbFit = new NamedComboBox(this);
    named(cbFit, "cbFit", QStringLiteral("Fit"));
    choicebox::fill(cbFit, dm::prepare::kFits);
    form->addRow(QStringLiteral("&Fit:"), cbFit);

    cbRotate = new NamedComboBox(this);
    named(cbRotate, "cbRotate", QStringLiteral("Rotate clockwise"));
    choicebox::fill(cbRotate, dm::prepare::kRotations);
    form->addRow(QStringLiteral("&Rotate clockwise:"), cbRotate);

    cbFlipH = new QCheckBox(QStringLiteral("Flip &horizontal"), this);
    named(cbFlipH, "cbFlipH", QStringLiteral("Flip horizontal"));
    cbFlipV = new QCheckBox(QStringLiteral("Flip &vertical"), this);
    named(cbFlipV, "cbFlipV", QStringLiteral("Flip vertical"));
    auto* flips = new QHBoxLayout;
    flips->addWidget(cbFlipH);
    flips->addWidget(cbFlipV);
    form->addRow(QString(), flips);

    tbThreshold = new QSlider(Qt::Horizontal, this);
    named(tbThreshold, "tbThreshold", QStringLiteral("Threshold"));
    tbThreshold->setRange(0, 255);
    edThreshold = new QSpinBox(this);
    named(edThreshold, "edThreshold", QStringLiteral("Threshold value"));
    // The same range as the slider's. With different ranges one of the two would clamp the other's
    // value and send it back changed.
    edThreshold->setRange(0, 255);
    cbAuto = new QCheckBox(QStringLiteral("&Auto"), this);
    named(cbAuto, "cbAuto", QStringLiteral("Automatic threshold"));
    auto* threshold = new QHBoxLayout;
    threshold->addWidget(tbThreshold, 1);
    threshold->addWidget(edThreshold);
    threshold->addWidget(cbAuto);
    // A form row whose field is a layout gets no buddy for its label, so the label is made by hand
    // to let its shortcut reach the slider.
    auto* thresholdLabel = new QLabel(QStringLiteral("&Threshold:"), this);
    thresholdLabel->setBuddy(tbThreshold);
    form->addRow(thresholdLabel, threshold);

    cbDither = new NamedComboBox(this);
    named(cbDither, "cbDither", QStringLiteral("Dithering"));
    choicebox::fill(cbDither, dm::prepare::kDithers);
    form->addRow(QStringLiteral("&Dithering:"), cbDither);

    cbInvert = new QCheckBox(QStringLiteral("&Invert"), this);
    named(cbInvert, "cbInvert", QStringLiteral("Invert"));
    form->addRow(QString(), cbInvert);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    form->addRow(QStringLiteral("Result:"), lblResult);

    pvActual = new PreviewView(1);
    pvActual->setObjectName(QStringLiteral("pvActual"));
    pvDouble = new PreviewView(2);
    pvDouble->setObjectName(QStringLiteral("pvDouble"));
    // Spare height is shared one part to two, in favour of the doubled preview.
    auto* previews = new QVBoxLayout;
    previews->addWidget(new QLabel(QStringLiteral("1:1"), this));
    previews->addWidget(
        previewArea(pvActual, QSize(520, 150), QStringLiteral("Preview at 1:1"), this), 1);
    previews->addWidget(new QLabel(QStringLiteral("2x"), this));
    previews->addWidget(
        previewArea(pvDouble, QSize(520, 280), QStringLiteral("Preview at 2x"), this), 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addSpacing(12);
    top->addLayout(previews, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    whole->addWidget(buttons);

    // The two controls drive each other without looping, because setting a value that is already
    // there emits no signal.
    connect(tbThreshold, &QSlider::valueChanged, edThreshold, &QSpinBox::setValue);
    connect(edThreshold, &QSpinBox::valueChanged, tbThreshold, &QSlider::setValue);
    const auto later = [this] { changed(); };
    // Connected after all the controls are made and filled: filling a list changes its index, and
    // changed() would then touch controls not yet created.
    for (QComboBox* box : {cbSize, cbFit, cbRotate, cbDither})
        connect(box, &QComboBox::currentIndexChanged, this, later);
    // The slider is left out because its changes arrive through the number box.
    for (QSpinBox* box : {edWidth, edHeight, edThreshold})
        connect(box, &QSpinBox::valueChanged, this, later);
    // While Auto is on the number shows the threshold found; the one typed
    // comes back when it goes off.
    connect(cbAuto, &QCheckBox::toggled, this, [this](bool on) {
        // With 90 typed, switching Auto on stores 90 before the preview writes the found value,
        // say 137, into the box; switching it off puts 90 back.
        if (on)
            manualThreshold_ = edThreshold->value();
        else
            edThreshold->setValue(manualThreshold_);
    });
    for (QCheckBox* box : {cbFlipH, cbFlipV, cbAuto, cbInvert})
        connect(box, &QCheckBox::toggled, this, later);
}

void PrepareDialog::showSetup(const dm::PrepareSetup& setup) {
    const dm::prepare::Options& o = setup.options;
    // A width of 0 means Keep. Any other size counts as Custom until the loop finds it among the
    // displays.
    int sizeIndex = o.width == 0 ? kKeepIndex : kCustomIndex;
    // The search is skipped for a size marked as custom, so a typed 128 by 64 opens as Custom
    // again and not as the display of that size.
    for (std::size_t i = 0; i < kDisplays.size() && !setup.customSize; ++i)
        if (kDisplays[i] == QSize(o.width, o.height))
            sizeIndex = static_cast<int>(i);
    cbSize->setCurrentIndex(sizeIndex);
    // For a listed display or Keep the boxes show the remembered custom size, so it is still there
    // when the user turns to Custom.
    edWidth->setValue(sizeIndex == kCustomIndex ? o.width : setup.customWidth);
    edHeight->setValue(sizeIndex == kCustomIndex ? o.height : setup.customHeight);
    choicebox::choose(cbFit, dm::prepare::kFits, o.fit);
    choicebox::choose(cbRotate, dm::prepare::kRotations, o.rotate);
    cbFlipH->setChecked(o.flipHorizontal);
    cbFlipV->setChecked(o.flipVertical);
    // Must come before Auto is set: switching Auto on copies this box into manualThreshold_, which
    // would otherwise keep the box's earlier number.
    edThreshold->setValue(o.threshold);
    cbAuto->setChecked(o.autoThreshold);
    choicebox::choose(cbDither, dm::prepare::kDithers, o.dither);
    cbInvert->setChecked(o.invert);
    // Called outright because setters that find their value already in place emit nothing, and the
    // enabled states would then never be set.
    changed();
}

dm::PrepareSetup PrepareDialog::setup() const {
    dm::PrepareSetup setup;
    dm::prepare::Options& o = setup.options;
    const int sizeIndex = cbSize->currentIndex();
    setup.customSize = sizeIndex == kCustomIndex;
    // Stored whatever size is chosen, so the custom size outlives a spell on another entry.
    setup.customWidth = edWidth->value();
    setup.customHeight = edHeight->value();
    if (setup.customSize)
        o.width = setup.customWidth, o.height = setup.customHeight;
    else if (sizeIndex >= 0 && sizeIndex < kCustomIndex)
        o.width = kDisplays[static_cast<std::size_t>(sizeIndex)].width(),
        o.height = kDisplays[static_cast<std::size_t>(sizeIndex)].height();
    else
        o.width = 0, o.height = 0; // the picture's own size
    o.fit = choicebox::chosen(cbFit, dm::prepare::kFits);
    o.rotate = choicebox::chosen(cbRotate, dm::prepare::kRotations);
    o.flipHorizontal = cbFlipH->isChecked();
    o.flipVertical = cbFlipV->isChecked();
    // While Auto is on the box shows the threshold found, so the typed one is taken from where it
    // was put aside.
    o.threshold = cbAuto->isChecked() ? manualThreshold_ : edThreshold->value();
    o.autoThreshold = cbAuto->isChecked();
    o.dither = choicebox::chosen(cbDither, dm::prepare::kDithers);
    o.invert = cbInvert->isChecked();
    return setup;
}

dm::Image PrepareDialog::result() const {
    // Prepared afresh from the original and not taken from the preview, so OK gives the current
    // choices even if a refresh is still waiting.
    return dm::prepare::prepare(picture_, setup().options);
}

void PrepareDialog::changed() {
    const int sizeIndex = cbSize->currentIndex();
    edWidth->setEnabled(sizeIndex == kCustomIndex);
    edHeight->setEnabled(sizeIndex == kCustomIndex);
    // Keep has no target size, so there is nothing to fit the picture to.
    cbFit->setEnabled(sizeIndex != kKeepIndex);
    tbThreshold->setEnabled(!cbAuto->isChecked());
    edThreshold->setEnabled(!cbAuto->isChecked());
    // Starting a running timer restarts it, so several changes in a row end in a single timeout.
    refresh_.start();
}

void PrepareDialog::refreshPreview() {
    // Drops a refresh still waiting, which would repeat the same work after a direct call.
    refresh_.stop();
    int threshold = 0;
    const dm::Image prepared = dm::prepare::prepare(picture_, setup().options, threshold);
    lblResult->setText(
        QStringLiteral("%1 x %2").arg(prepared.width()).arg(prepared.height()) +
        (cbAuto->isChecked() ? QStringLiteral(", threshold %1").arg(threshold) : QString()));
    if (cbAuto->isChecked()) {
        // Unblocked, these writes would reach changed() and start another refresh. Blocking also
        // cuts the link between the two controls, so each has to be set by itself.
        const QSignalBlocker quietNumber(edThreshold);
        const QSignalBlocker quietSlider(tbThreshold);
        edThreshold->setValue(threshold);
        tbThreshold->setValue(threshold);
    }
    QImage shown = qtimage::toQImage(prepared);
    pvActual->setImage(shown);
    pvDouble->setImage(std::move(shown));
}
