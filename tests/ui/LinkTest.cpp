#include "tests/support/ui/TestApplication.h"
#include "ui/link/LinkController.h"

#include "base/Hex.h"
#include "link/EepromLogBook.h"
#include "link/QtSerialPort.h"
#include "tests/support/Pty.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ui/FakeDialogs.h"
#include "ui/link/ComLed.h"
#include "ui/link/PortSetupDialog.h"
#include "ui/window/ImageWin.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace fs = std::filesystem;

namespace {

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
    static const fs::path dir = [] {
        fs::path path =
            fs::temp_directory_path() / ("dm-link-config-" + std::to_string(::getpid()));
        fs::create_directories(path);
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        return path;
    }();
    return dir;
}

class LinkTest : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fs::remove_all(configHome() / "Dotmason");
        startTestApplication();
        previous_ = fs::current_path();
        fs::current_path(dir_);
        form = std::make_unique<TImageForm>(dialogs);
        form->show();
        form->link().setLogSink(&log);
    }
    void TearDown() override {
        form.reset();
        fs::current_path(previous_);
        ScratchDirTest::TearDown();
    }

    dm::QtSerialPort& port() { return form->link().port(); }

    void usePort(const std::string& name) {
        dm::LineSettings settings = port().lineSettings();
        settings.port = name;
        port().applyLineSettings(settings);
    }

    // What a vertical conversion of a 128 x 64 picture leaves behind.
    std::string convert128x64() {
        std::string data;
        for (int i = 0; i < 1024; ++i)
            dm::appendHexByte(data, static_cast<std::uint8_t>(i * 7));
        const fs::path hex = dir_ / "logo.eep";
        writeFile(hex, data + "\r\nSECOND LINE\r\n");
        dm::ConversionState& state = form->state().Conversion;
        state.convertedPath = (dir_ / "logo.bmp").string();
        state.hexStreamPath = hex.string();
        state.convWidth = 128;
        state.convHeight = 64;
        state.pixelCount = 128 * 64;
        state.horizontalLayout = false;
        form->btnWrLCD->setEnabled(true);
        form->btnEepSave->setEnabled(true);
        return data;
    }

    FakeDialogs dialogs;
    CountingLog log;
    dm::test::Controller controller;
    std::unique_ptr<TImageForm> form;

private:
    fs::path previous_;
};

TEST_F(LinkTest, OpenAndCloseReadTheEditsAndToggleTheCaption) {
    usePort(controller.path());
    form->btnComOpen->click();
    EXPECT_TRUE(port().connected());
    EXPECT_EQ(form->btnComOpen->text(), "Cl&ose");
    EXPECT_EQ(port().readTotalMultiplier(), 5);
    EXPECT_EQ(port().writeTotalMultiplier(), 100);
    EXPECT_EQ(port().inputSize(), 1024);
    EXPECT_EQ(port().outputSize(), 8096);
    EXPECT_TRUE(form->link().connectionLed()->isLit());

    form->btnComOpen->click();
    EXPECT_FALSE(port().connected());
    EXPECT_EQ(form->btnComOpen->text(), "&Open");
    EXPECT_FALSE(form->link().connectionLed()->isLit());

    form->edRTO->setText("5 ");
    form->edWTO->setText("7");
    form->btnComOpen->click();
    EXPECT_EQ(dialogs.errors, QStringList{"'5 ' is not a valid integer value."});
    EXPECT_FALSE(port().connected());
    EXPECT_EQ(form->btnComOpen->text(), "&Open");
    EXPECT_EQ(port().writeTotalMultiplier(), 100) << "an edit after the bad one was read";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LinkTest, FailedOpenNamesThePortAndKeepsTheCaption) {
    form->btnComOpen->click(); // "COM1" is no port on this machine
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("COM1")) << dialogs.errors[0].toStdString();
    EXPECT_FALSE(port().connected());
    EXPECT_EQ(form->btnComOpen->text(), "O&pen");
}

TEST_F(LinkTest, SetupAppliesOnOkAndRefreshesThePortNameEitherWay) {
    dialogs.dialogRuns.push_back([this](QDialog& dialog) {
        auto& setup = dynamic_cast<PortSetupDialog&>(dialog);
        EXPECT_EQ(setup.cbPort->currentText(), "COM1");
        EXPECT_EQ(setup.cbBaudRate->currentText(), "19200");
        EXPECT_EQ(setup.cbFlowControl->currentText(), "Software");
        setup.cbPort->setEditText(QString::fromStdString(controller.path()));
        setup.cbBaudRate->setCurrentText("9600");
        setup.cbParity->setCurrentText("Odd");
        return true;
    });
    form->btnComSetup->click();
    EXPECT_EQ(form->lblComm->text().toStdString(), controller.path());
    EXPECT_EQ(port().lineSettings().baudRate, 9600);
    EXPECT_EQ(port().lineSettings().parity, dm::Parity::Odd);

    form->lblComm->setText("stale");
    dialogs.dialogRuns.push_back([](QDialog& dialog) {
        dynamic_cast<PortSetupDialog&>(dialog).cbBaudRate->setCurrentText("110");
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

    port().applyLineSettings(dm::LineSettings{});
    form->Button3->click();
    EXPECT_EQ(port().lineSettings(), stored);
    EXPECT_EQ(form->lblComm->text(), "COM1");
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(LinkTest, LoadingWhereNothingWasStoredLeavesNoPortToOpen) {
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
    const std::string lcd = "@04000008008]" + data;
    EXPECT_EQ(controller.waitFor(lcd.size(), 5000), lcd);
    EXPECT_EQ(form->edOutBuff->text(), "2061");
    EXPECT_EQ(port().outputSize(), 2061);
    EXPECT_TRUE(log.entries.empty());

    form->btnEepSave->click();
    const std::string eeprom = "@24000000400]" + data;
    EXPECT_EQ(controller.waitFor(lcd.size() + eeprom.size(), 5000).substr(lcd.size()), eeprom);
    EXPECT_EQ(form->edOutBuff->text(), QString::number(eeprom.size()));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].byteCount, 1024);

    form->edLcdX->setText("128");
    form->edLcdY->setText("64");
    form->btnEepReead->click();
    const std::size_t before = lcd.size() + eeprom.size();
    EXPECT_EQ(controller.waitFor(before + 13, 5000).substr(before), "@34000008040]");
    EXPECT_EQ(form->edOutBuff->text(), "13");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(port().connected());
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(LinkTest, ChecksComeInTheirOrderBeforeThePortIsLookedAt) {
    convert128x64();
    form->edMCUBuff->setText("abc");
    form->btnWrLCD->click();
    EXPECT_EQ(dialogs.errors, QStringList{"'abc' is not a valid integer value."});
    EXPECT_TRUE(dialogs.messages.isEmpty());

    form->edMCUBuff->setText("64");
    const QString notSet = "Lcd X and Y values must be set first!";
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
    form->edChrDelay->setText("-1");
    form->btnWrLCD->click();
    EXPECT_EQ(dialogs.messages.size(), 4);
    EXPECT_TRUE(dialogs.messages.back().contains("-1"));
    EXPECT_EQ(controller.settle(50), "") << "characters went out despite the negative delay";
    EXPECT_EQ(form->edOutBuff->text(), "2061");
}

TEST_F(LinkTest, RunningTransferHoldsOffThePortAndTheCloseAndEscapeStopsIt) {
    convert128x64();
    usePort(controller.path());
    form->btnComOpen->click();
    form->edChrDelay->setText("2");

    bool setupEnabled = true, openEnabled = true, eepEnabled = true, closed = true;
    bool hourglass = false;
    QString status;
    QTimer::singleShot(100, form.get(), [&] {
        setupEnabled = form->btnComSetup->isEnabled();
        openEnabled = form->btnComOpen->isEnabled();
        eepEnabled = form->btnEepReead->isEnabled();
        hourglass = QApplication::overrideCursor() != nullptr;
        status = form->StatusPanel1->text();
        closed = form->close();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form->edChrDelay, &escape);
    });
    form->btnWrLCD->click();

    EXPECT_FALSE(setupEnabled);
    EXPECT_FALSE(openEnabled);
    EXPECT_FALSE(eepEnabled);
    EXPECT_TRUE(hourglass);
    EXPECT_TRUE(status.startsWith("Sending ")) << status.toStdString();
    EXPECT_TRUE(status.endsWith(" of 2061")) << status.toStdString();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form->isVisible());

    ASSERT_EQ(dialogs.messages.size(), 1);
    const std::size_t arrived = controller.settle(50).size();
    EXPECT_LT(arrived, 2061u);
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              "Transfer stopped: " + std::to_string(arrived) + " of 2061 characters sent");
    EXPECT_TRUE(form->btnComSetup->isEnabled());
    EXPECT_TRUE(form->btnComOpen->isEnabled());
    EXPECT_TRUE(form->btnWrLCD->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form->StatusPanel1->text().isEmpty());
}

TEST_F(LinkTest, EscapeInADialogOpenedDuringTheTransferClosesOnlyTheDialog) {
    convert128x64();
    usePort(controller.path());
    form->btnComOpen->click();
    form->edChrDelay->setText("0");
    bool dialogClosed = false;
    QTimer::singleShot(0, form.get(), [&] {
        QDialog question(form.get());
        QTimer::singleShot(2000, &question, &QDialog::accept); // should Escape not reach it
        QTimer::singleShot(0, &question, [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&question, &escape);
        });
        dialogClosed = question.exec() == QDialog::Rejected;
    });
    form->btnEepSave->click();
    EXPECT_TRUE(dialogClosed);
    EXPECT_EQ(controller.waitFor(2061, 5000).size(), 2061u);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(LinkTest, XoffPastTheTimeOutEndsTheEepromWriteWithAnErrorAndNoLog) {
    convert128x64();
    usePort(controller.path());
    form->edWTO->setText("1");
    form->btnComOpen->click();
    QTimer::singleShot(0, form.get(), [&] { controller.sendXoff(); });
    form->btnEepSave->click();

    ASSERT_EQ(dialogs.errors.size(), 1);
    const std::size_t arrived = controller.settle(50).size();
    EXPECT_TRUE(dialogs.errors[0].contains(
        QString::fromStdString(std::to_string(arrived) + " of 2061 characters sent")))
        << dialogs.errors[0].toStdString() << " / arrived " << arrived;
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form->btnEepSave->isEnabled());
}

TEST_F(LinkTest, WorkDoneInTheWindowWhileSendingOutlastsTheTransfer) {
    convert128x64();
    const std::string sent = form->state().Conversion.convertedPath;
    usePort(controller.path());
    form->btnComOpen->click();
    QTimer::singleShot(0, form.get(), [&] {
        dm::ConversionState& state = form->state().Conversion;
        state.convertedPath = (dir_ / "other.bmp").string();
        state.convWidth = 8;
    });
    form->btnEepSave->click();
    ASSERT_EQ(log.pictures, std::vector<std::string>{sent});
    EXPECT_EQ(form->state().Conversion.convWidth, 8);

    // The first conversion may end while "EepToL&cd" sends.
    form->btnWrLCD->setEnabled(false);
    form->btnEepSave->setEnabled(false);
    form->edLcdX->setText("1");
    form->edLcdY->setText("1");
    QTimer::singleShot(0, form.get(), [&] {
        form->btnWrLCD->setEnabled(true);
        form->btnEepSave->setEnabled(true);
    });
    form->btnEepReead->click();
    EXPECT_TRUE(form->btnWrLCD->isEnabled());
    EXPECT_TRUE(form->btnEepSave->isEnabled());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
}

TEST_F(LinkTest, CharactersFromTheControllerLightTheReceiveLamp) {
    usePort(controller.path());
    form->btnComOpen->click();
    controller.send("?");
    for (int i = 0; i < 100 && !form->link().receiveLed()->isLit(); ++i) {
        QApplication::processEvents();
        controller.settle(5);
    }
    EXPECT_TRUE(form->link().receiveLed()->isLit());
    EXPECT_EQ(form->RxLed, form->link().receiveLed());
}

} // namespace
