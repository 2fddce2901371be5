#include "ui/export/ExportDialogs.h"

#include "picture/Image.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/NamedComboBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLineEdit* namedEdit(QWidget* parent, const char* name, const QString& caption) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(caption);
    return edit;
}

// OK and Cancel below the form; Enter answers OK, Escape Cancel.
void finish(QDialog& dialog, QFormLayout* form) {
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

} // namespace

QComboBox* FormatChoice::make(QWidget* parent, const char* name) {
    auto* box = new NamedComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QStringLiteral("Format"));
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
    auto* box = new NamedComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QStringLiteral("1 bits"));
    choicebox::fill(box, dm::kOnesRules);
    return box;
}

ArrayDialog::ArrayDialog(Kind kind, QWidget* parent) : QDialog(parent) {
    const bool source = kind == Kind::CSource;
    setObjectName(QStringLiteral("ArrayDialog"));
    setWindowTitle(source ? QStringLiteral("Export C Source") : QStringLiteral("Export X Bitmap"));
    auto* form = new QFormLayout;
    edArrayName = namedEdit(this, "edArrayName", QStringLiteral("Array name"));
    form->addRow(QStringLiteral("Array &name:"), edArrayName);
    cbFormat = FormatChoice::make(this, "cbFormat");
    if (source)
        form->addRow(QStringLiteral("&Format:"), cbFormat);
    else
        cbFormat->hide();
    finish(*this, form);
}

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
