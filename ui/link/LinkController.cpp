#include "ui/link/LinkController.h"

#include "base/Error.h"
#include "base/IntText.h"
#include "link/EepromLogBook.h"
#include "link/Frames.h"
#include "link/QtSerialPort.h"
#include "ui/common/ControlText.h"
#include "ui/link/ComLed.h"
#include "ui/link/PortSetupDialog.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ImageWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

namespace {

// Longest stretch of a pause without a look at the window's events.
constexpr int pauseSliceMilliseconds = 10;
// The progress text changes every this many characters (and at the end).
constexpr std::size_t progressStep = 32;

// The window lays out a place for each lamp; the lamp takes its place and name.
ComLed* replaceLamp(QWidget*& place, ComLed::Kind kind) {
    auto* lamp = new ComLed(kind, place->parentWidget());
    lamp->setGeometry(place->geometry());
    lamp->setObjectName(place->objectName());
    lamp->setAccessibleName(place->accessibleName());
    lamp->setToolTip(place->toolTip());
    lamp->setVisible(!place->isHidden());
    delete place;
    place = lamp;
    return lamp;
}

} // namespace

LinkController::LinkController(TImageForm& form)
    : form_(form), port_(std::make_unique<dm::QtSerialPort>(static_cast<dm::PortLamps*>(this))),
      transfers_(*port_, *this) {
    connectionLed_ = replaceLamp(form_.ComLed1, ComLed::Kind::Red);
    receiveLed_ = replaceLamp(form_.RxLed, ComLed::Kind::Yellow);
    sendLed_ = replaceLamp(form_.TxLed, ComLed::Kind::Green);
}

LinkController::~LinkController() {
    // The port closes here, while the window is being torn down: leave its lamps alone.
    connectionLed_ = receiveLed_ = sendLed_ = nullptr;
    port_.reset();
}

void LinkController::refuseWhileSending() const {
    if (transfers_.running())
        throw dm::Error("Wait until the transfer has ended");
}

void LinkController::setup() {
    refuseWhileSending();
    PortSetupDialog dialog(port_->lineSettings(), &form_);
    struct RefreshName {
        TImageForm& form;
        dm::SerialPort& port;
        ~RefreshName() { form.lblComm->setText(QString::fromStdString(port.port())); }
    } refresh{form_, *port_};
    if (form_.dialogs().runDialog(dialog))
        port_->applyLineSettings(dialog.settings());
}

void LinkController::openOrClose() {
    refuseWhileSending();
    if (port_->connected()) {
        port_->close();
        form_.btnComOpen->setText(QStringLiteral("&Open"));
        return;
    }
    port_->setReadTotalMultiplier(dm::strToInt(latin1Text(form_.edRTO)));
    port_->setWriteTotalMultiplier(dm::strToInt(latin1Text(form_.edWTO)));
    port_->setInputSize(dm::strToInt(latin1Text(form_.edInBuff)));
    port_->setOutputSize(dm::strToInt(latin1Text(form_.edOutBuff)));
    port_->open();
    form_.btnComOpen->setText(QStringLiteral("Cl&ose"));
}

void LinkController::store() {
    refuseWhileSending();
    port_->storeSettings();
}

void LinkController::load() {
    refuseWhileSending();
    port_->loadSettings();
}

dm::FrameInputs LinkController::frameInputs() const {
    dm::FrameInputs inputs;
    inputs.startChr = latin1Text(form_.edStartChr);
    inputs.txDelim = latin1Text(form_.edTxDelim);
    inputs.mcuBuff = latin1Text(form_.edMCUBuff);
    inputs.lcdX = latin1Text(form_.edLcdX);
    inputs.lcdY = latin1Text(form_.edLcdY);
    inputs.eepAddr = latin1Text(form_.edEepAddr);
    inputs.clearFirst = form_.cbCLR->isChecked();
    return inputs;
}

void LinkController::writeLcd() {
    const dm::ConversionState& state = form_.state().Conversion;
    transfers_.writeLcd([&] { return dm::buildLcdWriteFrame(frameInputs(), state); },
                        state.hexStreamPath);
}

void LinkController::writeEeprom() {
    // The window stays live while the picture goes out; a conversion run
    // meanwhile must not change what the entry says was stored.
    const dm::ConversionState state = form_.state().Conversion;
    dm::EepromWriteFrame frame;
    transfers_.writeEeprom(
        [&] {
            frame = dm::buildEepromWriteFrame(frameInputs(), state);
            return frame.frame;
        },
        state.hexStreamPath,
        [&] {
            if (!logSink_)
                throw dm::Error("The picture was sent, but there is no log to record it in");
            logSink_->appendEntry(state, frame);
        });
}

void LinkController::eepromToLcd() {
    transfers_.eepromToLcd(
        [this] {
            return dm::strToInt(latin1Text(form_.edLcdX)) != 0 &&
                   dm::strToInt(latin1Text(form_.edLcdY)) != 0;
        },
        [this] { return dm::buildEepromToLcdFrame(frameInputs()); });
}

void LinkController::showMessage(const std::string& text) {
    form_.dialogs().showMessage(&form_, QString::fromStdString(text));
}

void LinkController::setOutBuff(std::size_t length) {
    form_.edOutBuff->setText(QString::number(length));
}

std::string LinkController::chrDelayText() {
    return latin1Text(form_.edChrDelay);
}

void LinkController::sendingStarted(bool hourglass) {
    stopRequested_ = false;
    for (QPushButton* control :
         {form_.btnComSetup, form_.btnComOpen, form_.btnCommSave, form_.Button3, form_.btnWrLCD,
          form_.btnEepSave, form_.btnEepReead}) {
        heldOff_.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    }
    qApp->installEventFilter(this);
    hourglass_ = hourglass;
    if (hourglass_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void LinkController::sendingEnded() {
    if (hourglass_)
        QApplication::restoreOverrideCursor();
    hourglass_ = false;
    qApp->removeEventFilter(this);
    // A conversion that ended meanwhile has enabled the picture transfers.
    for (const auto& [control, enabled] : heldOff_)
        control->setEnabled(enabled || control->isEnabled());
    heldOff_.clear();
    form_.StatusPanel1->clear();
}

bool LinkController::progress(std::size_t sent, std::size_t total) {
    if (sent == 1 || sent == total || sent % progressStep == 0)
        form_.StatusPanel1->setText(QStringLiteral("Sending %1 of %2").arg(sent).arg(total));
    QApplication::processEvents();
    return !stopRequested_;
}

void LinkController::pause(int milliseconds) {
    QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    while (!stopRequested_) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min<qint64>(left, pauseSliceMilliseconds)));
        if (left > pauseSliceMilliseconds)
            QApplication::processEvents();
    }
}

bool LinkController::eventFilter(QObject* watched, QEvent* event) {
    // A question opened meanwhile (an open dialog, a prompt) keeps its own
    // Escape; the transfer waits behind it.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !QApplication::activeModalWidget()) {
        stopRequested_ = true;
        return true;
    }
    if (event->type() == QEvent::Close && watched == &form_) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LinkController::connectionLamp(bool lit) {
    if (connectionLed_)
        connectionLed_->setLit(lit);
}

void LinkController::receiveLamp(bool lit) {
    if (receiveLed_)
        receiveLed_->setLit(lit);
}

void LinkController::sendLamp(bool lit) {
    if (sendLed_)
        sendLed_->setLit(lit);
}
