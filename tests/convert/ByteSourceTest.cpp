/*
 * Reads pictures back from the files that may hold their bytes: hex streams, raw binaries, C
 * source and generated headers. The helpers at the top build the first and the third kind from
 * known bytes, with decoys a careless reader would trip over. The tests then go through whole
 * files, where the extension tells the kind, and through the single parsers, where faulty text
 * must be refused with a message that helps to find the fault. Others check the hints on size and
 * format drawn from a header, and the advice given when a byte count fits another format.
 */
#include "convert/ByteSource.h"

#include "FormatCases.h"
#include "base/Error.h"
#include "base/Hex.h"
#include "convert/CSource.h"

#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <bitset>
#include <filesystem>
#include <fstream>

namespace dm {
namespace {

namespace fs = std::filesystem;

// A hex stream as the horizontal conversion writes it: a chunk delimiter
// after every fifth byte, a CR LF line end, and a second line nobody reads.
std::string hexStream(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        appendHexByte(text, bytes[i]);
        // The delimiter follows bytes 4, 9, 14 and so on, so it also ends the line when the count
        // is a multiple of five.
        if (i % 5 == 4)
            text += "]";
    }
    // If the second line were read, it would show as two extra bytes, and the tests expect none.
    return text + "\r\nFFFF\r\n";
}

// C source a user might keep: the numbers in every notation C has, comments
// holding braces and numbers, a string with a brace before the list.
std::string handWrittenSource(const std::vector<std::uint8_t>& bytes) {
    // The decoys hold 300 and 999, both too large for a byte, so a reader that looks into comments
    // or takes the first brace it meets fails instead of passing by luck.
    std::string text = "// logo { 300 }\n#define NOTE \"{ not this }\"\n/* { 999, */\n"
                       "const unsigned char logo[] = { // first row\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = bytes[i];
        // The notation changes with the index, so five bytes in a row go through all of them.
        switch (i % 5) {
        case 0:
            text += "0x" + intToHex(static_cast<std::int32_t>(b), 2);
            break;
        case 1:
            text += std::to_string(b);
            break;
        case 2:
            text += "0b" + std::bitset<8>(b).to_string();
            break;
        case 3:
            // Three octal digits after the leading 0, and a suffix: 200 gives 200 / 64 = 3, 25 % 8
            // = 1 and 200 % 8 = 0, so "0310u".
            text += "0" + std::to_string(b / 64) + std::to_string(b / 8 % 8) +
                    std::to_string(b % 8) + "u";
            break;
        default:
            // The comment after the number holds a comma and a 256, which must count neither as a
            // separator nor as a value.
            text += "0X" + intToHex(static_cast<std::int32_t>(b), 1) + " /* , 256 */";
        }
        text += ",\n"; // after the last number too, as C allows
    }
    return text + "};\n";
}

class ByteSourceTest : public ScratchDirTest {};

TEST_F(ByteSourceTest, EveryKindOfFileGivesThePictureBackInEveryFormat) {
    for (const test::FormatCase& c : test::kFormatCases) {
        SCOPED_TRACE(c.label());
        const Image picture = c.pixels->picture();
        const std::vector<std::uint8_t> bytes = c.bytes();
        writeFile(dir_ / "logo.eep", hexStream(bytes));
        writeFile(dir_ / "logo.BIN", std::string(bytes.begin(), bytes.end()));
        writeFile(dir_ / "logo.c", handWrittenSource(bytes));
        // The source name has braces in it, which must not be taken for the list of numbers.
        writeCHeader((dir_ / "logo.h").string(), picture, c.format, {"logo", "logo{}.bmp"});
        for (const char* name : {"logo.eep", "logo.BIN", "logo.c", "logo.h"}) {
            SCOPED_TRACE(name);
            const ImportedPicture got =
                importBytes((dir_ / name).string(), picture.width(), picture.height(), c.format);
            // All four files hold the same bytes, so each must give the same picture. The capitals
            // in logo.BIN check that the case of the extension does not matter.
            EXPECT_EQ(got.picture, picture);
            EXPECT_EQ(got.extraBytes, 0u);
        }
    }
}

TEST_F(ByteSourceTest, ExtraBytesAreCountedAndTooFewRefused) {
    writeFile(dir_ / "seven.bin", std::string(7, '\xFF'));
    // 9 x 3 needs two bytes a row, 6 in all, so one of the seven is left over; 9 x 4 below needs 8
    // and is refused.
    const ImportedPicture got =
        importBytes((dir_ / "seven.bin").string(), 9, 3, ByteFormat::HorizontalLsb);
    EXPECT_EQ(got.picture, Image(9, 3, kBlack));
    EXPECT_EQ(got.extraBytes, 1u);
    try {
        importBytes((dir_ / "seven.bin").string(), 9, 4, ByteFormat::HorizontalLsb);
        FAIL() << "seven bytes made a 9 x 4 picture";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "File has 7 bytes, a 9 x 4 picture needs 8");
    }
}

TEST_F(ByteSourceTest, BytesThatFitAnotherFormatNameIt) {
    // 13 x 11: two bytes a row in the horizontal formats, two bands of 13 in the vertical.
    EXPECT_EQ(formatsThatFit(22, 13, 11, ByteFormat::VerticalPages),
              "22 bytes fit 13 x 11 in hmsb or hlsb, not vpages");
    EXPECT_EQ(formatsThatFit(26, 13, 11, ByteFormat::HorizontalLsb),
              "26 bytes fit 13 x 11 in vpages or vpages-msb, not hlsb");
    // There is nothing to suggest when the asked format fits already, nor when none does, as with
    // 23 bytes.
    EXPECT_EQ(formatsThatFit(22, 13, 11, ByteFormat::HorizontalMsb), "");
    EXPECT_EQ(formatsThatFit(23, 13, 11, ByteFormat::VerticalPages), "");
    ByteFile file{std::vector<std::uint8_t>(22, 0x0F), {}};
    try {
        pictureFromByteFile(file, 13, 11, ByteFormat::VerticalPages);
        FAIL() << "22 bytes made a 13 x 11 picture in vertical pages";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "22 bytes fit 13 x 11 in hmsb or hlsb, not vpages");
    }
    // The four added bytes are zero. 26 is enough for the 22 needed, so the picture is made and
    // the better fit is only a warning, not an error.
    file.bytes.resize(26);
    EXPECT_EQ(pictureFromByteFile(file, 13, 11, ByteFormat::HorizontalMsb).warning,
              "File has 26 bytes, a 13 x 11 picture needs 22: the last 4 are left out (26 bytes "
              "fit 13 x 11 in vpages or vpages-msb, not hmsb)");
    // Read under the light rule, set bits are the light pixels.
    const Image light =
        pictureFromByteFile(file, 13, 11, ByteFormat::VerticalPages, OnesRule::Light).picture;
    // The first byte is 0x0F and its low bits are the upper rows: rows 0 to 3 of the first column
    // are set and so light, row 4 is clear and so dark.
    EXPECT_EQ(light.pixel(0, 0), kWhite);
    EXPECT_EQ(light.pixel(0, 4), kBlack);
}

TEST(ByteSource, FaultsInSourceAreNamedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"int a;\n\n{ 1,\n 256 }", "Line 4: the number 256 is above 255"},
        {"{ 0x1FF }", "the number 0x1FF is above 255"},
        {"{ 99999999999999999999 }", "is above 255"},
        {"{ }", "The list of numbers is empty"},
        {"{ {}, {} }", "The list of numbers is empty"},
        {"int a = 3;", "No list of numbers in braces was found"},
        {"/* { 1 } */ \"{ 2 }\"", "No list of numbers in braces was found"},
        {"{ 1 2 }", "a comma is missing between two numbers"},
        {"{ 1,, 2 }", "a number is missing before a comma"},
        {"{ 1, 2", "no closing brace"},
        {"{ -1 }", "\"-\" is not a number"},
        {"{ 0x }", "\"0x\" is not a number"},
        {"{ 09 }", "\"09\" is not a number"},
        {"{ 0b102 }", "\"0b102\" is not a number"},
        {"{ logo }", "\"logo\" is not a number"},
        {"{ 'a' }", "\"'a'\" is not a number"},
    };
    for (auto [source, fault] : cases) {
        SCOPED_TRACE(source);
        try {
            bytesFromCSource(source);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
        }
    }
    // Characters that cannot be printed are shown as escapes, never cut the message.
    for (const auto& [source, fault] :
         {std::pair{std::string("{ 1, \0 }", 8), "Line 1: \"\\x00\" is not a number"},
          std::pair{std::string("{ \x1B[2J }"), "Line 1: \"\\x1B\" is not a number"}}) {
        try {
            bytesFromCSource(source);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            // The whole message is compared, not a part of it, so one cut short at the zero byte
            // would fail.
            EXPECT_EQ(std::string(e.what()), fault);
        }
    }
    // Inner braces are flattened, and digit separators and suffixes are accepted: 0b1'0 is 2,
    // 0x0Aul is 10 and 1'0 is 10.
    EXPECT_EQ(bytesFromCSource("x[2][2] = {{1, 0b1'0}, {0x0Aul, 1'0}};"),
              (std::vector<std::uint8_t>{1, 2, 10, 10}));
}

TEST(ByteSource, FaultsInHexStreamsAreRefused) {
    // Only the first line counts, and here it is empty, although the second holds digits. The next
    // two end or break off in the middle of a byte.
    EXPECT_THROW(bytesFromHexStream("\r\nFF01\r\n"), Error);
    EXPECT_THROW(bytesFromHexStream("FF0"), Error);
    EXPECT_THROW(bytesFromHexStream("F]F"), Error);
    EXPECT_EQ(bytesFromHexStream("ff]01"), (std::vector<std::uint8_t>{0xFF, 0x01}));
}

TEST(ByteSource, HeadersTellTheirSizeAndFormat) {
    for (const test::FormatCase& c : test::kFormatCases) {
        SCOPED_TRACE(c.label());
        const Image picture = c.pixels->picture();
        const ArrayHints hints = arrayHints(cHeaderText(picture, c.format, {"pic", "pic.bmp"}));
        EXPECT_EQ(hints.width, picture.width());
        EXPECT_EQ(hints.height, picture.height());
        EXPECT_EQ(hints.format, c.format);
        // An X bitmap has a single bit order, so the hint is the same whatever format the case
        // itself uses.
        const ArrayHints xbm = arrayHints(xbmText(picture, {"pic", "pic.bmp"}));
        EXPECT_EQ(xbm.width, picture.width());
        EXPECT_EQ(xbm.height, picture.height());
        EXPECT_EQ(xbm.format, ByteFormat::HorizontalLsb);
    }
    // Neither line is a hint: "wide" is not a number, and W alone is not a name ending in _WIDTH.
    // A missing size is told as 0.
    const ArrayHints none = arrayHints("#define LOGO_WIDTH wide\n#define W 8\n{ 1 }");
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    EXPECT_EQ(none.format, std::nullopt);
    // A size past the limits, by a digit or by one, is no hint.
    const std::string tooTall = std::to_string(kMaxSide * 10 + 9);
    const std::string oneMore = std::to_string(kMaxSide + 1);
    const ArrayHints huge =
        arrayHints("#define P_WIDTH " + oneMore + "\n#define P_HEIGHT " + tooTall + "\n{ 1 }");
    EXPECT_EQ(huge.width, 0);
    EXPECT_EQ(huge.height, 0);
    // The limit itself is still accepted as a size.
    EXPECT_EQ(arrayHints("#define P_WIDTH " + std::to_string(kMaxSide) + "\n{ 1 }").width,
              kMaxSide);
}

// Bad content, no content and no file at all are different failures, but each message must hold
// the path in quotes.
TEST_F(ByteSourceTest, FileFaultsNameTheFile) {
    writeFile(dir_ / "big.h", "{ 1, 300 }");
    writeFile(dir_ / "empty.bin", "");
    for (const char* name : {"big.h", "empty.bin", "missing.eep"}) {
        const std::string path = (dir_ / name).string();
        try {
            readByteFile(path);
            ADD_FAILURE() << name << " was read";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace dm
