#pragma once

#include "link/PortSettings.h"

#include <QDialog>

class QComboBox;

// The port set-up: six lists, each starting at the current setting. The port
// list holds the machine's serial ports and takes a typed device path too.
class PortSetupDialog : public QDialog {
public:
    explicit PortSetupDialog(const dm::LineSettings& current, QWidget* parent = nullptr);

    // The settings as the lists now show them.
    dm::LineSettings settings() const;

private:
    // Known by these object names.
    QComboBox* cbPort;
    QComboBox* cbBaudRate;
    QComboBox* cbDataBits;
    QComboBox* cbStopBits;
    QComboBox* cbParity;
    QComboBox* cbFlowControl;
    dm::LineSettings current_;
};
