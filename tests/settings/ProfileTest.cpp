/*
 * Pins down the text format of a profile, first in memory and then on disk. The in-memory tests
 * parse or build a text, look values up and compare the whole text after a write, since layout and
 * hand-made lines count as much as values. The file tests use an object that holds a path: a write
 * takes in what the file contains at that moment, changes it and stores it. Tests of refused
 * writes also look at what is left on disk.
 */
#include "settings/Profile.h"

#include "base/Error.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::string expected;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a case would
// show as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReadTest, ReadsValue) {
    const auto& c = GetParam();
    EXPECT_EQ(dm::ProfileText::parse(c.text).readString(c.section, c.key), c.expected);
}

// Blanks around a value go first, then one matching pair of quotes, so ""x"" gives "x" and a lone
// quote stays. A missing entry reads as empty, just like k="", so readString alone cannot tell the
// two apart. The case names become test names and have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileReadTest,
    testing::Values(
        ReadCase{"Plain", "[Setup]\r\nedExt=bas\r\n", "Setup", "edExt", "bas"},
        ReadCase{"NamesIgnoreCase", "[sETUP]\r\nEDEXT=bas\r\n", "Setup", "edExt", "bas"},
        ReadCase{"FirstOfTwoCounts", "[Setup]\nedExt=one\nedExt=two\n", "Setup", "edExt", "one"},
        ReadCase{"BlanksTrimmed", "[Setup]\r\n  edExt \t=  a b \t\r\n", "Setup", "edExt", "a b"},
        ReadCase{"DoubleQuotesRemoved", "[Setup]\r\nedNumSep= \" \" \r\n", "Setup", "edNumSep",
                 " "},
        ReadCase{"SingleQuotesRemoved", "[Setup]\r\nk=' x '\r\n", "Setup", "k", " x "},
        ReadCase{"OnlyOnePairRemoved", "[Setup]\r\nk=\"\"x\"\"\r\n", "Setup", "k", "\"x\""},
        ReadCase{"UnmatchedQuotesKept", "[Setup]\r\nk=\"x'\r\n", "Setup", "k", "\"x'"},
        ReadCase{"LoneQuoteKept", "[Setup]\r\nk=\"\r\n", "Setup", "k", "\""},
        ReadCase{"EmptyQuotes", "[Setup]\r\nk=\"\"\r\n", "Setup", "k", ""},
        ReadCase{"FirstEqualsSplits", "[Setup]\r\nk=a=b\r\n", "Setup", "k", "a=b"},
        ReadCase{"OtherSectionIgnored", "[Other]\r\nk=1\r\n[Setup]\r\nk=2\r\n", "Setup", "k", "2"},
        ReadCase{"MissingKey", "[Setup]\r\nother=1\r\n", "Setup", "k", ""},
        ReadCase{"MissingSection", "[Other]\r\nk=1\r\n", "Setup", "k", ""},
        ReadCase{"EntryBeforeAnySection", "k=1\r\n[Setup]\r\n", "Setup", "k", ""},
        ReadCase{"CommentIsNoEntry", "[Setup]\r\n;k=1\r\nk=2\r\n", "Setup", "k", "2"},
        ReadCase{"LoneCrEndsLine", "[Setup]\rk=1\r", "Setup", "k", "1"},
        ReadCase{"NoFinalLineBreak", "[Setup]\r\nk=1", "Setup", "k", "1"},
        ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[Setup]\r\nk=1\r\n", "Setup", "k", "1"},
        ReadCase{"ByteOrderMarkOnlyAtTheStart", "[Setup]\r\n\xEF\xBB\xBFk=1\r\n", "Setup", "k",
                 ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ProfileTest, ValuesAreCutAt2047Characters) {
    const std::string longValue(3000, 'v');
    // The limit applies after the quotes are gone: cutting the 3002 quoted characters first would
    // leave an unmatched opening quote and only 2046 letters.
    const auto profile = dm::ProfileText::parse("[Setup]\r\nk=\"" + longValue + "\"\r\n");
    EXPECT_EQ(profile.readString("Setup", "k"), std::string(2047, 'v'));
}

TEST(ProfileTest, WritesNewFileLayout) {
    dm::ProfileText profile;
    // The value is stored as given, so the caller supplies the quotes that save the trailing blank
    // from being trimmed on reading.
    profile.writeString("Setup", "edLineHdr", "\"Data: \"");
    profile.writeString("Setup", "edExt", "bas");
    EXPECT_EQ(profile.text(), "[Setup]\r\nedLineHdr=\"Data: \"\r\nedExt=bas\r\n");
}

TEST(ProfileTest, ReplacesInPlaceAndAddsAtEndOfSection) {
    auto profile = dm::ProfileText::parse("; my settings\n"
                                          "[setup]\n"
                                          "EDEXT=old\n"
                                          "junk line\n"
                                          "edFrmt=$\n"
                                          "\n"
                                          "[Other]\n"
                                          "edExt=keep\n");
    // The key is matched without regard to case but written in the caller's spelling, so EDEXT=old
    // becomes edExt=asm on the same line, while the [setup] header stays as it was.
    profile.writeString("Setup", "edExt", "asm");
    // A new entry goes after the last one of its section, before the blank line that sets off
    // [Other].
    profile.writeString("Setup", "edNumSep", "\",\"");
    profile.writeString("Fresh", "k", "v");
    // Lines that came in with a bare LF leave with CR LF, even those no write touched.
    EXPECT_EQ(profile.text(), "; my settings\r\n"
                              "[setup]\r\n"
                              "edExt=asm\r\n"
                              "junk line\r\n"
                              "edFrmt=$\r\n"
                              "edNumSep=\",\"\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "edExt=keep\r\n"
                              "[Fresh]\r\n"
                              "k=v\r\n");
    EXPECT_TRUE(profile.hasSection("FRESH"));
}

TEST(ProfileTest, RefusesLineBreakInValue) {
    dm::ProfileText profile;
    EXPECT_THROW(profile.writeString("Setup", "k", "a\r\n[Evil]"), dm::Error);
    // The refusal comes before any change: not even the [Setup] header is left behind.
    EXPECT_EQ(profile.text(), "");
}

class ProfileFileTest : public ScratchDirTest {};

TEST_F(ProfileFileTest, CreatesFileAndKeepsHandEdits) {
    dm::ProfileFile file((dir_ / "a.ini").string());
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.read().text(), "");
    file.writeString("Setup", "k", "1");
    ASSERT_TRUE(file.exists());
    {
        std::ofstream out(dir_ / "a.ini", std::ios::binary | std::ios::app);
        out << "added=by hand\r\n";
    }
    // This write has to start from the file as it is now; text kept from the first write would
    // lose the appended line.
    file.writeString("Setup", "k", "2");
    EXPECT_EQ(fileText(dir_ / "a.ini"), "[Setup]\r\nk=2\r\nadded=by hand\r\n");
}

TEST_F(ProfileFileTest, AByteOrderMarkIsKeptWhenTheFileIsWrittenBack) {
    const fs::path path = dir_ / "a.ini";
    writeFile(path, "\xEF\xBB\xBF[Setup]\r\nedExt=bas\r\n");
    dm::ProfileFile file(path.string());
    EXPECT_EQ(file.read().readString("Setup", "edExt"), "bas");
    file.writeString("Setup", "edExt", "inc");
    EXPECT_EQ(fileText(path), "\xEF\xBB\xBF[Setup]\r\nedExt=inc\r\n");
}

TEST_F(ProfileFileTest, EntriesWrittenInOnePassGiveTheBytesOfOneByOne) {
    // The keys a and A are the same entry, so the value 1 has to give way to 3 within a single
    // pass as well.
    const dm::ProfileEntry entries[] = {{"a", "1"}, {"b", "\"two\""}, {"A", "3"}, {"c", ""}};
    // The second start has no final line break, so its last line must be ended before a new
    // section can follow.
    for (const char* start : {"", "[Other]\r\nx=1", "[Setup]\r\nb=old\r\n\r\n[Next]\r\na=9\r\n",
                              "\xEF\xBB\xBF; notes\n[setup]\nc=x\nc=y\n"}) {
        writeFile(dir_ / "one.ini", start);
        writeFile(dir_ / "each.ini", start);
        dm::ProfileFile one((dir_ / "one.ini").string());
        dm::ProfileFile each((dir_ / "each.ini").string());
        one.writeStrings("Setup", entries);
        for (const auto& entry : entries)
            each.writeString("Setup", entry.key, entry.value);
        EXPECT_EQ(fileText(dir_ / "one.ini"), fileText(dir_ / "each.ini"))
            << testing::PrintToString(std::string(start));
    }
}

TEST_F(ProfileFileTest, NothingIsWrittenWhenOneOfTheEntriesIsRefused) {
    const fs::path path = dir_ / "a.ini";
    writeFile(path, "[Setup]\r\na=0\r\n");
    // The bad entry comes last: storing entry by entry would already have put a=1 and b=2 into the
    // file.
    const dm::ProfileEntry entries[] = {{"a", "1"}, {"b", "2"}, {"c", "3\r\n[Evil]"}};
    dm::ProfileFile file(path.string());
    EXPECT_THROW(file.writeStrings("Setup", entries), dm::Error);
    EXPECT_EQ(fileText(path), "[Setup]\r\na=0\r\n");
}

TEST_F(ProfileFileTest, PathThatIsNoFileIsAnErrorNamingIt) {
    const fs::path path = dir_ / "a.ini";
    fs::create_directory(path);
    dm::ProfileFile file(path.string());
    EXPECT_FALSE(file.exists());
    try {
        file.writeString("Setup", "k", "2");
        FAIL() << "no error";
    } catch (const dm::Error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ProfileFileTest, ReadOnlyFileOrDirectoryIsAnError) {
    dm::test::runUnprivileged(dir_, [&] {
        const fs::path path = dir_ / "a.ini";
        writeFile(path, "[Setup]\r\nk=1\r\n");
        // The file stays readable so that its text can be compared afterwards. The directory is
        // still writable here and would allow a replacement by renaming, so the error has to come
        // from the file's own permission.
        fs::permissions(path, fs::perms::owner_read);
        dm::ProfileFile file(path.string());
        EXPECT_THROW(file.writeString("Setup", "k", "2"), dm::Error);
        EXPECT_EQ(fileText(path), "[Setup]\r\nk=1\r\n");

        // Without write permission no new file can be made; the execute bit stays so that paths
        // inside can still be looked up.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        dm::ProfileFile missing((dir_ / "b.ini").string());
        EXPECT_THROW(missing.writeString("Setup", "k", "1"), dm::Error);
    });
}

} // namespace
