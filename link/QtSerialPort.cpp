#include "link/QtSerialPort.h"

#include "base/Error.h"
#include "link/QtPortStore.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace dm {

namespace {

constexpr char xonChar = 17;
constexpr char xoffChar = 19;
constexpr int receiveLampMilliseconds = 100;
// The sending lamp stays lit this long after the queue ran empty, so that a
// transfer's character-by-character writes show as one steady light rather
// than a flicker that costs a repaint per character.
constexpr int sendLampMilliseconds = 30;

// A full path is used as it stands; a bare name is looked up among the
// system's ports and otherwise taken as a name under /dev.
QString deviceLocation(const std::string& port) {
    const QString name = QString::fromStdString(port);
    if (name.startsWith('/'))
        return name;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.portName() == name)
            return info.systemLocation();
    return "/dev/" + name;
}

// The line settings in the order of their enums, as Qt names them. "Custom"
// flow control asks for software flow control; the detailed flags are left.
constexpr std::array kQtDataBits{QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                 QSerialPort::Data8};
constexpr std::array kQtStopBits{QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                 QSerialPort::TwoStop};
constexpr std::array kQtParity{QSerialPort::NoParity, QSerialPort::OddParity,
                               QSerialPort::EvenParity, QSerialPort::MarkParity,
                               QSerialPort::SpaceParity};
constexpr std::array kQtFlowControl{QSerialPort::HardwareControl, QSerialPort::SoftwareControl,
                                    QSerialPort::NoFlowControl, QSerialPort::SoftwareControl};

template <typename Qt, std::size_t N, typename Setting>
Qt toQt(const std::array<Qt, N>& names, Setting setting) {
    return names.at(static_cast<std::size_t>(setting));
}

// Counts the calls into the port that are under way.
class CallScope {
public:
    explicit CallScope(int& calls) : calls_(calls) { ++calls_; }
    ~CallScope() { --calls_; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    int& calls_;
};

} // namespace

std::vector<std::string> availablePortNames() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.portName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

QtSerialPort::QtSerialPort(PortLamps* lamps)
    : serial_(std::make_unique<QSerialPort>()), receiveTimer_(std::make_unique<QTimer>()),
      sendTimer_(std::make_unique<QTimer>()), eventTimer_(std::make_unique<QTimer>()),
      lamps_(lamps) {
    receiveTimer_->setSingleShot(true);
    receiveTimer_->setInterval(receiveLampMilliseconds);
    QObject::connect(receiveTimer_.get(), &QTimer::timeout, [this] {
        if (lamps_)
            lamps_->receiveLamp(false);
    });
    sendTimer_->setSingleShot(true);
    sendTimer_->setInterval(sendLampMilliseconds);
    QObject::connect(sendTimer_.get(), &QTimer::timeout, [this] { lightSendLamp(false); });
    eventTimer_->setSingleShot(true);
    eventTimer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(eventTimer_.get(), &QTimer::timeout, [this] {
        if (events_)
            events_->timerExpired();
    });
    QObject::connect(serial_.get(), &QSerialPort::readyRead, [this] { discardInput(); });
    QObject::connect(serial_.get(), &QSerialPort::bytesWritten, [this] { charactersWritten(); });
    QObject::connect(serial_.get(), &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError error) { reportedError(error); });
}

QtSerialPort::~QtSerialPort() {
    // A transfer that was still running has discarded its output already;
    // what the system holds of a finished one still goes to the far end.
    close();
}

bool QtSerialPort::connected() const {
    return serial_->isOpen();
}

void QtSerialPort::fail(const std::string& step, const std::string& reason) {
    serial_->clearError();
    throw Error(step + " failed: " + reason);
}

std::string QtSerialPort::writeFailure(const std::string& reason) const {
    return "Cannot write to port " + settings_.port + ": " + reason;
}

void QtSerialPort::open() {
    if (connected())
        return;
    if (settings_.port.empty())
        throw Error("Cannot open the port: no port name is set");
    const CallScope call(calls_);
    serial_->setPortName(deviceLocation(settings_.port));
    if (!serial_->open(QIODevice::ReadWrite)) {
        const std::string reason = serial_->errorString().toStdString();
        serial_->clearError();
        throw Error("Cannot open port " + settings_.port + ": " + reason);
    }
    try {
        applyToOpenPort();
    } catch (const Error& error) {
        serial_->close();
        throw Error("Cannot open port " + settings_.port + ": " + error.what());
    }
    // Pseudo-terminals and some adapters have no modem lines; the line works
    // without them, so a refusal here is no reason to fail the open.
    serial_->setDataTerminalReady(true);
    if (toQt(kQtFlowControl, settings_.flowControl) != QSerialPort::HardwareControl)
        serial_->setRequestToSend(false);
    serial_->clearError();
    // Only input: what an earlier session handed to the system may still be
    // on its way to the far end (a pseudo-terminal keeps it for the reader).
    serial_->clear(QSerialPort::Input);
    if (lamps_)
        lamps_->connectionLamp(true);
}

void QtSerialPort::applyToOpenPort() {
    const CallScope call(calls_);
    const auto check = [this](bool ok, const std::string& step) {
        if (!ok)
            fail(step, serial_->errorString().toStdString());
    };
    check(serial_->setBaudRate(settings_.baudRate),
          "setting the baud rate to " + std::to_string(settings_.baudRate));
    check(serial_->setDataBits(toQt(kQtDataBits, settings_.dataBits)),
          "setting " + dataBitsText(settings_.dataBits) + " data bits");
    check(serial_->setParity(toQt(kQtParity, settings_.parity)),
          "setting the parity to " + parityText(settings_.parity));
    // POSIX terminals know 1 and 2 stop bits only; Qt would quietly send some
    // other number instead of 1.5.
    if (settings_.stopBits == StopBits::OneAndHalf)
        fail("setting 1.5 stop bits", "this system's serial ports support only 1 or 2");
    check(serial_->setStopBits(toQt(kQtStopBits, settings_.stopBits)),
          "setting " + stopBitsText(settings_.stopBits) + " stop bits");
    // Set the flow control afresh even when Qt believes it unchanged: the
    // device may still carry the flags of an earlier session.
    const QSerialPort::FlowControl flow = toQt(kQtFlowControl, settings_.flowControl);
    serial_->setFlowControl(flow == QSerialPort::NoFlowControl ? QSerialPort::SoftwareControl
                                                               : QSerialPort::NoFlowControl);
    check(serial_->setFlowControl(flow),
          "setting the flow control to " + flowControlText(settings_.flowControl));

    // Qt lets any received character restart a stopped output; the controller
    // means only XON to do that. An output stopped by an XOFF of an earlier
    // session is restarted.
    const int fd = static_cast<int>(serial_->handle());
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        fail("reading the line settings", std::strerror(errno));
    tio.c_iflag &= ~static_cast<tcflag_t>(IXANY);
    tio.c_cc[VSTART] = xonChar;
    tio.c_cc[VSTOP] = xoffChar;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        fail("setting the XON and XOFF characters", std::strerror(errno));
    if (::tcflow(fd, TCOON) != 0)
        fail("restarting the output", std::strerror(errno));
}

void QtSerialPort::close() {
    if (!connected())
        return;
    {
        const CallScope call(calls_);
        serial_->clear(QSerialPort::Input);
        serial_->close();
        serial_->clearError();
    }
    receiveTimer_->stop();
    sendTimer_->stop();
    eventTimer_->stop();
    lightSendLamp(false);
    if (lamps_) {
        lamps_->receiveLamp(false);
        lamps_->connectionLamp(false);
    }
}

void QtSerialPort::lightSendLamp(bool lit) {
    if (lit == sendLit_)
        return;
    sendLit_ = lit;
    if (lamps_)
        lamps_->sendLamp(lit);
}

void QtSerialPort::discardInput() {
    // Nothing reads the controller's characters; they only light the lamp.
    serial_->readAll();
    if (lamps_)
        lamps_->receiveLamp(true);
    receiveTimer_->start();
}

int QtSerialPort::writeTimeout(std::size_t characters) const {
    // A negative total would mean "no time at all"; a huge one is capped
    // where a timer can still hold it.
    const qint64 total = static_cast<qint64>(writeMultiplier_) *
                             static_cast<qint64>(std::min<std::size_t>(characters, INT32_MAX)) +
                         writeConstant_;
    return static_cast<int>(std::clamp<qint64>(total, 0, INT32_MAX));
}

void QtSerialPort::send(std::string_view text) {
    if (!connected())
        throw Error(writeFailure("the port is not open"));
    if (text.empty())
        return;
    const CallScope call(calls_);
    sendTimer_->stop();
    lightSendLamp(true);
    if (serial_->write(text.data(), static_cast<qint64>(text.size())) < 0) {
        const std::string reason = serial_->errorString().toStdString();
        serial_->clearError();
        sendTimer_->start();
        throw Error(writeFailure(reason));
    }
}

std::size_t QtSerialPort::portQueue() const {
    return connected() ? static_cast<std::size_t>(serial_->bytesToWrite()) : 0;
}

std::size_t QtSerialPort::lineQueue() const {
    if (!connected())
        return 0;
    int queued = 0;
    if (::ioctl(static_cast<int>(serial_->handle()), TIOCOUTQ, &queued) != 0 || queued < 0)
        return 0;
    return static_cast<std::size_t>(queued);
}

void QtSerialPort::discardOutput() {
    if (!connected())
        return;
    const CallScope call(calls_);
    serial_->clear(QSerialPort::Output);
    serial_->clearError();
    sendTimer_->start();
}

void QtSerialPort::startTimer(int milliseconds) {
    eventTimer_->start(std::max(0, milliseconds));
}

void QtSerialPort::stopTimer() {
    eventTimer_->stop();
}

void QtSerialPort::charactersWritten() {
    if (serial_->bytesToWrite() == 0)
        sendTimer_->start();
    if (events_)
        events_->written();
}

bool QtSerialPort::deviceGone() const {
    pollfd fd{static_cast<int>(serial_->handle()), POLLOUT, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLNVAL)) != 0;
}

void QtSerialPort::reportedError(int error) {
    if (calls_ > 0 || !connected())
        return;
    const auto kind = static_cast<QSerialPort::SerialPortError>(error);
    if (kind != QSerialPort::ReadError && kind != QSerialPort::WriteError &&
        kind != QSerialPort::ResourceError)
        return;
    const std::string reason = serial_->errorString().toStdString();
    serial_->clearError();
    if (deviceGone()) {
        discardOutput();
        close();
        if (events_)
            events_->lost(writeFailure("the device was disconnected"));
        return;
    }
    // Qt also calls a full system queue (a line held by XOFF) a resource
    // error; it keeps the characters and tries again, and a line that never
    // takes them ends in the write time-out.
    if (kind != QSerialPort::WriteError)
        return;
    discardOutput();
    if (events_)
        events_->writeFailed(writeFailure(reason));
}

void QtSerialPort::applyLineSettings(const LineSettings& settings) {
    LineSettings next = settings;
    if (next.flowControl == FlowControl::Custom)
        next.flowControl = settings_.flowControl;
    if (!connected()) {
        settings_ = next;
        return;
    }
    const LineSettings previous = settings_;
    settings_ = next;
    try {
        if (next.port != previous.port) {
            close();
            open();
        } else {
            applyToOpenPort();
        }
    } catch (const Error& error) {
        restore(previous);
        throw Error("Cannot apply the settings to port " + next.port + ": " + error.what() +
                    "; the port keeps its earlier settings");
    }
}

void QtSerialPort::restore(const LineSettings& previous) {
    settings_ = previous;
    // These settings were on the line a moment ago, so putting them back
    // fails only if the device itself went away; the port is then closed.
    try {
        if (connected())
            applyToOpenPort();
        else
            open();
    } catch (const Error&) {
        close();
    }
}

void QtSerialPort::storeSettings() {
    storePortSettings(settings_);
}

void QtSerialPort::loadSettings() {
    applyLineSettings(loadPortSettings());
}

} // namespace dm
