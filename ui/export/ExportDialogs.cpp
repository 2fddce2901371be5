/*
 * Builds the forms that ask how a picture is written as bytes and how bytes are read as a picture.
 * Format and 1-bit choices are filled from dm tables, and formats are read back through the same
 * table. In the array form a new target first brings its byte format, and changes of target,
 * format or frames end in showByteCount, which tells how large the result will be. The controls
 * are public members, so callers set and read them directly around running the dialog.
 */
#include "ui/export/ExportDialogs.h"

#include "picture/Image.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/NamedComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A drop-down that assistive tools know by the caption of its label.
QComboBox* namedList(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new NamedComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(caption);
    return box;
}

QLineEdit* namedEdit(QWidget* parent, const char* name, const QString& caption) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(caption);
    return edit;
}

// OK and Cancel below the form; Enter answers OK, Escape Cancel.
void finish(QDialog& dialog, QFormLayout* form) {
    // The dialog as parent installs this column as its layout, and the nested form comes with it.
    // A dialog takes one such layout, so call this once for each dialog.
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

} // namespace

// Filled from the same table that chosen() and choose() use; a different table in one of the three
// would pair entries with the wrong formats.
QComboBox* FormatChoice::make(QWidget* parent, const char* name) {
    QComboBox* box = namedList(parent, name, QStringLiteral("Format"));
    choicebox::fill(box, dm::kByteFormats);
    return box;
}

dm::ByteFormat FormatChoice::chosen(const QComboBox* box) {
    return choicebox::chosen(box, dm::kByteFormats);
}

void FormatChoice::choose(QComboBox* box, dm::ByteFormat format) {
    choicebox::choose(box, dm::kByteFormats, format);
}

QComboBox* makeOnesChoice(QWidget* parent, const char* name) {
    QComboBox* box = namedList(parent, name, QStringLiteral("1 bits"));
    choicebox::fill(box, dm::kOnesRules);
    return box;
}

// Every control is created for both kinds, and for an X bitmap the unused ones are hidden instead
// of left out. That keeps the public pointers valid and lets showByteCount read the check box
// without asking the kind first.
ArrayDialog::ArrayDialog(Kind kind, QSize picture, QWidget* parent)
    : QDialog(parent), kind_(kind), picture_(picture) {
    const bool source = kind == Kind::CSource;
    setObjectName(QStringLiteral("ArrayDialog"));
    setWindowTitle(source ? QStringLiteral("Export C Source") : QStringLiteral("Export X Bitmap"));
    auto* form = new QFormLayout;
    // The platform's own form: labels beside their fields, fields that grow.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    cbTarget = namedList(this, "cbTarget", QStringLiteral("Target"));
    // This entry stands for no target, so the table's entries sit one place further down:
    // kTargets[0] is at index 1. chosenTarget and chooseTarget both allow for that shift.
    cbTarget->addItem(QStringLiteral("None: a C header in the format below"));
    for (const dm::TargetName& target : dm::kTargets)
        cbTarget->addItem(
            QStringLiteral("%1: %2")
                .arg(QLatin1String(target.word.data(), qsizetype(target.word.size())))
                .arg(QLatin1String(target.caption.data(), qsizetype(target.caption.size()))));
    edArrayName = namedEdit(this, "edArrayName", QStringLiteral("Array name"));
    cbFormat = FormatChoice::make(this, "cbFormat");
    cbOnes = makeOnesChoice(this, "cbOnes");
    cbOnes->setToolTip(QStringLiteral("Which pixels of the picture become 1 bits: an OLED lights "
                                      "them, an LCD darkens them"));
    lblSize = new QLabel(this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    lblByteCount = new QLabel(this);
    lblByteCount->setObjectName(QStringLiteral("lblByteCount"));
    chkAllFrames = new QCheckBox(this);
    chkAllFrames->setObjectName(QStringLiteral("chkAllFrames"));
    // Starts with the frames choice greyed. The call ends in showByteCount, so the format list,
    // the byte label and the check box must exist by now.
    offerFrames(QString(), QString());
    if (source)
        form->addRow(QStringLiteral("&Target:"), cbTarget);
    else
        cbTarget->hide();
    form->addRow(QStringLiteral("Array &name:"), edArrayName);
    if (source)
        form->addRow(QStringLiteral("&Format:"), cbFormat);
    else
        cbFormat->hide();
    form->addRow(QStringLiteral("1 &bits:"), cbOnes);
    form->addRow(QStringLiteral("Picture:"), lblSize);
    form->addRow(QStringLiteral("Bytes:"), lblByteCount);
    if (source)
        form->addRow(chkAllFrames);
    else
        chkAllFrames->hide();
    lblSize->setText(QStringLiteral("%1 x %2 pixels").arg(picture.width()).arg(picture.height()));
    finish(*this, form);
    // Connected after the lists are filled, so that filling them does not run the handlers on a
    // half-built form.
    connect(cbTarget, &QComboBox::currentIndexChanged, this, [this] { targetChosen(); });
    connect(cbFormat, &QComboBox::currentIndexChanged, this, [this] { showByteCount(); });
    connect(chkAllFrames, &QCheckBox::toggled, this, [this] { showByteCount(); });
    showByteCount();
}

// May be called again for another file: the tick is cleared, so an earlier answer does not carry
// over. A reason in `why` sets the count to 0 whatever `frames` says, and also greys the box.
void ArrayDialog::offerFrames(const QString& file, const QString& why, std::size_t frames) {
    frames_ = why.isEmpty() ? frames : 0;
    chkAllFrames->setText(file.isEmpty() ? QStringLiteral("&All frames of the file")
                                         : QStringLiteral("&All frames of %1").arg(file));
    chkAllFrames->setChecked(false);
    chkAllFrames->setEnabled(!file.isEmpty() && why.isEmpty());
    chkAllFrames->setToolTip(
        why.isEmpty() ? QStringLiteral("The %1 frames as read from the file, in one header with "
                                       "a table of them")
                            .arg(frames)
                      : why);
    // Needed even when the tick did not change, because the toggled signal comes only with a
    // change while the text also depends on frames_.
    showByteCount();
}

std::optional<dm::Target> ArrayDialog::chosenTarget() const {
    const int at = cbTarget->currentIndex();
    // Index 0 is the entry without a target and -1 means nothing is selected; both give none. The
    // upper bound is the table size itself because of the shift: with 5 targets, index 5 is still
    // valid and reads kTargets[4].
    if (kind_ == Kind::Xbm || at < 1 || at > int(std::size(dm::kTargets)))
        return std::nullopt;
    return dm::kTargets[std::size_t(at - 1)].value;
}

void ArrayDialog::chooseTarget(std::optional<dm::Target> target) {
    // A change of index runs targetChosen, which overwrites the format. To restore a target
    // together with a format of its own, set the target first and the format after it.
    cbTarget->setCurrentIndex(target ? dm::choiceIndex(dm::kTargets, *target) + 1 : 0);
}

// A target brings its format; a format chosen after it overrides it.
void ArrayDialog::targetChosen() {
    if (const std::optional<dm::Target> target = chosenTarget())
        FormatChoice::choose(cbFormat, dm::targetName(*target).format);
    // Called directly because the new target may have the same format as the old one. The format
    // list then sends no signal, yet the kind of file named in the text can differ.
    showByteCount();
}

void ArrayDialog::showByteCount() {
    // An X bitmap has a fixed bit order, so whatever the hidden format list holds is ignored.
    const dm::ByteFormat format =
        kind_ == Kind::Xbm ? dm::ByteFormat::HorizontalLsb : FormatChoice::chosen(cbFormat);
    const std::int64_t count = dm::formatByteCount(format, picture_.width(), picture_.height());
    const dm::FileKind file = dm::fileOf(chosenTarget());
    const QString where = kind_ == Kind::Xbm ? QStringLiteral("an X bitmap")
                          : file == dm::FileKind::PythonModule
                              ? QStringLiteral("a MicroPython module")
                          : file == dm::FileKind::RawBytes ? QStringLiteral("a raw .bin file")
                                                           : QStringLiteral("a C header");
    // A single frame is worded like a plain picture. With 10 frames of 128 x 64 pixels at 1024
    // bytes the text reads "10 frames of 1024 bytes, at most 10240 in a C header"; the product is
    // made in 64 bits.
    if (chkAllFrames->isEnabled() && chkAllFrames->isChecked() && frames_ > 1)
        lblByteCount->setText(QStringLiteral("%1 frames of %2 bytes, at most %3 in %4")
                                  .arg(frames_)
                                  .arg(count)
                                  .arg(count * static_cast<std::int64_t>(frames_))
                                  .arg(where));
    else
        lblByteCount->setText(QStringLiteral("%1 bytes in %2").arg(count).arg(where));
}

// Leaves lblBytes empty and the sizes at their lowest value; the caller fills in what it knows
// about the bytes before showing the dialog.
ImportBytesDialog::ImportBytesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportBytesDialog"));
    setWindowTitle(QStringLiteral("Import Bytes"));
    auto* form = new QFormLayout;
    lblBytes = new QLabel(this);
    lblBytes->setObjectName(QStringLiteral("lblBytes"));
    form->addRow(lblBytes);
    const auto side = [this](const char* name, const QString& caption) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(caption);
        // A side of 0 cannot be entered, so the picture asked for has at least one pixel.
        box->setRange(1, dm::kMaxSide);
        box->setSuffix(QStringLiteral(" px"));
        return box;
    };
    edWidth = side("edWidth", QStringLiteral("Width"));
    edHeight = side("edHeight", QStringLiteral("Height"));
    form->addRow(QStringLiteral("&Width:"), edWidth);
    form->addRow(QStringLiteral("&Height:"), edHeight);
    cbFormat = FormatChoice::make(this, "cbFormat");
    form->addRow(QStringLiteral("&Format:"), cbFormat);
    cbOnes = makeOnesChoice(this, "cbOnes");
    form->addRow(QStringLiteral("1 &bits:"), cbOnes);
    finish(*this, form);
}
