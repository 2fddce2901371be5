/*
 * Checks the EEPROM log window: when it is visible, how it loads eeprom.log, and how a new entry
 * reaches both its text and the file. The first tests drive the main form directly. The later
 * fixture sets up a finished conversion and an open port on a pseudo-terminal, and its write()
 * helper runs one transfer, whose effect the tests then read from the memo, the file and the error
 * dialogs.
 */
#include "link/EepromLogBook.h"
#include "link/QtSerialPort.h"
#include "tests/support/Pty.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/conversion/ConversionController.h"
#include "ui/link/LinkController.h"
#include "ui/link/ViewLog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kTitle = QString::fromStdString(std::string(dm::kEepromLogTitle));

class ViewLogWindowTest : public WindowTest {};

TEST_F(ViewLogWindowTest, StartsHiddenAfterTheAboutBoxAndShowsOnViewLog) {
    ASSERT_NE(form->EepromLog, nullptr);
    EXPECT_EQ(form->EepromLog->LogDir, form->startDir());
    EXPECT_FALSE(form->EepromLog->isVisible());
    EXPECT_EQ(form->EepromLog->memLog->toPlainText(), kTitle);

    form->btnViewLog->click();
    EXPECT_TRUE(form->EepromLog->isVisible());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ViewLogWindowTest, FirstShowLoadsTheLogFile) {
    // The file has to exist before start(), because the first show loads it. Its text replaces the
    // title, CRLF becomes a plain newline and the last line end is dropped.
    writeFile(path("eeprom.log"), "earlier\r\nentry\r\n");
    start();
    EXPECT_EQ(form->EepromLog->memLog->toPlainText(), "earlier\nentry");
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ViewLogWindowTest, UnreadableLogShowsTheErrorAndTheWindowStillOpens) {
    // A folder with the log's name makes opening it as a file fail, whatever permissions the user
    // has.
    QDir(dir.path()).mkdir("eeprom.log");
    start();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("eeprom.log")) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->EepromLog->memLog->toPlainText(), kTitle);
}

// An EEPROM write of a 16 x 8 picture to address "1000" over a pseudo-terminal.
class EepromWriteLogTest : public ViewLogWindowTest {
protected:
    void SetUp() override {
        ViewLogWindowTest::SetUp();
        form->EepromLog->setClock([] { return dm::EntryMoment{"30/12/2026", "04:30:15", false}; });
        writeFile(path("pic.eep"), "00112233445566778899AABBCCDDEEFF\r\n");
        // Takes the place of a real conversion: 16 x 8 is 128 pixels, at one bit each 16 bytes,
        // the 32 hex digits in pic.eep.
        dm::ConversionState& state = form->conversion().state();
        state.convertedPath = path("pic.bmp");
        state.hexStreamPath = path("pic.eep");
        state.convWidth = 16;
        state.convHeight = 8;
        state.pixelCount = 128;
        form->btnEepSave->setEnabled(true);
        dm::LineSettings settings = form->link().port().lineSettings();
        settings.port = controller.path();
        form->link().port().applyLineSettings(settings);
        form->btnComOpen->click();
        form->edEepAddr->setText("1000");
    }
    void write() {
        form->btnEepSave->click();
        // A failed ASSERT leaves only write(), so the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(
            dm::test::processEventsUntil([&] { return !form->link().transferRunning(); }, 5000));
        // Decimal 1000 is sent as hex 03E8 and the count of 16 bytes as 0010, with the data digits
        // after them.
        const std::string message = "@24003E80010]00112233445566778899AABBCCDDEEFF";
        ASSERT_EQ(controller.waitFor(message.size(), 5000), message);
    }
    std::string entry() const {
        return "File: " + path("pic.bmp") + " Res:16x8 Bytes: 16 Addr: 03E8 to 000F";
    }

    dm::test::Controller controller;
};

TEST_F(EepromWriteLogTest, EntryIsAddedWhileTheLogIsHiddenAndSaved) {
    write();
    EXPECT_FALSE(form->EepromLog->isVisible());
    EXPECT_EQ(form->EepromLog->memLog->toPlainText().toStdString(),
              kTitle.toStdString() + "\n30/12/2026 04:30:15\n" + entry());
    // The file ends its last line with CRLF too, while the memo has newlines only between lines.
    EXPECT_EQ(readFile(path("eeprom.log")),
              kTitle.toStdString() + "\r\n30/12/2026 04:30:15\r\n" + entry() + "\r\n");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
}

TEST_F(EepromWriteLogTest, UnwritableLogShowsTheErrorAndKeepsTheEntry) {
    QDir(dir.path()).mkdir("eeprom.log");
    write();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("eeprom.log")) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(form->EepromLog->memLog->toPlainText().endsWith(QString::fromStdString(entry())));
}

} // namespace
