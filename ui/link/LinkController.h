#pragma once

#include "link/PortLamps.h"
#include "link/Transfer.h"

#include <QObject>

#include <memory>

class ComLed;
class Dialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dm {
class EepromLogSink;
class QtSerialPort;
struct ConversionState;
struct FrameInputs;
} // namespace dm

// The "Comm Port" group and the transfer buttons, made and laid out by the
// main window, and the edits of the other groups that the frames read.
struct LinkControls {
    QWidget* window; // parent of every question; its closing stops a transfer
    QPushButton* btnComSetup;
    QPushButton* btnComOpen;
    QPushButton* btnCommSave;
    QPushButton* Button3;
    QPushButton* btnWrLCD;
    QPushButton* btnEepSave;
    QPushButton* btnEepReead;
    QLabel* lblComm;
    ComLed* ComLed1;
    ComLed* RxLed;
    ComLed* TxLed;
    QLineEdit* edInBuff;
    QLineEdit* edOutBuff;
    QLineEdit* edRTO;
    QLineEdit* edWTO;
    QLineEdit* edChrDelay;
    QLabel* StatusPanel1; // the transfer's progress
    QLineEdit* edStartChr;
    QLineEdit* edTxDelim;
    QLineEdit* edMCUBuff;
    QLineEdit* edLcdX;
    QLineEdit* edLcdY;
    QLineEdit* edEepAddr;
    QCheckBox* cbCLR;
};

// The "Comm Port" group and the three transfers: port set-up, open and close,
// storing and loading the settings, the lamps, and sending to the controller
// on the port's events, so the window stays live. While a transfer runs the
// port and transfer buttons are held off; Escape stops it with a message, the
// window's closing stops it without one.
class LinkController final : public QObject, private dm::TransferView, private dm::PortLamps {
public:
    // `conversion` is the state the last conversion left: the stream to send
    // and what an EEPROM log entry records.
    LinkController(const LinkControls& controls, Dialogs& dialogs,
                   const dm::ConversionState& conversion);
    ~LinkController() override;

    dm::QtSerialPort& port() { return *port_; }
    bool transferRunning() const { return transfers_->running(); }
    // The log that EEPROM writes record themselves in; must outlive this.
    void setLogSink(dm::EepromLogSink* sink) { logSink_ = sink; }

    ComLed* connectionLed() const { return connectionLed_; }
    ComLed* receiveLed() const { return receiveLed_; }
    ComLed* sendLed() const { return sendLed_; }

    // A conversion succeeded: its picture may be sent.
    void pictureConverted();

    void setup();
    void openOrClose();
    void store();
    void load();
    void writeLcd();
    void writeEeprom();
    void eepromToLcd();
    // The window is closing for good: a running transfer stops at once.
    void windowClosing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dm::FrameInputs frameInputs() const;
    void refuseWhileSending() const;

    // dm::TransferView
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;
    void setOutBuff(std::size_t length) override;
    std::string chrDelayText() override;
    void sendingStarted(bool hourglass) override;
    void sendingEnded() override;
    void progress(std::size_t sent, std::size_t total) override;
    void portLost() override;

    // dm::PortLamps
    void connectionLamp(bool lit) override;
    void receiveLamp(bool lit) override;
    void sendLamp(bool lit) override;

    LinkControls c_;
    Dialogs& dialogs_;
    const dm::ConversionState& conversion_;
    // The lamps, until the window's teardown closes the port.
    ComLed* connectionLed_;
    ComLed* receiveLed_;
    ComLed* sendLed_;
    std::unique_ptr<dm::QtSerialPort> port_;
    std::unique_ptr<dm::Transfers> transfers_;
    dm::EepromLogSink* logSink_ = nullptr;
    std::vector<std::pair<QWidget*, bool>> heldOff_;
    bool hourglass_ = false;
};
