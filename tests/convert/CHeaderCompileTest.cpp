// Every exported header is compiled by the tool chains the users put it in,
// and the array the compiled program holds is read back into a picture.

#include "convert/CSource.h"

#include "FormatCases.h"

#include "tests/support/CommandRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace dm {
namespace {

namespace fs = std::filesystem;

using test::run;

constexpr const char* kPrintProgram = R"(#include <stdio.h>
#include "pic.h"
int main(void) {
    unsigned i;
    printf("%d %d %u\n", PIC_WIDTH, PIC_HEIGHT, (unsigned)sizeof pic);
    for (i = 0; i < sizeof pic; ++i)
        printf("%u\n", (unsigned)pic[i]);
    return 0;
}
)";

// Reads the array from program memory so that it is kept in the image.
constexpr const char* kAvrProgram = R"(#include "pic.h"
volatile uint8_t sink;
int main(void) {
    unsigned i;
    for (i = 0; i < sizeof pic; ++i)
        sink = pgm_read_byte(&pic[i]);
    return PIC_WIDTH + PIC_HEIGHT;
}
)";

class CHeaderCompileTest : public ScratchDirTest {
protected:
    void writeHeader(const test::FormatCase& c) const {
        writeCHeader((dir_ / "pic.h").string(), c.pixels->picture(), c.format, {"pic", "pic.bmp"},
                     style_);
    }

    ArrayStyle style_; // PROGMEM unless a test says otherwise

    // Builds the printing program with a host compiler and reads the picture back.
    void printsThePicture(const std::string& compiler, const std::string& source) const {
        writeFile(dir_ / source, kPrintProgram);
        for (const test::FormatCase& c : test::kFormatCases) {
            SCOPED_TRACE(c.label());
            writeHeader(c);
            const std::string exe = (dir_ / "print").string();
            const test::CommandRun build =
                run(compiler + " -Wall -Wextra -Werror -o " + exe + " " + (dir_ / source).string());
            ASSERT_EQ(build.status, 0) << build.output;
            std::istringstream out(run(exe).output);
            int width = 0, height = 0;
            std::size_t count = 0;
            out >> width >> height >> count;
            EXPECT_EQ(width, c.pixels->width);
            EXPECT_EQ(height, c.pixels->height);
            std::vector<std::uint8_t> bytes;
            for (unsigned value; out >> value;)
                bytes.push_back(static_cast<std::uint8_t>(value));
            EXPECT_EQ(count, c.count);
            ASSERT_EQ(bytes, c.bytes());
            EXPECT_EQ(pictureFromBytes(bytes.data(), bytes.size(), width, height, c.format),
                      c.pixels->picture());
        }
    }
};

TEST_F(CHeaderCompileTest, CompilesAsC99) {
    printsThePicture("gcc -std=c99 -pedantic", "print.c");
}

TEST_F(CHeaderCompileTest, CompilesAsCxx17) {
    printsThePicture("g++ -std=c++17 -pedantic", "print.cpp");
}

// The page-buffer targets' plain const array, copied as it is into a buffer.
TEST_F(CHeaderCompileTest, PlainConstArraysCompileAndCopyOnAvrToo) {
    style_.declaration = Declaration::Const;
    printsThePicture("gcc -std=c99 -pedantic", "print.c");
    writeFile(dir_ / "copy.c", R"(#include <string.h>
#include "pic.h"
uint8_t buffer[sizeof pic];
int main(void) {
    memcpy(buffer, pic, sizeof pic);
    return buffer[0];
}
)");
    const test::CommandRun build =
        run("avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror -o " +
            (dir_ / "copy.elf").string() + " " + (dir_ / "copy.c").string());
    EXPECT_EQ(build.status, 0) << build.output;
    EXPECT_EQ(fileText(dir_ / "pic.h").find("PROGMEM"), std::string::npos);
}

// The array must land in flash (a "t" symbol of .text), not in RAM, and hold the bytes.
TEST_F(CHeaderCompileTest, CompilesForAvrWithTheArrayInFlash) {
    ASSERT_EQ(run("avr-gcc --version").status, 0) << "avr-gcc is missing: make deps installs it";
    writeFile(dir_ / "avr.c", kAvrProgram);
    const std::string elf = (dir_ / "avr.elf").string();
    const std::string flash = (dir_ / "flash.bin").string();
    for (const test::FormatCase& c : test::kFormatCases) {
        SCOPED_TRACE(c.label());
        writeHeader(c);
        const test::CommandRun build =
            run("avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror -o " + elf + " " +
                (dir_ / "avr.c").string());
        ASSERT_EQ(build.status, 0) << build.output;
        const test::CommandRun symbols = run("avr-nm " + elf);
        std::istringstream lines(symbols.output);
        std::string address, kind, name;
        while (lines >> address >> kind >> name && name != "pic") {
        }
        ASSERT_EQ(name, "pic") << symbols.output;
        EXPECT_EQ(kind, "t");
        ASSERT_EQ(run("avr-objcopy -O binary -j .text " + elf + " " + flash).status, 0);
        const std::string image = fileText(flash);
        const std::size_t at = std::stoul(address, nullptr, 16);
        ASSERT_LE(at + c.count, image.size());
        const std::vector<std::uint8_t> bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                                              image.begin() +
                                                  static_cast<std::ptrdiff_t>(at + c.count));
        EXPECT_EQ(bytes, c.bytes());
    }
}

} // namespace
} // namespace dm
