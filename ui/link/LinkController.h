#pragma once

#include "link/PortLamps.h"
#include "link/Transfer.h"

#include <QObject>

#include <memory>

class ComLed;
class TImageForm;

namespace dm {
class EepromLogSink;
class QtSerialPort;
struct FrameInputs;
} // namespace dm

// The "Comm Port" group and the three transfers: port set-up, open and close,
// storing and loading the settings, the lamps, and sending to the controller
// with the window kept live. While a transfer runs the port and transfer
// buttons are held off, closing the window is refused and Escape stops it.
class LinkController final : public QObject, private dm::TransferView, private dm::PortLamps {
public:
    explicit LinkController(TImageForm& form);
    ~LinkController() override;

    dm::QtSerialPort& port() { return *port_; }
    bool transferRunning() const { return transfers_.running(); }
    // The log that EEPROM writes record themselves in; must outlive this.
    void setLogSink(dm::EepromLogSink* sink) { logSink_ = sink; }

    ComLed* connectionLed() const { return connectionLed_; }
    ComLed* receiveLed() const { return receiveLed_; }
    ComLed* sendLed() const { return sendLed_; }

    void setup();
    void openOrClose();
    void store();
    void load();
    void writeLcd();
    void writeEeprom();
    void eepromToLcd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dm::FrameInputs frameInputs() const;
    void refuseWhileSending() const;

    // dm::TransferView
    void showMessage(const std::string& text) override;
    void setOutBuff(std::size_t length) override;
    std::string chrDelayText() override;
    void sendingStarted(bool hourglass) override;
    void sendingEnded() override;
    bool progress(std::size_t sent, std::size_t total) override;
    void pause(int milliseconds) override;

    // dm::PortLamps
    void connectionLamp(bool lit) override;
    void receiveLamp(bool lit) override;
    void sendLamp(bool lit) override;

    TImageForm& form_;
    ComLed* connectionLed_ = nullptr;
    ComLed* receiveLed_ = nullptr;
    ComLed* sendLed_ = nullptr;
    std::unique_ptr<dm::QtSerialPort> port_;
    dm::Transfers transfers_;
    dm::EepromLogSink* logSink_ = nullptr;
    std::vector<std::pair<QWidget*, bool>> heldOff_;
    bool hourglass_ = false;
    bool stopRequested_ = false;
};
