/*
 * Lets the user choose the line settings of the serial port. The constructor fills one list per
 * setting and selects the current values; after the dialog is accepted, the caller reads the
 * choices back with settings. Nothing here touches the port itself.
 */
#include "ui/link/PortSetupDialog.h"

#include "base/IntText.h"
#include "link/QtSerialPort.h"
#include "ui/common/ControlText.h"
#include "ui/common/NamedComboBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

// The entries go in before the current text is set, because a list that is not editable can only
// select a text it already holds. Without a match it stays on its first entry.
QComboBox* list(QWidget* parent, const char* name, const std::vector<std::string>& texts,
                const std::string& current) {
    auto* box = new NamedComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const std::string& text : texts)
        box->addItem(QString::fromStdString(text));
    box->setCurrentText(QString::fromStdString(current));
    return box;
}

// The position in the list is taken as the enumerator's value, so the third entry gives value 2.
// The texts must therefore stand in the order of the enumeration, counted from zero.
template <typename E> E chosen(const QComboBox* box) {
    return static_cast<E>(box->currentIndex());
}

} // namespace

PortSetupDialog::PortSetupDialog(const dm::LineSettings& current, QWidget* parent)
    : QDialog(parent), current_(current) {
    setObjectName(QStringLiteral("ComSetupFrm"));
    setWindowTitle(QStringLiteral("Port setup"));

    std::vector<std::string> ports = dm::availablePortNames();
    cbPort = list(this, "cbPort", ports, current.port);
    cbPort->setEditable(true);
    cbPort->setInsertPolicy(QComboBox::NoInsert);
    // The current port may be absent from the list, for instance when its adapter is unplugged.
    // Setting the edit text shows its name all the same, so OK does not switch to another port.
    cbPort->setEditText(QString::fromStdString(current.port));
    cbPort->setToolTip(
        QStringLiteral("A port of this machine, or a device path such as /dev/ttyUSB0"));
    cbBaudRate = list(this, "cbBaudRate", dm::baudRateTexts(), dm::baudRateText(current.baudRate));
    cbDataBits = list(this, "cbDataBits", dm::dataBitsTexts(), dm::dataBitsText(current.dataBits));
    cbStopBits = list(this, "cbStopBits", dm::stopBitsTexts(), dm::stopBitsText(current.stopBits));
    cbParity = list(this, "cbParity", dm::parityTexts(), dm::parityText(current.parity));
    cbFlowControl = list(this, "cbFlowControl", dm::flowControlTexts(),
                         dm::flowControlText(current.flowControl));

    auto* form = new QFormLayout;
    for (const auto& [caption, box] : {std::pair{QStringLiteral("&Port"), cbPort},
                                       {QStringLiteral("&Baud rate"), cbBaudRate},
                                       {QStringLiteral("&Data bits"), cbDataBits},
                                       {QStringLiteral("&Stop bits"), cbStopBits},
                                       {QStringLiteral("P&arity"), cbParity},
                                       {QStringLiteral("&Flow control"), cbFlowControl}}) {
        form->addRow(caption, box);
        // The accessible name is the caption without its mnemonic mark: "P&arity" becomes
        // "Parity".
        box->setAccessibleName(withoutAccelerator(caption));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

dm::LineSettings PortSetupDialog::settings() const {
    dm::LineSettings settings;
    // The port can be typed by hand, so blanks around the name are dropped.
    settings.port = cbPort->currentText().trimmed().toStdString();
    // "Custom" keeps the rate in use: the list has no other way to name one.
    settings.baudRate = cbBaudRate->currentIndex() <= 0
                            ? current_.baudRate
                            : dm::strToInt(cbBaudRate->currentText().toStdString());
    settings.dataBits = chosen<dm::DataBits>(cbDataBits);
    settings.stopBits = chosen<dm::StopBits>(cbStopBits);
    settings.parity = chosen<dm::Parity>(cbParity);
    settings.flowControl = chosen<dm::FlowControl>(cbFlowControl);
    return settings;
}
