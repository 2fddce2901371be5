#include "link/QtSerialPort.h"

#include "base/Error.h"
#include "link/QtPortStore.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

QSerialPort::DataBits qtDataBits(DataBits bits) {
    switch (bits) {
    case DataBits::Five:
        return QSerialPort::Data5;
    case DataBits::Six:
        return QSerialPort::Data6;
    case DataBits::Seven:
        return QSerialPort::Data7;
    case DataBits::Eight:
        break;
    }
    return QSerialPort::Data8;
}

QSerialPort::StopBits qtStopBits(StopBits bits) {
    switch (bits) {
    case StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
        return QSerialPort::TwoStop;
    case StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::Parity qtParity(Parity parity) {
    switch (parity) {
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl qtFlowControl(FlowControl flow) {
    switch (flow) {
    case FlowControl::Hardware:
        return QSerialPort::HardwareControl;
    case FlowControl::None:
        return QSerialPort::NoFlowControl;
    case FlowControl::Software:
    case FlowControl::Custom:
        break;
    }
    return QSerialPort::SoftwareControl;
}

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
      sendTimer_(std::make_unique<QTimer>()), lamps_(lamps) {
    receiveTimer_->setSingleShot(true);
    receiveTimer_->setInterval(receiveLampMilliseconds);
    QObject::connect(receiveTimer_.get(), &QTimer::timeout, [this] {
        if (lamps_)
            lamps_->receiveLamp(false);
    });
    sendTimer_->setSingleShot(true);
    sendTimer_->setInterval(sendLampMilliseconds);
    QObject::connect(sendTimer_.get(), &QTimer::timeout, [this] { lightSendLamp(false); });
    QObject::connect(serial_.get(), &QSerialPort::readyRead, [this] { discardInput(); });
}

QtSerialPort::~QtSerialPort() {
    close();
}

bool QtSerialPort::connected() const {
    return serial_->isOpen();
}

void QtSerialPort::fail(const std::string& step, const std::string& reason) {
    serial_->clearError();
    throw Error(step + " failed: " + reason);
}

void QtSerialPort::open() {
    if (connected())
        return;
    if (settings_.port.empty())
        throw Error("Cannot open the port: no port name is set");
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
    if (qtFlowControl(settings_.flowControl) != QSerialPort::HardwareControl)
        serial_->setRequestToSend(false);
    serial_->clearError();
    serial_->clear(QSerialPort::AllDirections);
    if (lamps_)
        lamps_->connectionLamp(true);
}

void QtSerialPort::applyToOpenPort() {
    const auto check = [this](bool ok, const std::string& step) {
        if (!ok)
            fail(step, serial_->errorString().toStdString());
    };
    check(serial_->setBaudRate(settings_.baudRate),
          "setting the baud rate to " + std::to_string(settings_.baudRate));
    check(serial_->setDataBits(qtDataBits(settings_.dataBits)),
          "setting " + dataBitsText(settings_.dataBits) + " data bits");
    check(serial_->setParity(qtParity(settings_.parity)),
          "setting the parity to " + parityText(settings_.parity));
    // POSIX terminals know 1 and 2 stop bits only; Qt would quietly send some
    // other number instead of 1.5.
    if (settings_.stopBits == StopBits::OneAndHalf)
        fail("setting 1.5 stop bits", "this system's serial ports support only 1 or 2");
    check(serial_->setStopBits(qtStopBits(settings_.stopBits)),
          "setting " + stopBitsText(settings_.stopBits) + " stop bits");
    // Set the flow control afresh even when Qt believes it unchanged: the
    // device may still carry the flags of an earlier session.
    const QSerialPort::FlowControl flow = qtFlowControl(settings_.flowControl);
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
    serial_->clear(QSerialPort::AllDirections);
    serial_->close();
    serial_->clearError();
    receiveTimer_->stop();
    sendTimer_->stop();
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

std::size_t QtSerialPort::write(std::string_view text) {
    if (!connected())
        throw Error("Cannot write to port " + settings_.port + ": the port is not open");
    if (text.empty())
        return 0;
    sendTimer_->stop();
    lightSendLamp(true);
    // However the write ends, the lamp goes out once the line has been idle.
    struct RestartOnExit {
        QTimer& timer;
        ~RestartOnExit() { timer.start(); }
    } lampOff{*sendTimer_};
    if (serial_->write(text.data(), static_cast<qint64>(text.size())) < 0) {
        const std::string reason = serial_->errorString().toStdString();
        serial_->clearError();
        throw Error("Cannot write to port " + settings_.port + ": " + reason);
    }
    // A negative total would mean "wait for ever" to the deadline timer.
    const qint64 timeout = std::max<qint64>(
        0,
        static_cast<qint64>(writeMultiplier_) * static_cast<qint64>(text.size()) + writeConstant_);
    QDeadlineTimer deadline(timeout);
    while (serial_->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (serial_->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            continue;
        const QSerialPort::SerialPortError error = serial_->error();
        const std::string reason = serial_->errorString().toStdString();
        serial_->clearError();
        if (error == QSerialPort::TimeoutError)
            break;
        if (error != QSerialPort::NoError) {
            serial_->clear(QSerialPort::Output);
            throw Error("Cannot write to port " + settings_.port + ": " + reason);
        }
    }
    const auto pending = static_cast<std::size_t>(serial_->bytesToWrite());
    if (pending > 0)
        serial_->clear(QSerialPort::Output);
    return text.size() - pending;
}

void QtSerialPort::applyLineSettings(const LineSettings& settings) {
    LineSettings next = settings;
    if (next.flowControl == FlowControl::Custom)
        next.flowControl = settings_.flowControl;
    const bool reopen = connected() && next.port != settings_.port;
    settings_ = next;
    if (reopen) {
        close();
        open();
    } else if (connected()) {
        try {
            applyToOpenPort();
        } catch (const Error& error) {
            throw Error("Cannot apply the settings to port " + settings_.port + ": " +
                        error.what());
        }
    }
}

void QtSerialPort::storeSettings() {
    storePortSettings(settings_);
}

void QtSerialPort::loadSettings() {
    applyLineSettings(loadPortSettings());
}

} // namespace dm
