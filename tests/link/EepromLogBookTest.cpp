/*
 * Checks the EEPROM write log from the text of one entry up to the file on disk. The first tests
 * call the formatting and parsing functions on plain values. The fixture tests join a log book to
 * an in-memory list of lines and to a file in a scratch directory, then compare both sides after
 * each step. The list is UTF-8 and the file Latin-1 with CR LF ends. An entry goes into the list
 * first and is then written out, and a log that failed to load may only be added to, never
 * rewritten from the list.
 */
#include "link/EepromLogBook.h"

#include "base/Error.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kTitle(dm::kEepromLogTitle);

class MemoLines : public dm::LogLines {
public:
    std::vector<std::string> lines() const override { return lines_; }
    void setLines(const std::vector<std::string>& lines) override { lines_ = lines; }
    void appendLine(const std::string& line) override { lines_.push_back(line); }

    // Starts with the title alone, which is also what the tests expect after a clear or after
    // loading a missing file. It is public so that a test can push a line as if the user had typed
    // it.
    std::vector<std::string> lines_{kTitle};
};

dm::ConversionState picture(const char* path, std::int32_t width, std::int32_t height) {
    dm::ConversionState state;
    state.convertedPath = path;
    state.convWidth = width;
    state.convHeight = height;
    // Set apart from the two sizes because the byte count comes from here: 128 x 64 = 8192 pixels,
    // divided by 8 gives the 1024 bytes in the log line.
    state.pixelCount = width * height;
    return state;
}

// Only the address differs from the default inputs. It is text, read as decimal unless a prefix
// such as $ marks it as hexadecimal.
dm::EepromWriteFrame frameFor(const dm::ConversionState& state, const char* address = "0000") {
    dm::FrameInputs inputs;
    inputs.eepAddr = address;
    return dm::buildEepromWriteFrame(inputs, state);
}

const dm::EntryMoment kMoment{"30/12/2026", "04:30:15", false};

TEST(EepromLogTest, EntryLines) {
    struct Case {
        dm::ConversionState state;
        const char* address;
        std::string line;
    };
    // The address "1000" is decimal, so it is logged as 03E8. The end figure is the byte count
    // less one: 4096 - 1 = 0FFF. With no bytes that is -1, printed as the 32-bit value FFFFFFFF.
    const Case cases[] = {
        {picture("C:\\pics\\logo.bmp", 128, 64), "0000",
         "File: C:\\pics\\logo.bmp Res:128x64 Bytes: 1024 Addr: 0000 to 03FF"},
        {picture("/home/me/big.bmp", 256, 128), "1000",
         "File: /home/me/big.bmp Res:256x128 Bytes: 4096 Addr: 03E8 to 0FFF"},
        {picture("", 0, 0), "$1F", "File:  Res:0x0 Bytes: 0 Addr: 001F to FFFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm::eepromLogEntryLine(c.state, frameFor(c.state, c.address)), c.line);
}

TEST(EepromLogTest, DateTimeLineLeavesOutTheTimeAtMidnight) {
    EXPECT_EQ(dm::eepromLogDateTimeLine(kMoment), "30/12/2026 04:30:15");
    // Here the date stands alone, without a blank after it.
    EXPECT_EQ(dm::eepromLogDateTimeLine({"31/12/2026", "00:00:00", true}), "31/12/2026");
}

TEST(EepromLogTest, FileTextIsCrLfLatin1) {
    // The last text holds a two-byte UTF-8 character, which must become the single byte E9 in the
    // file and come back as the same two bytes.
    const std::vector<std::string> lines{kTitle, "", "caf\xC3\xA9"};
    const std::string text = dm::eepromLogFileText(lines);
    EXPECT_EQ(text, kTitle + "\r\n\r\ncaf\xE9\r\n");
    EXPECT_EQ(dm::eepromLogLines(text), lines);
    // No lines give an empty text, not a lone line end.
    EXPECT_EQ(dm::eepromLogFileText({}), "");
}

TEST(EepromLogTest, ReadsAnyLineEnd) {
    // LF, CR and CR LF each end one line. CR LF counts once, so the doubled pair after c yields
    // one empty line, and d needs no end of its own.
    EXPECT_EQ(dm::eepromLogLines("a\nb\rc\r\n\r\nd"),
              (std::vector<std::string>{"a", "b", "c", "", "d"}));
    EXPECT_TRUE(dm::eepromLogLines("").empty());
}

class EepromLogBookTest : public ScratchDirTest {
protected:
    fs::path logPath() const { return dir_ / "eeprom.log"; }
    // This helper and the next hide the base class functions of the same name, so the calls to
    // those must be qualified.
    std::string fileText() const { return ScratchDirTest::fileText(logPath()); }
    void writeFile(const std::string& text) const { ScratchDirTest::writeFile(logPath(), text); }

    MemoLines memo_;
};

TEST_F(EepromLogBookTest, FirstWriteWithoutFileCreatesThreeLines) {
    dm::EepromLogBook book(memo_, directory());
    EXPECT_EQ(book.filePath(), (dir_ / "eeprom.log").string());
    // A missing file is no error: loading leaves the title in place.
    book.load();
    EXPECT_EQ(memo_.lines_, std::vector<std::string>{kTitle});

    const auto state = picture("/p/logo.bmp", 128, 64);
    // Appending also saves, so the file exists after this call without a separate save.
    book.appendEntry(kMoment, state, frameFor(state));
    EXPECT_EQ(fileText(), kTitle +
                              "\r\n30/12/2026 04:30:15\r\n"
                              "File: /p/logo.bmp Res:128x64 Bytes: 1024 Addr: 0000 to 03FF\r\n");
}

TEST_F(EepromLogBookTest, LoadReplacesTheLinesAndKeepsUserText) {
    // The byte B0 is a Latin-1 character above ASCII. It must turn into C2 B0 in the list and back
    // into B0 when the file is rewritten below.
    writeFile(kTitle + "\r\nold entry\r\nnote typed by hand\xB0\r\n");
    dm::EepromLogBook book(memo_, directory());
    book.load();
    EXPECT_EQ(memo_.lines_,
              (std::vector<std::string>{kTitle, "old entry", "note typed by hand\xC2\xB0"}));
    // After a good load the whole list is written, so a line added by hand reaches the file
    // together with the next entry and ahead of it.
    memo_.lines_.push_back("unsaved edit");
    const auto state = picture("/p/a.bmp", 8, 8);
    book.appendEntry(kMoment, state, frameFor(state));
    EXPECT_EQ(fileText(), kTitle + "\r\nold entry\r\nnote typed by hand\xB0\r\nunsaved edit\r\n"
                                   "30/12/2026 04:30:15\r\n"
                                   "File: /p/a.bmp Res:8x8 Bytes: 8 Addr: 0000 to 0007\r\n");
}

TEST_F(EepromLogBookTest, ClearTouchesTheFileOnlyAtTheNextSave) {
    const std::string old = kTitle + "\r\nold entry\r\n";
    writeFile(old);
    dm::EepromLogBook book(memo_, directory());
    book.load();
    book.clear();
    EXPECT_EQ(memo_.lines_, std::vector<std::string>{kTitle});
    // Clearing resets only the list. The old text stays on disk until the append below rewrites
    // the file from the shortened list.
    EXPECT_EQ(fileText(), old);

    const auto state = picture("/p/b.bmp", 16, 8);
    book.appendEntry(kMoment, state, frameFor(state));
    EXPECT_EQ(fileText(), kTitle + "\r\n30/12/2026 04:30:15\r\n"
                                   "File: /p/b.bmp Res:16x8 Bytes: 16 Addr: 0000 to 000F\r\n");
}

TEST_F(EepromLogBookTest, UnreadableFileLeavesTheLines) {
    // A directory under the log's name makes reading fail for any user, root included, so no
    // permission bits are needed here.
    fs::create_directory(logPath());
    dm::EepromLogBook book(memo_, directory());
    EXPECT_THROW(book.load(), dm::Error);
    EXPECT_EQ(memo_.lines_, std::vector<std::string>{kTitle});
}

TEST_F(EepromLogBookTest, ALogThatCouldNotBeLoadedIsAddedToAndNeverReplaced) {
    // Permission bits do not bind root, so the body has to run without those rights for the read
    // to fail.
    dm::test::runUnprivileged(dir_, [&] {
        const std::string history = kTitle + "\r\n29/12/2026 10:00:00\r\nFile: /p/old.bmp\r\n";
        writeFile(history);
        fs::permissions(logPath(), fs::perms::owner_write); // mode 0200
        dm::EepromLogBook book(memo_, directory());
        EXPECT_THROW(book.load(), dm::Error);

        const auto state = picture("/p/b.bmp", 16, 8);
        // The history could not be read, so the list lacks it. The entry is therefore added to the
        // end of the file, while the list grows from the title to three lines.
        book.appendEntry(kMoment, state, frameFor(state));
        EXPECT_EQ(memo_.lines_.size(), 3U);
        // This line exists only in the list. Saving it would mean replacing the file and losing
        // the history, so the save must throw and name the path.
        memo_.lines_.push_back("typed in the log window");
        try {
            book.save();
            ADD_FAILURE() << "the log was replaced";
        } catch (const dm::Error& e) {
            EXPECT_NE(std::string(e.what()).find(logPath().string()), std::string::npos)
                << e.what();
        }
        // The refused save must not block later entries. This one again adds just its own two
        // lines, and the typed line stays out of the file.
        book.appendEntry(kMoment, state, frameFor(state));

        // Reading is allowed again only so that the test itself can look at the result.
        fs::permissions(logPath(), fs::perms::owner_read | fs::perms::owner_write);
        const std::string entry =
            "30/12/2026 04:30:15\r\nFile: /p/b.bmp Res:16x8 Bytes: 16 Addr: 0000 to 000F\r\n";
        EXPECT_EQ(fileText(), history + entry + entry);
    });
}

TEST_F(EepromLogBookTest, ALogOver256MbIsRefusedUnreadAndNeverReplaced) {
    // The shift is done in the wide type because 36 places would overflow an int. Cut to 32 bits
    // the size would be 1, so a check on a narrowed value would let this file through.
    const std::uintmax_t size = (std::uintmax_t{1} << 36) + 1; // sparse: no room taken
    // resize_file needs an existing file.
    writeFile("");
    fs::resize_file(logPath(), size);
    dm::EepromLogBook book(memo_, directory());
    try {
        book.load();
        ADD_FAILURE() << "a log of 64 GB was read";
    } catch (const dm::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot read file \"" + logPath().string() + "\". It is larger than 256 MB");
    }
    // The failed load also bars saving, since the list holds none of the log's content.
    EXPECT_THROW(book.save(), dm::Error);
    EXPECT_EQ(fs::file_size(logPath()), size);
}

TEST_F(EepromLogBookTest, FailedSaveKeepsTheNewLines) {
    fs::create_directory(logPath());
    dm::EepromLogBook book(memo_, directory());
    const auto state = picture("/p/c.bmp", 8, 8);
    try {
        // The book has not been loaded here. The lines enter the list before the file is written,
        // so the failure leaves title, moment and figures in place.
        book.appendEntry(kMoment, state, frameFor(state));
        FAIL() << "no error";
    } catch (const dm::Error& e) {
        EXPECT_NE(std::string(e.what()).find(logPath().string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(memo_.lines_.size(), 3U);
    EXPECT_EQ(memo_.lines_.back(), "File: /p/c.bmp Res:8x8 Bytes: 8 Addr: 0000 to 0007");
}

TEST_F(EepromLogBookTest, InAReadOnlyDirectoryOnlyAWritableLogIsSaved) {
    dm::test::runUnprivileged(dir_, [&] {
        const std::string old = kTitle + "\r\n";
        writeFile(old);
        // Without write permission on the directory no file can be created or renamed in it, so
        // the save has to write into the existing log.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        dm::EepromLogBook book(memo_, directory());
        book.load();
        memo_.lines_.push_back("new");
        book.save();
        EXPECT_EQ(fileText(), old + "new\r\n");

        // Now the log itself is read-only as well. The save must fail and leave the earlier
        // content whole.
        fs::permissions(logPath(), fs::perms::owner_read);
        memo_.lines_.push_back("newer");
        EXPECT_THROW(book.save(), dm::Error);
        EXPECT_EQ(fileText(), old + "new\r\n");
    });
}

} // namespace
