/*
 * Writes pictures in the form each entry of kTargets asks for, reads the bytes back out of the
 * written text and checks them against bit rules kept here. writtenBytes() picks the way back by
 * file kind and ruleOf() picks the bit rule by target, so together they play the part of the
 * device's code. Further tests cover target words, array declarations and Python names, and
 * compare the README's table with kTargets row by row.
 */
#include "convert/Target.h"

#include "base/Error.h"
#include "convert/ByteSource.h"
#include "convert/CSource.h"
#include "convert/PythonModule.h"
#include "tests/support/Noise.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace dm {
namespace {

// Whether the bytes light pixel (x, y) of a w x h picture, read the way the
// code each target names reads them, written from those libraries' own
// descriptions rather than from ours.
using BitRule = std::function<bool(const std::vector<std::uint8_t>& bytes, int w, int x, int y)>;

// drawBitmap(): byteWidth = (w + 7) / 8, bit 0x80 >> (i & 7) of byte j * byteWidth + i / 8.
bool adafruitPixel(const std::vector<std::uint8_t>& b, int w, int x, int y) {
    // Rows start on a byte boundary: at w = 13 a row takes 2 bytes, so pixel (9, 1) is in byte 1 *
    // 2 + 1 = 3 under mask 0x80 >> 1 = 0x40. at() throws when there are too few bytes.
    const int byteWidth = (w + 7) / 8;
    return (b.at(std::size_t(y * byteWidth + x / 8)) & (0x80 >> (x & 7))) != 0;
}
// drawXBM(): rows of (w + 7) / 8 bytes, bit (x & 7) counted from the low end.
bool xbmPixel(const std::vector<std::uint8_t>& b, int w, int x, int y) {
    // The same pixel (9, 1) at w = 13 is again in byte 3, but under mask 1 << 1 = 0x02.
    return (b.at(std::size_t(y * ((w + 7) / 8) + x / 8)) & (1 << (x & 7))) != 0;
}
// A page buffer: buffer[x + (y / 8) * WIDTH] & (1 << (y & 7)).
bool pagePixel(const std::vector<std::uint8_t>& b, int w, int x, int y) {
    // One byte holds 8 rows of one column: at w = 13 pixel (5, 10) is in byte 5 + 1 * 13 = 18
    // under mask 1 << 2.
    return (b.at(std::size_t(x + (y / 8) * w)) & (1 << (y & 7))) != 0;
}
// Horizontal-byte controllers: the display address runs along the row, the
// pixel on the left is the byte's D7.
bool rowPixel(const std::vector<std::uint8_t>& b, int w, int x, int y) {
    const int perRow = w / 8 + (w % 8 != 0);
    // The shift moves the wanted bit up to 0x80; bits pushed past it stay in the wider int and the
    // mask drops them.
    return ((b.at(std::size_t(y * perRow + x / 8)) << (x % 8)) & 0x80) != 0;
}

BitRule ruleOf(Target target) {
    switch (target) {
    case Target::AdafruitGfx:
        return adafruitPixel;
    case Target::U8g2:
        return xbmPixel;
    case Target::T6963c:
    case Target::Sed1330:
    case Target::St7920:
        return rowPixel;
    case Target::Ssd1306:
    case Target::Sh1106:
    case Target::Ks0108:
    case Target::MicroPython: // MONO_VLSB
    case Target::Raw:
        break;
    }
    return pagePixel;
}

// The bytes of a bytes literal b'...' of the module, as Python reads it.
std::vector<std::uint8_t> pythonBytes(const std::string& module) {
    // The first b' in the text has to be the opening of the literal; the 2 steps over it.
    const std::size_t start = module.find("b'") + 2;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = start; module.at(i) != '\''; ++i) {
        if (module[i] != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(module[i]));
            continue;
        }
        EXPECT_EQ(module.at(i + 1), 'x');
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(module.substr(i + 2, 2), nullptr, 16)));
        // An escape is 4 characters long: 3 are skipped here and the loop's own step takes the
        // fourth, so \x4f becomes the one byte 0x4f.
        i += 3;
    }
    return bytes;
}

// The bytes of the file the target writes, read back as its reader would.
std::vector<std::uint8_t> writtenBytes(const TargetName& target, const Image& picture,
                                       OnesRule ones) {
    const ArrayTexts texts{"pic", "pic.png"};
    switch (target.file) {
    case FileKind::CHeader:
        return bytesFromCSource(
            cHeaderText(picture, target.format, texts, {ones, target.declaration}));
    case FileKind::PythonModule:
        return pythonBytes(pythonModuleText(picture, target.format, texts, ones));
    case FileKind::RawBytes:
        break;
    }
    return pictureBytes(picture, target.format, ones);
}

TEST(Target, EveryTargetDrawsThePictureBackThroughItsOwnBitRule) {
    // 13 x 11 needs padding in both directions: 3 spare bits in a row of 2 bytes, 5 in the second
    // page. 1 x 1 is nearly all padding and 128 x 64 has none.
    const std::pair<int, int> sizes[] = {{1, 1}, {13, 11}, {128, 64}};
    for (const TargetName& target : kTargets) {
        for (const auto& [w, h] : sizes) {
            for (const OnesRule ones : {OnesRule::Dark, OnesRule::Light}) {
                SCOPED_TRACE(std::string(target.word) + " " + std::to_string(w) + "x" +
                             std::to_string(h) + " " +
                             std::string(choiceOf(kOnesRules, ones).word));
                const Image picture = test::dots(w, h, unsigned(w * 131 + h));
                const std::vector<std::uint8_t> bytes = writtenBytes(target, picture, ones);
                // Checked first, since the bit rules index by w and h and a short array would make
                // at() throw.
                ASSERT_EQ(bytes.size(), std::size_t(formatByteCount(target.format, w, h)));
                const BitRule pixel = ruleOf(target.value);
                // Counted rather than reported singly, as 128 x 64 could give 8192 messages. A bit
                // should be 1 for a dark pixel under Dark and for a light one under Light.
                int wrong = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        wrong += pixel(bytes, w, x, y) !=
                                 (isDark(picture.pixel(x, y)) == (ones == OnesRule::Dark));
                EXPECT_EQ(wrong, 0);
                // The padding bits stay 0 under either rule.
                const Image back =
                    pictureFromBytes(bytes.data(), bytes.size(), w, h, target.format, ones);
                EXPECT_EQ(pictureBytes(back, target.format, ones), bytes);
            }
        }
    }
}

TEST(Target, KeysAndHeaderTargetsFollowTheTable) {
    for (const TargetName& target : kTargets)
        EXPECT_EQ(choiceByWord(kTargets, target.word), target.value);
    EXPECT_EQ(choiceByWord(kTargets, "ssd1309"), std::nullopt);
    EXPECT_EQ(headerTargetsOf(ByteFormat::HorizontalLsb), std::vector<Target>{Target::U8g2});
    // No header target packs vertical pages from the high bit, so the list is empty rather than an
    // error.
    EXPECT_TRUE(headerTargetsOf(ByteFormat::VerticalPagesMsb).empty());
    EXPECT_EQ(arrayTitle(13, 11, ByteFormat::HorizontalMsb, {"a", ""}, OnesRule::Light),
              "13 x 11 pixels, Horizontal, MSB first, 1 bits are light pixels; targets "
              "adafruit-gfx, t6963c, sed1330, st7920");
}

TEST(Target, OnlyTheProgmemTargetsPutTheArrayInProgramMemory) {
    const Image picture = test::dots(8, 8, 1);
    for (const TargetName& target : kTargets) {
        if (target.file != FileKind::CHeader)
            continue;
        const std::string text =
            cHeaderText(picture, target.format, {"pic", ""}, {OnesRule::Dark, target.declaration});
        // An 8 x 8 picture packs into 8 bytes. The plain form cannot match inside the PROGMEM one,
        // so both searches together tell them apart.
        const bool progmem = target.declaration == Declaration::Progmem;
        EXPECT_EQ(text.find("pic[8] PROGMEM = {") != std::string::npos, progmem) << target.word;
        EXPECT_EQ(text.find("pic[8] = {") != std::string::npos, !progmem) << target.word;
    }
}

TEST(Target, PythonNamesRefuseKeywordsAndTheModulesOwnWords) {
    for (const char* name : {"class", "None", "lambda", "WIDTH", "framebuf", "2x", "a-b", ""})
        EXPECT_THROW(checkPythonName(name), Error) << name;
    EXPECT_NO_THROW(checkPythonName("logo_1"));
    // A name is repaired instead of refused: a reserved word gains an underscore, a leading digit
    // gets image_ in front and the hyphen becomes an underscore.
    EXPECT_EQ(pythonNameFrom("None"), "None_");
    EXPECT_EQ(pythonNameFrom("7-seg"), "image_7_seg");
    // Here the format is refused, not the name: framebuf's vertical layout has bit 0 at the top.
    EXPECT_THROW(pythonModuleText(test::dots(8, 8, 2), ByteFormat::VerticalPagesMsb, {"a", ""},
                                  OnesRule::Dark),
                 Error);
}

TEST(Target, HeadersTellTheirRuleBack) {
    const Image picture = test::dots(13, 11, 3);
    for (const OnesRule ones : {OnesRule::Dark, OnesRule::Light}) {
        const ArrayHints hints = arrayHints(
            cHeaderText(picture, ByteFormat::HorizontalLsb, {"pic", "x.png"}, {ones, {}}));
        EXPECT_EQ(hints.ones, ones);
        EXPECT_EQ(hints.format, ByteFormat::HorizontalLsb);
    }
}

// The README's table "your library call -> target" says what the program does.
TEST(Target, TheReadmeTableMatchesTheTargets) {
    std::ifstream readme(DOTMASON_README);
    ASSERT_TRUE(readme) << DOTMASON_README;
    std::string line;
    while (std::getline(readme, line) && line.rfind("| your library call |", 0) != 0) {
    }
    // The loop also ends at the end of the file, which leaves the stream failed.
    ASSERT_TRUE(readme) << "no table \"your library call\" in the README";
    std::getline(readme, line); // |---|
    std::vector<std::string> listed;
    while (std::getline(readme, line) && line.rfind("| ", 0) == 0) {
        std::vector<std::string> cells;
        // Dropping the leading bar avoids an empty first cell, and the closing bar adds none, so a
        // full row gives 4 cells.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell.substr(1, cell.size() - 2));
        ASSERT_EQ(cells.size(), 4u) << line;
        const std::string word = cells[1].substr(1, cells[1].size() - 2); // `word`
        const std::optional<Target> target = choiceByWord(kTargets, word);
        ASSERT_TRUE(target) << line;
        const TargetName& name = targetName(*target);
        EXPECT_EQ(cells[2], "`" + std::string(formatKey(name.format)) + "`") << line;
        const std::string writes = name.file == FileKind::PythonModule        ? "Python module"
                                   : name.file == FileKind::RawBytes          ? "raw bytes"
                                   : name.declaration == Declaration::Progmem ? "C header, PROGMEM"
                                                                              : "C header";
        EXPECT_EQ(cells[3], writes) << line;
        listed.push_back(word);
    }
    std::vector<std::string> all;
    for (const TargetName& name : kTargets)
        all.emplace_back(name.word);
    // Order counts too, so a missing, repeated or moved row fails.
    EXPECT_EQ(listed, all);
}

} // namespace
} // namespace dm
