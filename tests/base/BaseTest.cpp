/*
 * Pins the exact text forms that the base helpers accept and produce: integers, hex digits, sizes,
 * named choices, lines, trimmed text and Latin-1 conversion. The tests share no state. The longer
 * ones run a table of inputs and print the failing row's text, with values chosen at the edges,
 * such as the largest 32-bit integer and the one after it.
 */
#include "base/Choice.h"
#include "base/Error.h"
#include "base/Hex.h"
#include "base/IntText.h"
#include "base/SizeText.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <vector>

namespace dm {
namespace {

// Leading spaces, then a sign, then a hex prefix may precede the digits, so -$10 is -16. The
// lowest value needs care in any change: its magnitude, 2147483648, does not fit the result type.
TEST(StrToInt, AcceptsTheEditForms) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"64", 64},
        {"  64", 64},
        {"-1", -1},
        {"+7", 7},
        {"$1000", 4096},
        {"0x1000", 4096},
        {"0X1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"-$10", -16},
        {"007", 7},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$7FFFFFFF", std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strToInt(c.text), c.value) << c.text;
}

// Spaces are allowed in front only; a tab, a trailing space, a second sign or a sign after the
// prefix is refused. $FFFFFFFF is 4294967295, beyond the range, and must not wrap to -1.
TEST(StrToInt, RefusesEverythingElseNamingTheText) {
    for (const char* text : {"", " ", "64 ", "1e3", "-", "$", "0x", "12a", "2147483648",
                             "-2147483649", "$FFFFFFFF", "+-1", "\t5", "0x-1", "--1"}) {
        EXPECT_FALSE(tryStrToInt(text).has_value()) << '"' << text << '"';
        try {
            strToInt(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const Error& e) {
            // The text is quoted untouched, so "64 " keeps its trailing space inside the quotes.
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// The second argument is a least width: 300 gives 12C although two digits were asked for. A
// negative number shows its 32-bit two's complement.
TEST(IntToHex, PadsNeverCutsAndWritesNegativesInEightDigits) {
    EXPECT_EQ(intToHex(0, 2), "00");
    EXPECT_EQ(intToHex(15, 2), "0F");
    EXPECT_EQ(intToHex(300, 2), "12C");
    EXPECT_EQ(intToHex(1000, 4), "03E8");
    EXPECT_EQ(intToHex(0x1000, 4), "1000");
    EXPECT_EQ(intToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(intToHex(std::numeric_limits<std::int32_t>::min(), 4), "80000000");
    std::string out;
    appendHexByte(out, 0xAB);
    appendHexByte(out, 0x05);
    EXPECT_EQ(out, "AB05");
}

// The last character's code decides. The full stop is 0x2E, so 'r' and '5' (0x35) get one after
// them, while '!' (0x21) and ')' (0x29) do not. An empty text has no last character and stays
// empty.
TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(errorBoxText("Stream read error"), "Stream read error.");
    EXPECT_EQ(errorBoxText("Done."), "Done.");
    EXPECT_EQ(errorBoxText("Com Port not open!"), "Com Port not open!");
    EXPECT_EQ(errorBoxText("(x 1)"), "(x 1)");
    EXPECT_EQ(errorBoxText("size 5"), "size 5.");
    EXPECT_EQ(errorBoxText(""), "");
    // Compared as a signed char, 0xE9 would be negative and sort before the full stop, so this row
    // needs an unsigned comparison.
    EXPECT_EQ(errorBoxText("caf\xE9"), "caf\xE9.");
}

TEST(Text, TrimsControlsAndReadsBytesAtPositions) {
    EXPECT_EQ(trimControls(" \t ] \r\n"), "]");
    EXPECT_EQ(trimControls("   "), "");
    // The explicit length keeps the leading zero byte, which would otherwise end the literal at
    // once.
    EXPECT_EQ(trimControls(std::string_view("\0@\x1f", 3)), "@");
    // Positions count from 1; position 0 and those past the end give a zero byte.
    EXPECT_EQ(byteAt("AB", 1), 'A');
    EXPECT_EQ(byteAt("AB", 2), 'B');
    EXPECT_EQ(byteAt("AB", 0), '\0');
    EXPECT_EQ(byteAt("AB", 3), '\0');
}

// CR LF is one line end, a CR or LF alone is one each, and an end that closes the text starts no
// further line. In "a\n\r" the LF and CR are two ends, so an empty line follows the a.
TEST(Text, SplitsLinesAtEveryKindOfLineEnd) {
    using Lines = std::vector<std::string_view>;
    const struct {
        std::string_view text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\rb\n\r\n", {"a", "", "b", ""}},
        {"\n", {""}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

TEST(Text, ComparesIgnoringTheCaseOfLettersOnly) {
    EXPECT_TRUE(equalIgnoringCase("edExt", "EDEXT"));
    EXPECT_TRUE(equalIgnoringCase("", ""));
    EXPECT_FALSE(equalIgnoringCase("edExt", "edExt "));
    EXPECT_FALSE(equalIgnoringCase("@", "`")); // one apart like 'A' and 'a', but no letters
    EXPECT_FALSE(equalIgnoringCase("[", "{"));
    EXPECT_FALSE(equalIgnoringCase("\xC9", "\xE9")); // Latin-1 letters stay as they are
}

// An empty ending fits any text, while "png" is shorter than ".png" and cannot end with it.
TEST(Text, TellsACaseBlindEnding) {
    EXPECT_TRUE(endsWithIgnoringCase("logo.PNG", ".png"));
    EXPECT_TRUE(endsWithIgnoringCase(".bmp", ".BMP"));
    EXPECT_TRUE(endsWithIgnoringCase("anything", ""));
    EXPECT_FALSE(endsWithIgnoringCase("png", ".png"));
    EXPECT_FALSE(endsWithIgnoringCase("logo.png.bak", ".png"));
}

// The limit itself is allowed: 4096 passes and 4097 does not. Sides are plain decimal digits, so
// the spaces, signs and $ that strToInt takes are refused here, as is a number too long for 32
// bits.
TEST(SizeText, ReadsWidthByHeightWithinTheLargestSide) {
    const struct {
        std::string_view text;
        std::optional<SizeWxH> size;
    } cases[] = {
        {"128x64", SizeWxH{128, 64}},
        {"1X4096", SizeWxH{1, 4096}},
        {"4096x4096", SizeWxH{4096, 4096}},
        {"4097x64", std::nullopt},
        {"0x5", std::nullopt},
        {"-2x5", std::nullopt},
        {"128", std::nullopt},
        {"x64", std::nullopt},
        {"128x", std::nullopt},
        {"128x64x2", std::nullopt},
        {" 128x64", std::nullopt},
        {"+128x64", std::nullopt},
        {"$80x64", std::nullopt},
        {"99999999999x1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeFromText(c.text, 4096), c.size) << c.text;
    EXPECT_EQ(sizeText(128, 64), "128x64");
    EXPECT_EQ(sizeFromText(sizeText(33, 17), 4096), (SizeWxH{33, 17}));
}

// Key, word and caption differ in the dark entry, so a lookup that searched the wrong field would
// show.
TEST(Choice, FindsEachSpellingOfAValue) {
    enum class Shade { Light, Dark };
    constexpr Choice<Shade> shades[] = {
        {Shade::Light, "Light", "light", "Light grey"},
        {Shade::Dark, "DarkKey", "dark", "Dark grey"},
    };
    EXPECT_EQ(choiceByKey(shades, "darkkey"), Shade::Dark);
    EXPECT_EQ(choiceByKey(shades, "dark"), std::nullopt); // a word is no key
    EXPECT_EQ(choiceByWord(shades, "DARK"), Shade::Dark);
    EXPECT_EQ(choiceByWord(shades, "Dark grey"), std::nullopt);
    EXPECT_EQ(choiceOf(shades, Shade::Dark).caption, "Dark grey");
    EXPECT_EQ(choiceIndex(shades, Shade::Dark), 1);
    // A value outside the table gets the first entry, so choiceOf still has something to return;
    // isChoice tells the two cases apart.
    EXPECT_EQ(choiceOf(shades, static_cast<Shade>(7)).word, "light");
    EXPECT_FALSE(isChoice(shades, static_cast<Shade>(7)));
    EXPECT_EQ(choiceWords(shades), "light or dark");
}

TEST(Text, ConvertsBetweenLatin1AndUtf8) {
    EXPECT_EQ(latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8ToLatin1("caf\xC3\xA9"), "caf\xE9");
    // A character outside Latin-1 becomes one question mark, not one for each of its three bytes;
    // a sequence cut short gives one too.
    EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC"), "?");
    EXPECT_EQ(utf8ToLatin1("a\xC3"), "a?");
    // Each of the 256 byte values must survive the round trip, zero and the control codes
    // included.
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(utf8ToLatin1(latin1ToUtf8(one)), one);
    }
}

} // namespace
} // namespace dm
