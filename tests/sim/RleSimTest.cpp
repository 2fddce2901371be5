// The RLE decoder of the exported headers run on the ATmega328P itself (in
// simavr): each compressed header is compiled with avr-gcc, decoded from flash
// into RAM by dm_rle_decode(), and what RAM holds is compared byte for byte
// with the picture's bytes.

#include "convert/ByteFormat.h"
#include "convert/CSource.h"
#include "convert/RleBytes.h"
#include "sim/Board.h"
#include "sim/Firmware.h"

#include "tests/support/CommandRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <random>

namespace dm {
namespace {

// Decodes the header's array into `out` and ends: asleep with interrupts off.
constexpr const char* kDecodeProgram = R"(#include <avr/interrupt.h>
#include <avr/sleep.h>
#include "pic.h"
uint8_t out[PIC_SIZE];
volatile uint16_t got;
int main(void) {
    got = (uint16_t)dm_rle_decode(pic, PIC_STORED_SIZE, out, sizeof out);
    cli();
    sleep_enable();
    sleep_cpu();
    return 0;
}
)";

// Solid blocks of 16 x 8 pixels with about one stray pixel in 40 between them, so long runs
// alternate with irregular bytes. The fixed seed gives the same picture on every run.
Image grain(std::int32_t width, std::int32_t height) {
    Image picture(width, height);
    std::minstd_rand random(5);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (random() % 40 == 0 || (x / 16 + y / 8) % 3 == 0)
                picture.setPixel(x, y, kBlack);
    return picture;
}

// Rings around (40, 30), from the squared distance in steps of 60: 0 to 59 is black, 60 to 119
// white. At (48, 30) it is 64, so that pixel stays white.
Image rings(std::int32_t width, std::int32_t height) {
    Image picture(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (((x - 40) * (x - 40) + (y - 30) * (y - 30)) / 60 % 2 == 0)
                picture.setPixel(x, y, kBlack);
    return picture;
}

class RleSimTest : public ScratchDirTest {};

TEST_F(RleSimTest, TheAtmega328pDecodesEveryPictureByteForByte) {
    ASSERT_EQ(test::run("avr-gcc --version").status, 0)
        << "avr-gcc is missing: make deps installs it";
    writeRleDecoder(dir_.string());
    // A quoted include is searched for beside decode.c first, so each case only has to overwrite
    // pic.h in this directory.
    writeFile(dir_ / "decode.c", kDecodeProgram);
    // The white and black pictures are long runs of one byte. In the grain cases a row of 100 and
    // a column of 300 pixels leave 4 pixels over after whole bytes.
    const struct {
        const char* label;
        Image picture;
        ByteFormat format;
    } cases[] = {
        {"white 128 x 64", Image(128, 64), ByteFormat::VerticalPages},
        {"black 128 x 64", Image(128, 64, kBlack), ByteFormat::HorizontalMsb},
        {"rings 128 x 64", rings(128, 64), ByteFormat::VerticalPagesMsb},
        {"grain 100 x 60", grain(100, 60), ByteFormat::HorizontalLsb},
        {"grain 7 x 300", grain(7, 300), ByteFormat::VerticalPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string header = (dir_ / "pic.h").string();
        // The program refers to pic and PIC_SIZE, so the array keeps the name "pic" for every
        // picture.
        writeCHeader(header, c.picture, c.format, {"pic", "pic.png"},
                     {OnesRule::Dark, Declaration::Progmem, true});
        ASSERT_NE(fileText(header).find("#define PIC_COMPRESSED 1\n"), std::string::npos)
            << "a picture RLE makes no smaller tests no decoding";
        const std::string elf = (dir_ / "decode.elf").string();
        // With -Werror a mere warning in the exported header fails the test too.
        const test::CommandRun build =
            test::run("avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror -o " + elf +
                      " " + (dir_ / "decode.c").string());
        ASSERT_EQ(build.status, 0) << build.output;
        const sim::Firmware firmware = sim::readFirmware(elf);
        sim::Board board(firmware, {});
        // Ends early once the board stops running; the limit of 1000 slices keeps a decoder that
        // never finishes from hanging the test.
        for (int slice = 0; slice < 1000 && board.run(100000);)
            ++slice;
        ASSERT_TRUE(board.ended()) << (board.fault() ? board.fault()->reason : "still running");
        const std::vector<std::uint8_t> plain = pictureBytes(c.picture, c.format);
        const std::optional<sim::Variable> out = firmware.variable("out");
        ASSERT_TRUE(out);
        ASSERT_EQ(out->size, plain.size());
        // Static variables start as zeros, so a picture of zero bytes would match below even if
        // nothing had been decoded; the returned length catches that.
        EXPECT_EQ(board.value("got"), std::optional<std::uint32_t>(plain.size()));
        EXPECT_EQ(board.bytes(out->address, out->size), plain);
    }
}

} // namespace
} // namespace dm
