#pragma once

#include "link/PortLamps.h"
#include "link/SerialPort.h"

#include <memory>
#include <string>
#include <vector>

class QSerialPort;
class QTimer;

namespace dm {

// The names of the serial ports present on the machine, sorted.
std::vector<std::string> availablePortNames();

// The serial port on Qt SerialPort. A full device path is opened as it is; a
// bare name is looked up among the system's ports.
class QtSerialPort final : public SerialPort {
public:
    // The lamps, if given, must outlive the port.
    explicit QtSerialPort(PortLamps* lamps = nullptr);
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    bool connected() const override;
    void open() override;
    void close() override;

    void setInputSize(int size) override { inputSize_ = size; }
    void setOutputSize(int size) override { outputSize_ = size; }
    void setReadTotalMultiplier(int milliseconds) override { readMultiplier_ = milliseconds; }
    void setWriteTotalMultiplier(int milliseconds) override { writeMultiplier_ = milliseconds; }
    int inputSize() const { return inputSize_; }
    int outputSize() const { return outputSize_; }
    int readTotalMultiplier() const { return readMultiplier_; }
    int writeTotalMultiplier() const { return writeMultiplier_; }
    int writeTotalConstant() const { return writeConstant_; }
    int writeTimeout(std::size_t characters) const override;

    void setEvents(PortEvents* events) override { events_ = events; }
    void send(std::string_view text) override;
    std::size_t portQueue() const override;
    std::size_t lineQueue() const override;
    void discardOutput() override;
    void startTimer(int milliseconds) override;
    void stopTimer() override;

    LineSettings lineSettings() const override { return settings_; }
    void applyLineSettings(const LineSettings& settings) override;

    void storeSettings() override;
    void loadSettings() override;

    std::string port() const override { return settings_.port; }

private:
    void applyToOpenPort();
    // Puts back the settings an open port had before a refusal; the port
    // stays open on them where it can.
    void restore(const LineSettings& previous);
    [[noreturn]] void fail(const std::string& step, const std::string& reason);
    // The message for characters that could not go to the port, and why.
    std::string writeFailure(const std::string& reason) const;
    void discardInput();
    void lightSendLamp(bool lit);
    void charactersWritten();
    // A failure the port reports on its own, outside any call into it.
    void reportedError(int error);
    bool deviceGone() const;

    std::unique_ptr<QSerialPort> serial_;
    std::unique_ptr<QTimer> receiveTimer_;
    std::unique_ptr<QTimer> sendTimer_;
    std::unique_ptr<QTimer> eventTimer_;
    PortEvents* events_ = nullptr;
    bool sendLit_ = false;
    // Inside a call into the port, whose caller sees the failures itself.
    int calls_ = 0;
    PortLamps* lamps_;
    LineSettings settings_;
    int inputSize_ = 1024;
    int outputSize_ = 8096;
    int readMultiplier_ = 0;
    int writeMultiplier_ = 100;
    int writeConstant_ = 1000;
};

} // namespace dm
