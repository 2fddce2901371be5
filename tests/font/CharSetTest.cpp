/*
 * Checks character sets in both directions: parsed from a written list of codes and ranges,
 * gathered from UTF-8 text, and written back as a list. Whatever the source, a set comes out
 * sorted with each code once, which lets the tests compare whole sets and read the highest code
 * from the end. Bad input has to throw an Error whose message points at the faulty item or byte.
 */
#include "font/CharSet.h"

#include "base/Error.h"

#include <gtest/gtest.h>

namespace dm::font {
namespace {

TEST(CharSet, ReadsRangesAndCodesInEverySpelling) {
    struct Case {
        const char* text;
        CharSet expected;
    };
    // Decimal, 0x and U+ spellings mix freely, blanks around a comma are ignored, and a range may
    // start and end at the same code.
    const Case cases[] = {
        {"65", {65}},
        {"0x41-0x43", {65, 66, 67}},
        {"U+20AC", {0x20AC}},
        {"u+20ac, 65 ,66", {65, 66, 0x20AC}},
        {"U+0041-U+0042,0x41", {65, 66}}, // sorted, each once
        {"67-67", {67}},
        {"0x10FFFF", {0x10FFFF}},
        {"0", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCharSet(c.text), c.expected) << c.text;
    // 32 to 126 inclusive is 95 codes and 0xA0 to 0xFF is 96; the euro sign adds one more.
    EXPECT_EQ(parseCharSet(kDefaultChars).size(), 95u);
    const CharSet latin = parseCharSet("32-126,0xA0-0xFF,U+20AC");
    EXPECT_EQ(latin.size(), 95u + 96u + 1u);
    EXPECT_EQ(latin.back(), 0x20AC);
}

TEST(CharSet, RefusesMalformedItemsNamingThem) {
    struct Case {
        const char* text;
        const char* words;
    };
    // The twenty-digit number does not fit 64 bits and must still be reported as too high, not
    // wrap round to a valid code. A trailing comma counts as an empty item, while blank text as a
    // whole is an empty set.
    const Case cases[] = {
        {"126-32", "\"126-32\" is reversed"},
        {"32-x", "\"x\", which is no character code"},
        {"0x", "\"0x\", which is no character code"},
        {"U+", "\"U+\", which is no character code"},
        {"12a", "which is no character code"},
        {"0x110000", "above U+10FFFF"},
        {"99999999999999999999", "above U+10FFFF"},
        {"32,,40", "has an empty item"},
        {"32,", "has an empty item"},
        {"", "The character set is empty"},
        {"  ", "The character set is empty"},
        {"-5", "no character code"},
    };
    for (const Case& c : cases) {
        try {
            parseCharSet(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

TEST(CharSet, TakesTheDistinctCharactersOfUtf8Text) {
    // The byte order mark, line ends and tab are dropped, but the space is kept as a character to
    // draw.
    EXPECT_EQ(charSetOfText("\xEF\xBB\xBFHallo\r\n\tWelt \xE2\x82\xAC\xF0\x9F\x98\x80"),
              (CharSet{' ', 'H', 'W', 'a', 'e', 'l', 'o', 't', 0x20AC, 0x1F600}));
    EXPECT_EQ(decodeUtf8("a\xC3\xA9"), (std::u32string{U'a', 0xE9}));
    // In order: a byte UTF-8 never uses, two sequences cut short, an overlong zero, a surrogate,
    // and a code above U+10FFFF.
    for (const char* bad :
         {"ab\xFF", "\xC3", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_THROW(charSetOfText(bad), Error) << bad;
    try {
        // Bytes are counted from 1 in the message, so the stray one after "ok" is byte 3.
        charSetOfText("ok\x80");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "The text is not UTF-8: byte 3 does not belong to a character");
    }
    // Text of nothing but dropped characters leaves an empty set, which is refused.
    EXPECT_THROW(charSetOfText("\r\n\t"), Error);
}

TEST(CharSet, IsWrittenBackAsRanges) {
    // The literal is split before C because a hex escape would otherwise take that letter as
    // another digit.
    const CharSet set = charSetOfText("Temp: 21\xC2\xB0" "C 0123456789 \xE2\x82\xAC\xE2\x82\xAD");
    // The colon, 58, directly follows the digits 48 to 57 and so joins their range. Codes in ASCII
    // are written in decimal, the higher ones as U+.
    EXPECT_EQ(charSetText(set), "32,48-58,67,84,101,109,112,U+00B0,U+20AC-U+20AD");
    EXPECT_EQ(parseCharSet(charSetText(set)), set);
}

TEST(CharSet, NamesCodesAsUnicodeDoes) {
    EXPECT_EQ(codeName(0x41), "U+0041");
    EXPECT_EQ(codeName(0x1F600), "U+1F600");
    EXPECT_EQ(codeList({0x20AC, 0x2603}), "U+20AC, U+2603");
    EXPECT_EQ(codeList({1, 2, 3}, 2), "U+0001, U+0002 and 1 more");
}

} // namespace
} // namespace dm::font
