/*
 * Tests the log window: its text memo, the eeprom.log file behind it and the entries added after
 * an EEPROM write. Each test works in a scratch directory made current beforehand, with a fixed
 * clock and scripted answers to questions. Text goes from the file into the memo and back again,
 * changing line ends and encoding on the way. Failed saves are provoked by putting a directory
 * where the file should be.
 */
#include "ui/link/ViewLog.h"
#include "tests/support/ui/TestApplication.h"

#include "base/Error.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ui/FakeDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fs = std::filesystem;

namespace {

const QString kTitle = QString::fromStdString(std::string(dm::kEepromLogTitle));

// Records the caption of every Yes/No question too.
class LogDialogs : public FakeDialogs {
public:
    QStringList titles;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override {
        // The caption is noted before the base class records the question and gives the prepared
        // answer.
        titles << title;
        return FakeDialogs::askYesNo(parent, title, text);
    }
};

dm::ConversionState picture256x128() {
    dm::ConversionState state;
    // The path holds an é as two UTF-8 bytes, so entries can show how it is written to the memo
    // and to the file.
    state.convertedPath = "/pics/caf\xC3\xA9.bmp";
    state.convWidth = 256;
    state.convHeight = 128;
    // 32768 pixels at eight to a byte make the 4096 bytes named in the log entry.
    state.pixelCount = 256 * 128;
    return state;
}

class ViewLogTest : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        startTestApplication();
        previous_ = fs::current_path();
        // The log takes its directory from the current one, so this has to happen before
        // makeLog().
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The window goes first, then the old directory is restored, so that the scratch directory
        // is no longer current when the base class finishes.
        log_.reset();
        fs::current_path(previous_);
        ScratchDirTest::TearDown();
    }
    TEepromLog& makeLog() {
        log_ = std::make_unique<TEepromLog>(dialogs_);
        // A fixed moment lets tests compare whole entries. The reference returned stays valid
        // until the next makeLog() or TearDown().
        log_->setClock([] { return dm::EntryMoment{"30/12/2026", "04:30:15", false}; });
        return *log_;
    }
    fs::path logPath() const { return dir_ / "eeprom.log"; }

    // Declared before log_ and so destroyed after it, as the log asks its questions through this
    // object.
    LogDialogs dialogs_;
    std::unique_ptr<TEepromLog> log_;
    fs::path previous_;
};

TEST_F(ViewLogTest, StartsHiddenWithTheTitleLine) {
    TEepromLog& log = makeLog();
    EXPECT_FALSE(log.isVisible());
    EXPECT_FALSE(log.isModal());
    EXPECT_EQ(log.windowTitle(), "EepromLog");
    EXPECT_EQ(log.LogDir, directory());
    EXPECT_EQ(log.Label1->text(), "EEProm Transaction Log");
    EXPECT_EQ(log.memLog->toPlainText(), kTitle);
    EXPECT_EQ(kTitle.size(), 45);
    EXPECT_TRUE(log.cbMemSaveExit->isChecked());
    EXPECT_EQ(log.btnLogClear->geometry(), QRect(256, 408, 75, 17));

    // A missing file is no error: the title line stays, and loading does not create the file.
    log.loadLog();
    EXPECT_EQ(log.memLog->toPlainText(), kTitle);
    EXPECT_FALSE(fs::exists(logPath()));
}

TEST_F(ViewLogTest, LoadReplacesTheTitleLineAndSavesItBackUnchanged) {
    const std::string text = "old log\r\nnote \xB0\xA0\r\n\r\nlast\r\n";
    writeFile(logPath(), text);
    TEepromLog& log = makeLog();
    log.loadLog();
    // The file has one byte per character, so B0 becomes the degree sign. Qt's toPlainText() gives
    // the no-break space A0 as a plain space, and the last line end adds no empty line.
    EXPECT_EQ(log.memLog->toPlainText(), QString::fromUtf8("old log\nnote \xC2\xB0 \n\nlast"));
    log.btnLogExit->click();
    // The A0 byte survives, so saving cannot rely on the plain text compared above.
    EXPECT_EQ(fileText(logPath()), text);
}

TEST_F(ViewLogTest, UnreadableFileKeepsTheTitleLine) {
    // A directory of that name makes opening fail whatever rights the test runs with.
    fs::create_directory(logPath());
    TEepromLog& log = makeLog();
    EXPECT_THROW(log.loadLog(), dm::Error);
    EXPECT_EQ(log.memLog->toPlainText(), kTitle);
}

TEST_F(ViewLogTest, ClearAsksAndLeavesTheFileAlone) {
    writeFile(logPath(), "old log\r\n");
    TEepromLog& log = makeLog();
    log.loadLog();

    // The first click is answered No and the second Yes, so only the second clears the memo.
    dialogs_.yesNo = {false, true};
    log.btnLogClear->click();
    EXPECT_EQ(log.memLog->toPlainText(), "old log");
    log.btnLogClear->click();
    EXPECT_EQ(log.memLog->toPlainText(), kTitle);

    EXPECT_EQ(dialogs_.asked, QStringList({"Delete the log?", "Delete the log?"}));
    EXPECT_EQ(dialogs_.titles, QStringList({"Delete Log", "Delete Log"}));
    EXPECT_EQ(fileText(logPath()), "old log\r\n");
}

TEST_F(ViewLogTest, ExitSavesOnlyWhenTicked) {
    TEepromLog& log = makeLog();
    log.showLog();
    log.memLog->appendPlainText("typed");
    log.cbMemSaveExit->setChecked(false);
    log.btnLogExit->click();
    EXPECT_FALSE(log.isVisible());
    EXPECT_FALSE(fs::exists(logPath()));

    // Leaving without a save only hides the window; the typed line is still there for this second
    // exit to write.
    log.showLog();
    log.cbMemSaveExit->setChecked(true);
    log.btnLogExit->click();
    EXPECT_FALSE(log.isVisible());
    EXPECT_EQ(fileText(logPath()), kTitle.toStdString() + "\r\ntyped\r\n");
}

TEST_F(ViewLogTest, ExitThatCannotSaveShowsTheErrorAndStaysOpen) {
    fs::create_directory(logPath());
    TEepromLog& log = makeLog();
    log.showLog();
    log.btnLogExit->click();
    EXPECT_TRUE(log.isVisible());
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(QString::fromStdString(logPath().string())))
        << dialogs_.errors[0].toStdString();
}

TEST_F(ViewLogTest, EntryIsAppendedWhileHiddenAndSaved) {
    TEepromLog& log = makeLog();
    dm::FrameInputs inputs;
    // The address is typed in decimal: 1000 appears as 03E8. The end 0FFF is 4095, the byte count
    // less one.
    inputs.eepAddr = "1000";
    const auto state = picture256x128();
    log.appendEntry(state, dm::buildEepromWriteFrame(inputs, state));

    EXPECT_FALSE(log.isVisible());
    const QString entry =
        QString::fromUtf8("File: /pics/caf\xC3\xA9.bmp Res:256x128 Bytes: 4096 Addr: 03E8 to 0FFF");
    EXPECT_EQ(log.memLog->toPlainText(), kTitle + "\n30/12/2026 04:30:15\n" + entry);
    // In the file the é is the single byte E9 and lines end in CR LF, unlike in the memo.
    EXPECT_EQ(fileText(logPath()),
              kTitle.toStdString() +
                  "\r\n30/12/2026 04:30:15\r\n"
                  "File: /pics/caf\xE9.bmp Res:256x128 Bytes: 4096 Addr: 03E8 to 0FFF\r\n");
}

TEST_F(ViewLogTest, EntryIntoAnEmptiedMemoHasNoBlankFirstLine) {
    TEepromLog& log = makeLog();
    log.memLog->clear();
    const auto state = picture256x128();
    log.appendEntry(state, dm::buildEepromWriteFrame({}, state));
    // Date, space and time take 19 characters and CR LF two more, so these 21 show that no line
    // end comes first.
    EXPECT_EQ(fileText(logPath()).substr(0, 21), "30/12/2026 04:30:15\r\n");
}

TEST_F(ViewLogTest, EntryThatCannotBeSavedStaysInTheMemo) {
    fs::create_directory(logPath());
    TEepromLog& log = makeLog();
    const auto state = picture256x128();
    EXPECT_THROW(log.appendEntry(state, dm::buildEepromWriteFrame({}, state)), dm::Error);
    // Two line breaks mean three lines: the title, the moment and the file line, all kept although
    // the save failed.
    EXPECT_EQ(log.memLog->toPlainText().count(QLatin1Char('\n')), 2);
}

TEST_F(ViewLogTest, MomentUsesTheLocaleWithoutTimeZone) {
    const QLocale c = QLocale::c();
    const QDate date(2026, 12, 31);
    const auto afternoon = entryMoment(QDateTime(date, QTime(13, 5, 9)), c);
    EXPECT_EQ(afternoon.shortDate, c.toString(date, QLocale::ShortFormat).toStdString());
    EXPECT_EQ(afternoon.longTime, "13:05:09");
    EXPECT_FALSE(afternoon.midnight);
    EXPECT_TRUE(entryMoment(QDateTime(date, QTime(0, 0)), c).midnight);
    // One millisecond past is no longer midnight, so the whole time counts and not just the
    // seconds shown.
    EXPECT_FALSE(entryMoment(QDateTime(date, QTime(0, 0, 0, 1)), c).midnight);
}

} // namespace
