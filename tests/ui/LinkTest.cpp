/*
 * Drives the window's serial-link controls against a pseudo-terminal whose far end plays the
 * microcontroller, and checks what crosses the line, what the window shows and what is logged. A
 * typical test prepares a conversion with convert128x64(), names the port with usePort(), clicks
 * Open and then clicks a transfer button. The transfer goes on in the event loop after that click
 * returns, so finishTransfer() or runUntilSent() has to run the loop before results are checked.
 * Answers to dialogs are queued beforehand in the fake dialogs, which also collect the messages
 * and errors. The port must be named before Open is clicked.
 */
#include "tests/support/ui/TestApplication.h"
#include "ui/conversion/ConversionController.h"
#include "ui/link/LinkController.h"

#include "base/Hex.h"
#include "link/EepromLogBook.h"
#include "link/QtSerialPort.h"
#include "tests/support/Child.h"
#include "tests/support/Pty.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ui/FakeDialogs.h"
#include "ui/link/ComLed.h"
#include "ui/link/PortSetupDialog.h"
#include "ui/window/ImageWin.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Takes the place of the EEPROM log and keeps entries in memory. Both lists grow together, so the
// same index in each belongs to the same write. The path is copied, so later changes to the
// conversion state do not alter what was recorded.
class CountingLog final : public dm::EepromLogSink {
public:
    std::vector<dm::EepromWriteFrame> entries;
    std::vector<std::string> pictures;
    void appendEntry(const dm::ConversionState& state, const dm::EepromWriteFrame& frame) override {
        entries.push_back(frame);
        pictures.push_back(state.convertedPath);
    }
};

// One settings directory for the whole process: Qt fixes the settings path at
// its first use.
const fs::path& configHome() {
    // The initialiser of a function-local static runs once, at the first call, so the environment
    // variable is set a single time however many tests ask for the path.
    static const fs::path dir = [] {
        // The process id in the name keeps test processes that run side by side out of each
        // other's settings.
        fs::path path =
            fs::temp_directory_path() / ("dm-link-config-" + std::to_string(::getpid()));
        fs::create_directories(path);
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        return path;
    }();
    return dir;
}

// Gives each test a new window, log and controller, with the scratch directory as the current
// directory. Settings stored by an earlier test are removed first.
class LinkTest : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        // This call does two jobs: it clears stored settings, and through configHome() it sets the
        // settings location. It therefore has to come before the application starts and Qt looks
        // the location up.
        fs::remove_all(configHome() / "Dotmason");
        startTestApplication();
        previous_ = fs::current_path();
        // The directory changes before the window is built, because the window takes its start
        // directory from the current one.
        fs::current_path(dir_);
        form = std::make_unique<TImageForm>(dialogs);
        form->show();
        // The window gets only a pointer to the log, which the fixture owns and must keep alive as
        // long as the window.
        form->link().setLogSink(&log);
    }
    void TearDown() override {
        // The window goes first, while its directory is still the current one. The process then
        // leaves the scratch directory before the base class finishes with it.
        form.reset();
        fs::current_path(previous_);
        ScratchDirTest::TearDown();
    }

    dm::QtSerialPort& port() { return form->link().port(); }

    // Runs the window's event loop until the transfer has ended.
    void finishTransfer() {
        // A transfer that does not end in time is recorded as a failure, but the test carries on,
        // so the checks after the call still run.
        EXPECT_TRUE(dm::test::processEventsUntil([&] { return !form->link().transferRunning(); }))
            << "the transfer did not end";
    }

    // Runs the window's event loop until the transfer's progress shows at
    // least count characters sent. The program's own count, not what has
    // arrived: a reader that a loaded machine holds back may see the first
    // characters only once the program has sent them all.
    bool runUntilSent(int count) {
        // For "Sending 96 of 2061" the captured number is 96. While the panel is empty there is no
        // match and the wait goes on. Progress may jump past the wanted count, hence the
        // comparison with "at least".
        static const QRegularExpression sending(R"(^Sending (\d+) of)");
        return dm::test::processEventsUntil([&] {
            const QRegularExpressionMatch shown = sending.match(form->StatusPanel1->text());
            return shown.hasMatch() && shown.captured(1).toInt() >= count;
        });
    }

    // The characters an ended transfer's message counts as sent ("N of M
    // characters sent") have left the program, but reach the controller a
    // moment later, later still on a loaded machine: what arrived once they
    // are in and nothing more comes.
    std::size_t arrivedAfterTheEnd(const QString& message) {
        // The pattern is not tied to the start of the text, so it reads the count from both the
        // message of a stopped transfer and the error of a failed one. Without a match the count
        // becomes 0.
        const QRegularExpressionMatch sent =
            QRegularExpression(R"((\d+) of \d+ characters sent)").match(message);
        // The first wait covers characters still on their way. Settling afterwards catches any
        // that arrive beyond the count, so a message that counts too few is noticed as well.
        controller.waitFor(sent.captured(1).toULongLong());
        return controller.settle(100).size();
    }

    // Escape in the window; the transfer must end in the event loop's next
    // pass, with no wait for the line or a timer.
    void pressEscapeAndExpectTheTransferToEnd() {
        // The key goes to an edit inside the window, not to the window itself, so Escape must work
        // while a control has the focus. The single call to processEvents() is the one pass of the
        // loop that the stop may take.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form->edChrDelay, &escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->link().transferRunning()) << "Escape did not stop the transfer at once";
    }

    void usePort(const std::string& name) {
        // Starts from the present settings and replaces only the name, so the baud rate, parity
        // and the rest stay as they were.
        dm::LineSettings settings = port().lineSettings();
        settings.port = name;
        port().applyLineSettings(settings);
    }

    // What a vertical conversion of a 128 x 64 picture leaves behind.
    std::string convert128x64() {
        // 128 x 64 pixels at 8 to a byte make 1024 bytes, written as 2048 hex characters. The cast
        // keeps the low byte, so i = 37 gives 259 and is stored as 3. Since 7 is odd, all 256 byte
        // values occur before the pattern repeats.
        std::string data;
        for (int i = 0; i < 1024; ++i)
            dm::appendHexByte(data, static_cast<std::uint8_t>(i * 7));
        const fs::path hex = dir_ / "logo.eep";
        // Only the first line belongs to the picture data. The second is there to show up in a
        // transfer that reads too far, and the returned string leaves it out.
        writeFile(hex, data + "\r\nSECOND LINE\r\n");
        dm::ConversionState& state = form->conversion().state();
        // No bitmap is written under this name; the tests use the path only as a label for the
        // log.
        state.convertedPath = (dir_ / "logo.bmp").string();
        state.hexStreamPath = hex.string();
        state.convWidth = 128;
        state.convHeight = 64;
        state.pixelCount = 128 * 64;
        state.horizontalLayout = false;
        // No real conversion runs here, so the buttons that a conversion would unlock are enabled
        // by hand.
        form->btnWrLCD->setEnabled(true);
        form->btnEepSave->setEnabled(true);
        return data;
    }

    FakeDialogs dialogs;
    CountingLog log;
    dm::test::Controller controller;
    // Declared after the dialogs, the log and the controller, so it is destroyed before them even
    // if TearDown() has not reset it.
    std::unique_ptr<TImageForm> form;

private:
    fs::path previous_;
};

TEST_F(LinkTest, OpenAndCloseReadTheEditsAndToggleTheCaption) {
    usePort(controller.path());
    form->btnComOpen->click();
    EXPECT_TRUE(port().connected());
    EXPECT_EQ(form->btnComOpen->text(), "Cl&ose");
    EXPECT_EQ(form->btnComOpen->accessibleName(), "Close");
    // These four values are the texts that the edits hold at start-up, so opening the port must
    // have read them from there.
    EXPECT_EQ(port().readTotalMultiplier(), 5);
    EXPECT_EQ(port().writeTotalMultiplier(), 100);
    EXPECT_EQ(port().inputSize(), 1024);
    EXPECT_EQ(port().outputSize(), 8096);
    EXPECT_TRUE(form->link().connectionLed()->isLit());

    form->btnComOpen->click();
    EXPECT_FALSE(port().connected());
    EXPECT_EQ(form->btnComOpen->text(), "&Open");
    EXPECT_EQ(form->btnComOpen->accessibleName(), "Open");
    EXPECT_FALSE(form->link().connectionLed()->isLit());

    // The trailing space is enough to make the number invalid; it is not trimmed.
    form->edRTO->setText("5 ");
    form->edWTO->setText("7");
    form->btnComOpen->click();
    EXPECT_EQ(dialogs.errors, QStringList{"'5 ' is not a valid integer value."});
    EXPECT_FALSE(port().connected());
    EXPECT_EQ(form->btnComOpen->text(), "&Open");
    // The edits are read in order and reading stops at the first bad one. The 7 was therefore
    // never taken over, and the port keeps the 100 from the earlier open.
    EXPECT_EQ(port().writeTotalMultiplier(), 100) << "an edit after the bad one was read";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LinkTest, FailedOpenNamesThePortAndKeepsTheCaption) {
    form->btnComOpen->click(); // "COM1" is no port on this machine
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("COM1")) << dialogs.errors[0].toStdString();
    EXPECT_FALSE(port().connected());
    // "O&pen" is the caption from the start. "&Open" appears only after an open port has been
    // closed or lost, so this also shows that the caption was not touched.
    EXPECT_EQ(form->btnComOpen->text(), "O&pen");
}

TEST_F(LinkTest, SetupAppliesOnOkAndRefreshesThePortNameEitherWay) {
    // The queued function plays the user: it receives the dialog, checks and changes its fields,
    // and returns true for OK or false for Cancel.
    dialogs.dialogRuns.push_back([this](QDialog& dialog) {
        auto& setup = dynamic_cast<PortSetupDialog&>(dialog);
        EXPECT_EQ(dm::test::child<QComboBox>(setup, "cbPort")->currentText(), "COM1");
        EXPECT_EQ(dm::test::child<QComboBox>(setup, "cbBaudRate")->currentText(), "19200");
        EXPECT_EQ(dm::test::child<QComboBox>(setup, "cbFlowControl")->currentText(), "Software");
        // The port box accepts free text, which lets a path be entered that its list need not
        // offer.
        dm::test::child<QComboBox>(setup, "cbPort")
            ->setEditText(QString::fromStdString(controller.path()));
        dm::test::child<QComboBox>(setup, "cbBaudRate")->setCurrentText("9600");
        dm::test::child<QComboBox>(setup, "cbParity")->setCurrentText("Odd");
        return true;
    });
    // The port is closed here, so the settings are only stored. That is why odd parity goes
    // through, although an open pseudo-terminal would refuse it.
    form->btnComSetup->click();
    EXPECT_EQ(form->lblComm->text().toStdString(), controller.path());
    EXPECT_EQ(port().lineSettings().baudRate, 9600);
    EXPECT_EQ(port().lineSettings().parity, dm::Parity::Odd);

    // The label is spoiled on purpose. After Cancel it must show the port again, while the 110
    // baud picked in the dialog must be dropped.
    form->lblComm->setText("stale");
    dialogs.dialogRuns.push_back([](QDialog& dialog) {
        dm::test::child<QComboBox>(dialog, "cbBaudRate")->setCurrentText("110");
        return false;
    });
    form->btnComSetup->click();
    EXPECT_EQ(form->lblComm->text().toStdString(), controller.path());
    EXPECT_EQ(port().lineSettings().baudRate, 9600);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(LinkTest, StoredSettingsLoadBackWithoutRenamingTheLabel) {
    dm::LineSettings stored;
    stored.port = "/dev/ttyUSB7";
    stored.baudRate = 57600;
    stored.dataBits = dm::DataBits::Seven;
    stored.stopBits = dm::StopBits::Two;
    stored.parity = dm::Parity::Even;
    stored.flowControl = dm::FlowControl::Hardware;
    port().applyLineSettings(stored);
    form->btnCommSave->click();
    const std::string file = fileText(configHome() / "Dotmason" / "Dotmason.conf");
    EXPECT_NE(file.find("[ComPort1]"), std::string::npos) << file;
    EXPECT_NE(file.find("BaudRate=57600"), std::string::npos) << file;
    EXPECT_NE(file.find("Parity=Even"), std::string::npos) << file;

    // The defaults overwrite the port's settings, so a load that did nothing would fail the
    // comparison below.
    port().applyLineSettings(dm::LineSettings{});
    form->Button3->click();
    EXPECT_EQ(port().lineSettings(), stored);
    // Loading changes the port but leaves the label alone, unlike the set-up dialog, which
    // refreshes it.
    EXPECT_EQ(form->lblComm->text(), "COM1");
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(LinkTest, LoadingWhereNothingWasStoredLeavesNoPortToOpen) {
    // SetUp() has removed any stored settings, so this load finds nothing. It still replaces the
    // current values: the name becomes empty and the baud rate goes from 19200 to 9600.
    form->Button3->click();
    EXPECT_EQ(port().port(), "");
    EXPECT_EQ(port().lineSettings().baudRate, 9600);
    EXPECT_EQ(form->lblComm->text(), "COM1");
    form->btnComOpen->click();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_FALSE(port().connected());
}

TEST_F(LinkTest, EachTransferSendsExactlyItsMessageOnTheOpenPort) {
    const std::string data = convert128x64();
    usePort(controller.path());
    form->btnComOpen->click();
    form->edChrDelay->setText("0");

    form->btnWrLCD->click();
    finishTransfer();
    // The header has 13 characters and the data 2 x 1024 = 2048, which together make the 2061 that
    // is expected as the output buffer size and in other tests.
    const std::string lcd = "@04000008008]" + data;
    EXPECT_EQ(controller.waitFor(lcd.size()), lcd);
    // The transfer puts the length of its message into the output buffer edit, in place of the
    // 8096 from the start, and sizes the port's buffer to match.
    EXPECT_EQ(form->edOutBuff->text(), "2061");
    EXPECT_EQ(port().outputSize(), 2061);
    // Writing straight to the LCD leaves no log entry; only the EEPROM write does.
    EXPECT_TRUE(log.entries.empty());

    form->btnEepSave->click();
    finishTransfer();
    const std::string eeprom = "@24000000400]" + data;
    // The controller keeps everything it has received since the start, so the earlier message is
    // cut off before comparing. This header ends in 0400, the 1024 bytes in hexadecimal.
    EXPECT_EQ(controller.waitFor(lcd.size() + eeprom.size()).substr(lcd.size()), eeprom);
    EXPECT_EQ(form->edOutBuff->text(), QString::number(eeprom.size()));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].byteCount, 1024);

    form->edLcdX->setText("128");
    form->edLcdY->setText("64");
    form->btnEepReead->click();
    finishTransfer();
    const std::size_t before = lcd.size() + eeprom.size();
    // This command carries no picture data, so the 13 characters are the whole message. It ends in
    // 8040, the 128 and 64 from the edits in hexadecimal.
    EXPECT_EQ(controller.waitFor(before + 13).substr(before), "@34000008040]");
    EXPECT_EQ(form->edOutBuff->text(), "13");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(port().connected());
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(LinkTest, ChecksComeInTheirOrderBeforeThePortIsLookedAt) {
    convert128x64();
    // The port is still closed here. Getting only the number error shows that the edits are read
    // before the port is looked at.
    form->edMCUBuff->setText("abc");
    form->btnWrLCD->click();
    EXPECT_EQ(dialogs.errors, QStringList{"'abc' is not a valid integer value."});
    EXPECT_TRUE(dialogs.messages.isEmpty());

    form->edMCUBuff->setText("64");
    const QString notSet = "Lcd X and Y values must be set first!";
    // Either value at zero is refused on its own: first X = 0, then Y = 0 with X = 5. With both at
    // 5 the next check is reached, and it finds the port closed.
    form->edLcdX->setText("0");
    form->btnEepReead->click();
    form->edLcdX->setText("5");
    form->edLcdY->setText("0");
    form->btnEepReead->click();
    form->edLcdY->setText("5");
    form->btnEepReead->click();
    EXPECT_EQ(dialogs.messages, (QStringList{notSet, notSet, "Com Port not open!"}));

    usePort(controller.path());
    form->btnComOpen->click();
    // A negative delay is refused with a message, not an error box, and nothing may be sent.
    form->edChrDelay->setText("-1");
    form->btnWrLCD->click();
    EXPECT_FALSE(form->link().transferRunning());
    EXPECT_EQ(dialogs.messages.size(), 4);
    EXPECT_TRUE(dialogs.messages.back().contains("-1"));
    EXPECT_EQ(controller.settle(50), "") << "characters went out despite the negative delay";
    // The edit already shows the message length, so the delay is looked at after the message has
    // been built.
    EXPECT_EQ(form->edOutBuff->text(), "2061");
}

TEST_F(LinkTest, RunningTransferHoldsOffThePortAndEscapeStopsIt) {
    convert128x64();
    usePort(controller.path());
    form->btnComOpen->click();
    // The delay between characters stretches the transfer, so that it is still running when the
    // checks and the Escape key come.
    form->edChrDelay->setText("2");
    form->btnWrLCD->click();
    // Until the first characters are out, which a loaded machine may take a while for.
    ASSERT_TRUE(
        dm::test::processEventsUntil([&] { return !form->StatusPanel1->text().isEmpty(); }));

    ASSERT_TRUE(form->link().transferRunning());
    // The port must not be reconfigured, closed or used for a second transfer while characters are
    // going out, so these buttons are locked until the end.
    EXPECT_FALSE(form->btnComSetup->isEnabled());
    EXPECT_FALSE(form->btnComOpen->isEnabled());
    EXPECT_FALSE(form->btnEepReead->isEnabled());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    const QString status = form->StatusPanel1->text();
    EXPECT_TRUE(status.startsWith("Sending ")) << status.toStdString();
    EXPECT_TRUE(status.endsWith(" of 2061")) << status.toStdString();

    pressEscapeAndExpectTheTransferToEnd();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const std::size_t arrived = arrivedAfterTheEnd(dialogs.messages[0]);
    // Fewer characters than the whole message prove that the transfer was cut short. The message
    // has to name exactly the number that arrived.
    EXPECT_LT(arrived, 2061u);
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              "Transfer stopped: " + std::to_string(arrived) + " of 2061 characters sent");
    EXPECT_TRUE(form->btnComSetup->isEnabled());
    EXPECT_TRUE(form->btnComOpen->isEnabled());
    EXPECT_TRUE(form->btnWrLCD->isEnabled());
    // Override cursors stack up in Qt, so a null pointer shows that each one set by the transfer
    // was taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form->StatusPanel1->text().isEmpty());
}

// The line held by XOFF for longer than a repaint can wait: the window's
// timers keep running and Escape still stops the transfer at once.
TEST_F(LinkTest, LineHeldByXoffLeavesTheWindowLiveAndEscapeStopsIt) {
    convert128x64();
    usePort(controller.path());
    form->edWTO->setText("30000"); // a character may wait 31 s
    form->btnComOpen->click();
    form->btnEepSave->click();
    // Some characters go out first, so that the hold catches a transfer already under way.
    ASSERT_TRUE(runUntilSent(96));
    ASSERT_TRUE(controller.holdLine());

    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    // The timer shares the window's event loop and can fire only while the loop is free. The
    // longest time between two ticks therefore measures how long the window stood still; a
    // transfer blocked for the whole hold would give about 3000 ms.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticker.start(20);
    // A nested loop keeps the window running for 3 seconds, well within the time that a held
    // character may wait.
    QEventLoop held;
    QTimer::singleShot(3000, &held, &QEventLoop::quit);
    held.exec();
    ticker.stop();

    // Checked first, because the measurements mean nothing if the transfer had already ended. The
    // tick count is needed beside the gap, since with no ticks at all the gap would stay at 0.
    ASSERT_TRUE(form->link().transferRunning()) << "XOFF did not hold the line";
    // Some 150 ticks on an idle machine; a busy one wakes the loop late.
    EXPECT_GE(ticks, 10) << "the window's timers stopped";
    // Blocked on the held character, the window would stand still for the
    // whole hold; half of it leaves room for a busy machine's scheduling.
    EXPECT_LT(longestGap, 1500) << "the window froze for " << longestGap << " ms";
    EXPECT_LT(controller.received().size(), 2061u) << "XOFF did not hold the line";
    EXPECT_TRUE(form->StatusPanel1->text().startsWith("Sending "));

    pressEscapeAndExpectTheTransferToEnd();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const std::size_t arrived = arrivedAfterTheEnd(dialogs.messages[0]);
    EXPECT_LT(arrived, 2061u);
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              "Transfer stopped: " + std::to_string(arrived) + " of 2061 characters sent");
    // The line is released only after the count is taken. A stop that left characters in the queue
    // would now let them through and raise the total.
    EXPECT_TRUE(controller.releaseLine());
    EXPECT_EQ(controller.settle(100).size(), arrived)
        << "queued characters went out after the stop";
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
}

// Closing the window during a transfer stops it at once, without a message
// and without a log entry; a finished one leaves the port open.
TEST_F(LinkTest, ClosingTheWindowStopsARunningTransfer) {
    convert128x64();
    usePort(controller.path());
    form->edChrDelay->setText("2");
    form->btnComOpen->click();
    form->btnEepSave->click();
    ASSERT_TRUE(runUntilSent(32));
    // The picture is unmodified, so the close raises no question about saving and goes through at
    // once.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->link().transferRunning());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_LT(controller.settle(100).size(), 2061u);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A controller that reads nothing for a while still gets every character of
// an EEPROM write when the port is closed right after it.
TEST_F(LinkTest, CloseAfterAnEepromWriteToASilentControllerLosesNothing) {
    const std::string data = convert128x64();
    usePort(controller.path());
    form->btnComOpen->click();
    // Reading stops before the write starts, so the characters have to wait on the way to the
    // controller.
    controller.setReading(false);
    form->btnEepSave->click();
    finishTransfer();
    // The log entry comes with the end of the transfer and does not depend on the controller
    // having read anything.
    EXPECT_EQ(log.entries.size(), 1u);
    // This second click on the button closes the port while the message is still unread. Reading
    // starts again only afterwards, and the full message must still come out.
    form->btnComOpen->click();
    EXPECT_FALSE(port().connected());
    controller.setReading(true);
    const std::string message = "@24000000400]" + data;
    EXPECT_EQ(controller.waitFor(message.size()), message);
}

TEST_F(LinkTest, ControllerGoneMidTransferShowsThePortClosed) {
    convert128x64();
    usePort(controller.path());
    form->edChrDelay->setText("1");
    form->btnComOpen->click();
    form->btnWrLCD->click();
    // Waiting for some progress makes the loss of the device fall inside the transfer, not before
    // it.
    ASSERT_TRUE(runUntilSent(32));
    controller.vanish();
    finishTransfer();
    // The whole list is compared, so the loss must be reported once, not again for each character
    // that is left.
    EXPECT_EQ(dialogs.errors,
              QStringList{QString::fromStdString("Cannot write to port " + controller.path() +
                                                 ": the device was disconnected.")});
    // The loss leaves the window as a normal close does: lamp out, caption back to "&Open" and the
    // button enabled, so the user can open the port again.
    EXPECT_FALSE(port().connected());
    EXPECT_FALSE(form->link().connectionLed()->isLit());
    EXPECT_EQ(form->btnComOpen->text(), "&Open");
    EXPECT_EQ(form->btnComOpen->accessibleName(), "Open");
    EXPECT_TRUE(form->btnComOpen->isEnabled());
}

// A pseudo-terminal takes no parity: the refusal is reported and the port,
// the next set-up and the store all keep what the line has.
TEST_F(LinkTest, RefusedSetupKeepsWhatTheLineHas) {
    // The port is open this time, so the new settings are put to the line at once and can be
    // refused.
    usePort(controller.path());
    form->btnComOpen->click();
    const dm::LineSettings before = port().lineSettings();
    dialogs.dialogRuns.push_back([](QDialog& dialog) {
        auto& setup = dynamic_cast<PortSetupDialog&>(dialog);
        dm::test::child<QComboBox>(setup, "cbBaudRate")->setCurrentText("9600");
        dm::test::child<QComboBox>(setup, "cbDataBits")->setCurrentText("7");
        dm::test::child<QComboBox>(setup, "cbStopBits")->setCurrentText("2");
        dm::test::child<QComboBox>(setup, "cbParity")->setCurrentText("Even");
        return true;
    });
    form->btnComSetup->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("7 data bits")) << dialogs.errors[0].toStdString();
    // The change is all or nothing: the 9600 baud is dropped together with the settings that the
    // line refused, and the port stays open.
    EXPECT_TRUE(port().lineSettings() == before);
    EXPECT_TRUE(port().connected());

    // The second dialog is opened only to read what it starts with, and is then cancelled so that
    // nothing else changes.
    dialogs.dialogRuns.push_back([](QDialog& dialog) {
        auto& setup = dynamic_cast<PortSetupDialog&>(dialog);
        EXPECT_EQ(dm::test::child<QComboBox>(setup, "cbBaudRate")->currentText(), "19200");
        EXPECT_EQ(dm::test::child<QComboBox>(setup, "cbDataBits")->currentText(), "8");
        EXPECT_EQ(dm::test::child<QComboBox>(setup, "cbParity")->currentText(), "None");
        return false;
    });
    form->btnComSetup->click();
    // Saving after the refusal must store what the port kept, not what the dialog last asked for.
    form->btnCommSave->click();
    const std::string file = fileText(configHome() / "Dotmason" / "Dotmason.conf");
    EXPECT_NE(file.find("BaudRate=19200"), std::string::npos) << file;
    EXPECT_NE(file.find("DataBits=8"), std::string::npos) << file;
    EXPECT_NE(file.find("Parity=None"), std::string::npos) << file;
}

TEST_F(LinkTest, EscapeInADialogOpenedDuringTheTransferClosesOnlyTheDialog) {
    convert128x64();
    usePort(controller.path());
    form->btnComOpen->click();
    form->edChrDelay->setText("0");
    bool dialogClosed = false;
    // Queued before the click, this runs once the event loop turns, so the dialog opens while
    // characters are being sent. Its own loop in exec() has to keep the transfer going.
    QTimer::singleShot(0, form.get(), [&] {
        QDialog question(form.get());
        QTimer::singleShot(2000, &question, &QDialog::accept); // should Escape not reach it
        QTimer::singleShot(0, &question, [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&question, &escape);
        });
        // Escape ends a QDialog with Rejected, while the fallback timer ends it with Accepted. The
        // flag therefore becomes true only if the key reached the dialog.
        dialogClosed = question.exec() == QDialog::Rejected;
    });
    form->btnEepSave->click();
    finishTransfer();
    EXPECT_TRUE(dialogClosed);
    // The full message proves that the same Escape did not also stop the transfer behind the
    // dialog.
    EXPECT_EQ(controller.waitFor(2061).size(), 2061u);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(LinkTest, XoffPastTheTimeOutEndsTheEepromWriteWithAnErrorAndNoLog) {
    convert128x64();
    usePort(controller.path());
    // A small time-out value makes the held character fail soon, where the test of the held line
    // sets 30000 to outlast its pause.
    form->edWTO->setText("1");
    form->btnComOpen->click();
    form->btnEepSave->click();
    ASSERT_TRUE(controller.holdLine());
    finishTransfer();

    ASSERT_EQ(dialogs.errors.size(), 1);
    // The error carries the same "N of M characters sent" text as a stopped transfer, so the count
    // can be checked against what arrived in the same way.
    const std::size_t arrived = arrivedAfterTheEnd(dialogs.errors[0]);
    EXPECT_TRUE(dialogs.errors[0].contains(
        QString::fromStdString(std::to_string(arrived) + " of 2061 characters sent")))
        << dialogs.errors[0].toStdString() << " / arrived " << arrived;
    // A write that did not finish must not be logged as though the EEPROM held the picture.
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form->btnEepSave->isEnabled());
}

TEST_F(LinkTest, WorkDoneInTheWindowWhileSendingOutlastsTheTransfer) {
    convert128x64();
    // A copy of the path is taken before the state changes, for comparison with what the log gets
    // at the end.
    const std::string sent = form->conversion().state().convertedPath;
    usePort(controller.path());
    form->btnComOpen->click();
    form->btnEepSave->click();
    {
        // Plays a user who converts another picture while the first is still being sent.
        dm::ConversionState& state = form->conversion().state();
        state.convertedPath = (dir_ / "other.bmp").string();
        state.convWidth = 8;
    }
    finishTransfer();
    // The log must name the picture that was sent, not the one that is current when the transfer
    // ends. The width of 8 must also survive, so the end may not put older state back over the
    // new.
    ASSERT_EQ(log.pictures, std::vector<std::string>{sent});
    EXPECT_EQ(form->conversion().state().convWidth, 8);

    // The first conversion may end while "EepToL&cd" sends.
    form->btnWrLCD->setEnabled(false);
    form->btnEepSave->setEnabled(false);
    // Zero would be refused before anything is sent, so both values are set to 1.
    form->edLcdX->setText("1");
    form->edLcdY->setText("1");
    form->btnEepReead->click();
    ASSERT_TRUE(form->link().transferRunning());
    form->link().pictureConverted();
    finishTransfer();
    // Both buttons were disabled when the transfer began. Putting back that earlier state at the
    // end would lock out the picture converted in the meantime.
    EXPECT_TRUE(form->btnWrLCD->isEnabled());
    EXPECT_TRUE(form->btnEepSave->isEnabled());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
}

TEST_F(LinkTest, CharactersFromTheControllerLightTheReceiveLamp) {
    usePort(controller.path());
    form->btnComOpen->click();
    controller.send("?");
    // The lamp is awaited, not checked at once, because the character reaches the window only
    // through the event loop.
    EXPECT_TRUE(dm::test::processEventsUntil([&] { return form->link().receiveLed()->isLit(); }));
    EXPECT_EQ(form->RxLed, form->link().receiveLed());
}

} // namespace
