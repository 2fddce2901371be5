/*
 * Connects the port controls with the serial port and the transfers that run over it. A click on a
 * transfer button hands the transfers a function that builds the frame from the edits; the
 * transfers then call back here for messages, progress and the holding off of buttons, while the
 * port calls back to switch the lamps. Port set-up, opening, storing and loading are refused with
 * an error while a transfer runs.
 */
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
#include "ui/window/ErrorGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// The port button's caption once the port has closed (the start-up one is "O&pen").
const QString closedCaption = QStringLiteral("&Open");
// The progress text changes every this many characters (and at the end).
constexpr std::size_t progressStep = 32;

} // namespace

// The port is made before the transfers, which keep using it, so the members must stay declared in
// that order. The casts to the private bases are written here because make_unique, being outside
// the class, could not convert to them.
LinkController::LinkController(const LinkControls& controls, Dialogs& dialogs,
                               const dm::ConversionState& conversion)
    : c_(controls), dialogs_(dialogs), conversion_(conversion), connectionLed_(controls.ComLed1),
      receiveLed_(controls.RxLed), sendLed_(controls.TxLed),
      port_(std::make_unique<dm::QtSerialPort>(static_cast<dm::PortLamps*>(this))),
      transfers_(std::make_unique<dm::Transfers>(*port_, static_cast<dm::TransferView&>(*this))) {}

LinkController::~LinkController() {
    // The port closes here, while the window is being torn down: leave its lamps alone.
    connectionLed_ = receiveLed_ = sendLed_ = nullptr;
    // The transfers work on the port, so they go before it.
    transfers_.reset();
    port_.reset();
}

// Ends the calling action by an exception, so callers put it first, before they touch the port or
// open a dialog.
void LinkController::refuseWhileSending() const {
    if (transfers_->running())
        throw dm::Error("Wait until the transfer has ended");
}

void LinkController::setup() {
    refuseWhileSending();
    PortSetupDialog dialog(port_->lineSettings(), c_.window);
    // The destructor sets the label on every way out of this method: after OK, after Cancel, and
    // when applying the settings throws. The label thus shows the name the port really has.
    struct RefreshName {
        QLabel* name;
        dm::SerialPort& port;
        ~RefreshName() { name->setText(QString::fromStdString(port.port())); }
    } refresh{c_.lblComm, *port_};
    if (dialogs_.runDialog(dialog))
        port_->applyLineSettings(dialog.settings());
}

// One button does both, by the port's state. The timeouts and buffer sizes are read from the edits
// at each opening, so edits made while the port is open take effect at the next one. The caption
// changes only after open has returned; if it throws, the button still offers to open.
void LinkController::openOrClose() {
    refuseWhileSending();
    if (port_->connected()) {
        port_->close();
        setCaption(c_.btnComOpen, closedCaption);
        return;
    }
    port_->setReadTotalMultiplier(dm::strToInt(latin1Text(c_.edRTO)));
    port_->setWriteTotalMultiplier(dm::strToInt(latin1Text(c_.edWTO)));
    port_->setInputSize(dm::strToInt(latin1Text(c_.edInBuff)));
    port_->setOutputSize(dm::strToInt(latin1Text(c_.edOutBuff)));
    port_->open();
    setCaption(c_.btnComOpen, QStringLiteral("Cl&ose"));
}

void LinkController::store() {
    refuseWhileSending();
    port_->storeSettings();
}

void LinkController::load() {
    refuseWhileSending();
    port_->loadSettings();
}

// The edits are taken as text, as they stand at the moment of the call. The transfers call this
// through their build functions, so a frame has the values present when it is built.
dm::FrameInputs LinkController::frameInputs() const {
    dm::FrameInputs inputs;
    inputs.startChr = latin1Text(c_.edStartChr);
    inputs.txDelim = latin1Text(c_.edTxDelim);
    inputs.mcuBuff = latin1Text(c_.edMCUBuff);
    inputs.lcdX = latin1Text(c_.edLcdX);
    inputs.lcdY = latin1Text(c_.edLcdY);
    inputs.eepAddr = latin1Text(c_.edEepAddr);
    inputs.clearFirst = c_.cbCLR->isChecked();
    return inputs;
}

void LinkController::writeLcd() {
    const dm::ConversionState& state = conversion_;
    transfers_->writeLcd([&] { return dm::buildLcdWriteFrame(frameInputs(), state); },
                         state.hexStreamPath);
}

void LinkController::writeEeprom() {
    // The window stays live while the picture goes out; a conversion run
    // meanwhile must not change what the entry says was stored.
    auto state = std::make_shared<const dm::ConversionState>(conversion_);
    // Shared by the two functions below, which can run after this method has returned: the first
    // fills it, the second logs that same frame rather than building another from edits that may
    // have changed.
    auto frame = std::make_shared<dm::EepromWriteFrame>();
    transfers_->writeEeprom(
        [&] {
            *frame = dm::buildEepromWriteFrame(frameInputs(), *state);
            return frame->frame;
        },
        state->hexStreamPath,
        [this, state, frame] {
            if (!logSink_)
                throw dm::Error("The picture was sent, but there is no log to record it in");
            logSink_->appendEntry(*state, *frame);
        });
}

void LinkController::eepromToLcd() {
    // The first function is true only when both coordinates are nonzero: 64 and 32 pass, 64 and 0
    // do not. The second builds the frame.
    transfers_->eepromToLcd(
        [this] {
            return dm::strToInt(latin1Text(c_.edLcdX)) != 0 &&
                   dm::strToInt(latin1Text(c_.edLcdY)) != 0;
        },
        [this] { return dm::buildEepromToLcdFrame(frameInputs()); });
}

void LinkController::windowClosing() {
    transfers_->abandon();
}

void LinkController::pictureConverted() {
    c_.btnEepSave->setEnabled(true);
    c_.btnWrLCD->setEnabled(true);
}

void LinkController::showMessage(const std::string& text) {
    dialogs_.showMessage(c_.window, QString::fromStdString(text));
}

void LinkController::showError(const std::string& text) {
    dialogs_.showError(c_.window, errorBoxQText(text));
}

void LinkController::setOutBuff(std::size_t length) {
    c_.edOutBuff->setText(QString::number(length));
}

std::string LinkController::chrDelayText() {
    return latin1Text(c_.edChrDelay);
}

// Each button's enabling is remembered before it is switched off, so that sendingEnded can put it
// back. The hourglass is remembered too, because override cursors stack and each one set needs
// exactly one restore.
void LinkController::sendingStarted(bool hourglass) {
    for (QPushButton* control : {c_.btnComSetup, c_.btnComOpen, c_.btnCommSave, c_.Button3,
                                 c_.btnWrLCD, c_.btnEepSave, c_.btnEepReead}) {
        heldOff_.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    }
    // Installed on the application, the filter sees Escape whichever widget has the focus.
    qApp->installEventFilter(this);
    hourglass_ = hourglass;
    if (hourglass_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

// A button comes back on if it was on before or has been enabled since. With btnWrLCD off at the
// start, a pictureConverted call during the transfer leaves it on afterwards.
void LinkController::sendingEnded() {
    if (hourglass_)
        QApplication::restoreOverrideCursor();
    hourglass_ = false;
    qApp->removeEventFilter(this);
    // A conversion that ended meanwhile has enabled the picture transfers.
    for (const auto& [control, enabled] : heldOff_)
        control->setEnabled(enabled || control->isEnabled());
    heldOff_.clear();
    c_.StatusPanel1->clear();
}

void LinkController::progress(std::size_t sent, std::size_t total) {
    // For a total of 100 the text changes at 1, 32, 64, 96 and 100.
    if (sent == 1 || sent == total || sent % progressStep == 0)
        c_.StatusPanel1->setText(QStringLiteral("Sending %1 of %2").arg(sent).arg(total));
}

void LinkController::portLost() {
    setCaption(c_.btnComOpen, closedCaption);
}

bool LinkController::eventFilter(QObject* watched, QEvent* event) {
    // A question opened meanwhile (an open dialog, a prompt) keeps its own
    // Escape; the transfer goes on behind it. The stop's message box waits
    // until the key's handling is over.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !QApplication::activeModalWidget()) {
        QMetaObject::invokeMethod(
            this, [this] { transfers_->stop(); }, Qt::QueuedConnection);
        // The key is used up here, so the focused widget does not act on it as well.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The pointer is null once the destructor has begun, and the port's closing then changes no lamp;
// the other two lamps work alike.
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
