// The run-length encoder and the decoder the C headers come with: packets as
// the decoder's header documents them, and the round trip through the very
// file the program writes, compiled for the host and for the AVR.

#include "convert/ByteFormat.h"
#include "convert/RleBytes.h"
#include "picture/Bmp.h"

#include "FormatCases.h"

#include "tests/support/CommandRun.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SuiteFiles.h"

#include <gtest/gtest.h>

#include <random>

namespace dm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Parentheses pick the vector's count-and-value constructor; braces would ask for a list of two
// bytes.
Bytes repeated(std::uint8_t value, std::size_t count) {
    return Bytes(count, value);
}
// Steps of 7, cut to a byte, make neighbours differ, so the encoder finds no run here. Byte 128 is
// 128 * 7 + 1 = 897, which leaves 0x81, the lone last byte in the case of 129.
Bytes counting(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PacketCase {
    const char* label;
    Bytes plain;
    Bytes stored;
};

// A header below 0x80 announces a literal of that many bytes plus one. From 0x80 up it announces a
// run of the next byte, 126 shorter than the header's value: 0x81 gives 3 and 0xFF gives 129. A
// pair inside a literal stays there because breaking out costs a byte: {0x00, 1, 0x80, 2, 0x00, 3}
// is six bytes against five.
TEST(RleEncode, WritesThePacketsTheDecoderDocuments) {
    const Bytes c128 = counting(128);
    const PacketCase cases[] = {
        {"nothing", {}, {}},
        {"one byte", {0x41}, {0x00, 0x41}},
        {"a pair alone is a run", {0x41, 0x41}, {0x80, 0x41}},
        {"three", {0x41, 0x41, 0x41}, {0x81, 0x41}},
        {"longest run", repeated(0xFF, 129), {0xFF, 0xFF}},
        {"run of 130 splits", repeated(0, 130), {0xFF, 0x00, 0x00, 0x00}},
        {"run of 131 splits into runs", repeated(0, 131), {0xFF, 0x00, 0x80, 0x00}},
        {"longest literal", c128, Bytes{0x7F} + c128},
        {"literal of 129 splits", counting(129), Bytes{0x7F} + c128 + Bytes{0x00, 0x81}},
        {"a pair inside a literal stays literal", {1, 2, 2, 3}, {0x03, 1, 2, 2, 3}},
        {"three inside a literal is a run", {1, 2, 2, 2, 3}, {0x00, 1, 0x81, 2, 0x00, 3}},
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rleEncode(c.plain), c.stored);
        Bytes back(c.plain.size());
        // The decoder is given the packets written out above, not the encoder's result, so each
        // side is held to the table on its own.
        EXPECT_EQ(rleDecode(c.stored, back), c.plain.size());
        EXPECT_EQ(back, c.plain);
    }
}

// Random bytes with runs of every length, including those across packet limits.
TEST(RleEncode, RoundTripsAndStaysWithinItsBound) {
    // The fixed seed gives the same 200 arrays on each run, so a failure can be repeated.
    std::minstd_rand random(7);
    for (int trial = 0; trial < 200; ++trial) {
        Bytes plain;
        const std::size_t length = random() % 2000;
        while (plain.size() < length) {
            // With only four values, neighbouring pieces often match and join into longer runs.
            const auto value = static_cast<std::uint8_t>(random() % 4);
            // About one piece in three is a run of 1 to 300 bytes, the others are a single byte.
            // The last piece may carry the array past `length`; a length of 0 leaves it empty.
            plain.insert(plain.end(), random() % 3 == 0 ? random() % 300 + 1 : 1, value);
        }
        const Bytes stored = rleEncode(plain);
        // The worst case is all literals, with one header for each 128 bytes begun: 2000 bytes may
        // take 16 more.
        EXPECT_LE(stored.size(), plain.size() + (plain.size() + 127) / 128);
        Bytes back(plain.size());
        ASSERT_EQ(rleDecode(stored, back), plain.size());
        ASSERT_EQ(back, plain);
    }
}

// Damaged or mismatched arrays never make the decoder write past its buffer
// or read past the stored bytes.
TEST(RleDecode, StopsAtEitherEnd) {
    // The headers ask for more than there is: 0x85 for seven bytes with room for three, 0x05 for a
    // literal of six with two stored, 0x90 for a run whose byte is gone.
    const struct {
        const char* label;
        Bytes stored;
        std::size_t room;
        Bytes written;
    } cases[] = {
        {"buffer smaller than a run", {0x85, 0x11}, 3, {0x11, 0x11, 0x11}},
        {"buffer smaller than a literal", {0x03, 1, 2, 3, 4}, 2, {1, 2}},
        {"literal cut short", {0x05, 1, 2}, 10, {1, 2}},
        {"run without its byte", {0x00, 9, 0x90}, 10, {9}},
        {"no room at all", {0x80, 1}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Four guard bytes of 0xEE follow the room the decoder is told of. No case stores that
        // value, so a write past the end would show.
        Bytes out(c.room + 4, 0xEE);
        const std::size_t n = rleDecode(c.stored, std::span(out).first(c.room));
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n)), c.written);
        EXPECT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(c.room), out.end()),
                  repeated(0xEE, 4));
    }
}

// Reads records of [stored size, decoded size, stored bytes] (sizes as four
// bytes, low first) and writes each record's decoded bytes after their count.
constexpr const char* kDecodeProgram = R"(#include <stdio.h>
#include <stdlib.h>
#include "dotmason_rle.h"
static int word(unsigned long* value) {
    unsigned char b[4];
    if (fread(b, 1, 4, stdin) != 4)
        return 0;
    *value = b[0] | (unsigned long)b[1] << 8 | (unsigned long)b[2] << 16 | (unsigned long)b[3] << 24;
    return 1;
}
int main(void) {
    unsigned long storedSize, size;
    while (word(&storedSize) && word(&size)) {
        uint8_t* stored = (uint8_t*)malloc(storedSize + 1);
        uint8_t* out = (uint8_t*)malloc(size + 1);
        size_t n;
        unsigned char count[4];
        if (!stored || !out || fread(stored, 1, storedSize, stdin) != storedSize)
            return 1;
        n = dm_rle_decode(stored, storedSize, out, size);
        count[0] = (unsigned char)n;
        count[1] = (unsigned char)(n >> 8);
        count[2] = (unsigned char)(n >> 16);
        count[3] = (unsigned char)(n >> 24);
        fwrite(count, 1, 4, stdout);
        fwrite(out, 1, n, stdout);
        free(stored);
        free(out);
    }
    return 0;
}
)";

// Four bytes, low first, as word() in kDecodeProgram reads them: 300 becomes 0x2C, 0x01, 0, 0.
// Bits above the lowest 32 are dropped.
std::string word(std::size_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}
// Built from the range, so zero bytes within the data are kept and do not end the string.
std::string text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Every picture of the tests, in every byte format: the BMP suite's good
// pictures (from tests/data; suiteFiles fails the test when none is there), the
// small test pictures, white and black screens, and grain that leaves few runs.
std::vector<Bytes> everyTestPicture() {
    std::vector<Image> pictures;
    for (const auto& file : test::suiteFiles("g"))
        pictures.push_back(readBmp(test::fileBytes(file)));
    for (const test::DarkPixels* p :
         {&test::kNineByThree, &test::kEightBySixteen, &test::kThirteenByTen})
        pictures.push_back(p->picture());
    pictures.emplace_back(128, 64, kWhite);
    pictures.emplace_back(128, 64, kBlack);
    // Neither 61 nor 37 divides by 8, so both the last byte of a row and the last band need
    // padding.
    Image grain(61, 37);
    std::minstd_rand random(3);
    for (std::int32_t y = 0; y < grain.height(); ++y)
        for (std::int32_t x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, random() % 3 == 0 ? kBlack : kWhite);
    pictures.push_back(grain);
    std::vector<Bytes> all;
    for (const Image& picture : pictures)
        for (const Choice<ByteFormat>& f : kByteFormats)
            all.push_back(pictureBytes(picture, f.value));
    return all;
}

class RleDecoderCompileTest : public ScratchDirTest {};

// Puts all pictures into one file of records, so each compiler's program is started once and not
// once per picture.
TEST_F(RleDecoderCompileTest, HostCompilersDecodeEveryTestPicture) {
    writeRleDecoder(dir_.string());
    EXPECT_EQ(fileText(dir_ / "dotmason_rle.h"), rleDecoderText());
    std::string records, expected;
    for (const Bytes& plain : everyTestPicture()) {
        const Bytes stored = rleEncode(plain);
        // The order is the one kDecodeProgram reads: both sizes, then the stored bytes. `expected`
        // grows in step, since the program answers record by record.
        records += word(stored.size()) + word(plain.size()) + text(stored);
        expected += word(plain.size()) + text(plain);
    }
    writeFile(dir_ / "records.bin", records);
    // The source file ends in .src, which names no language to the compiler; -x does, and lets one
    // text be built as C99 and as C++17.
    for (const std::string compiler : {"gcc -std=c99 -x c", "g++ -std=c++17 -x c++"}) {
        SCOPED_TRACE(compiler);
        writeFile(dir_ / "decode.src", kDecodeProgram);
        const std::string exe = (dir_ / "decode").string();
        const test::CommandRun build =
            test::run(compiler + " -pedantic -Wall -Wextra -Wconversion -Werror -o " + exe + " " +
                      (dir_ / "decode.src").string());
        // Stops here on a failure: the program built by the compiler before may still be there and
        // would be run in place of the new one.
        ASSERT_EQ(build.status, 0) << build.output;
        const test::CommandRun decoded = test::run(exe + " < " + (dir_ / "records.bin").string() +
                                                   " > " + (dir_ / "out.bin").string());
        ASSERT_EQ(decoded.status, 0) << decoded.output;
        // Compared as a truth value, so that a difference does not print both binary texts in
        // full.
        EXPECT_TRUE(fileText(dir_ / "out.bin") == expected) << "decoded bytes differ";
    }
}

// On the AVR the stored array sits in flash and the decoder reads it there.
constexpr const char* kAvrProgram = R"(#include "dotmason_rle.h"
static const uint8_t stored[] PROGMEM = {0x81, 0x55, 0x01, 0x01, 0x02};
volatile uint8_t sink;
int main(void) {
    uint8_t out[5];
    size_t i, n = dm_rle_decode(stored, sizeof stored, out, sizeof out);
    for (i = 0; i < n; ++i)
        sink = out[i];
    return (int)n;
}
)";

// Compiles and disassembles the program but does not run it. Its stored array is a run of three
// 0x55 and a literal of two, the five bytes `out` has room for.
TEST_F(RleDecoderCompileTest, CompilesForTheAtmega328pReadingFlash) {
    // Asked first, so that a missing compiler is not taken for a fault in the decoder.
    ASSERT_EQ(test::run("avr-gcc --version").status, 0)
        << "avr-gcc is missing: make deps installs it";
    writeRleDecoder(dir_.string());
    writeFile(dir_ / "avr.c", kAvrProgram);
    const std::string elf = (dir_ / "avr.elf").string();
    const test::CommandRun build =
        test::run("avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Wconversion -Werror -o " +
                  elf + " " + (dir_ / "avr.c").string());
    ASSERT_EQ(build.status, 0) << build.output;
    // Reading program memory is the lpm instruction.
    const test::CommandRun code = test::run("avr-objdump -d " + elf);
    EXPECT_NE(code.output.find("lpm"), std::string::npos) << code.output;
}

} // namespace
} // namespace dm
