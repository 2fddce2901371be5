// dotmason-convert --bundle: an animation, a sprite sheet and a folder, each
// in two formats, compiled and walked back through NAME_frames[]; and what a
// bundle refuses, leaving nothing written.

#include "convert/ByteFormat.h"
#include "picture/Bmp.h"
#include "picture/PngWriter.h"
#include "tests/support/BundleWalk.h"
#include "tests/support/CommandRun.h"
#include "tests/support/GifWriter.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dm {
namespace {

namespace fs = std::filesystem;

// A picture whose dark pixels follow `kind`, so that no two kinds look alike.
Image pattern(std::int32_t width, std::int32_t height, int kind) {
    // Only the dark pixels are set here; the others keep what the constructor gave them. With kind
    // 1 the pixel at 0, 0 gives 1 % 5 = 1 and turns dark, the one at 1, 0 gives 3 and is left
    // alone.
    Image picture(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if ((x * (kind + 1) + y * 3 + kind) % 5 < 2)
                picture.setPixel(x, y, kBlack);
    return picture;
}

// Copies one rectangle of the sheet into a picture of its own. The rectangle must lie inside the
// sheet, as nothing here clips it.
Image cut(const Image& sheet, std::int32_t left, std::int32_t top, std::int32_t width,
          std::int32_t height) {
    Image tile(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            tile.setPixel(x, y, sheet.pixel(left + x, top + y));
    return tile;
}

// One picture as it should come back from the table. The delay stays 0 for tiles and for the files
// of a folder, so one comparison serves pictures with and without a time.
struct Expected {
    Image picture;
    unsigned long delayMs = 0;
};

// One call of the converter with what its header must hold: `shape` tells the walking program how
// to read the table, and `pictures` lists the contents in the table's order.
struct BundleCase {
    std::string label;
    std::vector<std::string> args;
    test::BundleShape shape;
    std::vector<Expected> pictures;
};

// convert() runs the tool in the scratch directory, and walk() reads the header left there through
// a compiled C program, so a real compiler judges the names and types in it.
class BundleToolTest : public ScratchDirTest {
protected:
    test::ToolRun convert(std::vector<std::string> args) const {
        return test::runTool(DOTMASON_CONVERT, dir_, std::move(args));
    }

    // Compiles a program that walks the header's table and reads what it printed.
    std::vector<test::WalkedPicture> walk(const test::BundleShape& shape) const {
        writeFile(dir_ / "walk.c", test::bundleWalkProgram(shape));
        const std::string exe = (dir_ / "walk").string();
        // With -pedantic and -Werror a mere warning about the header already fails the build.
        const test::CommandRun build =
            test::run("gcc -std=c99 -pedantic -Wall -Wextra -Werror -o " + exe + " " +
                      (dir_ / "walk.c").string());
        // EXPECT and not ASSERT: the bare return of an ASSERT does not compile in a function that
        // returns a value. The message carries the compiler's words and the header they are about.
        EXPECT_EQ(build.status, 0) << build.output << fileText(dir_ / (shape.name + ".h"));
        return test::readWalk(test::run(exe).output);
    }
};

// Prepares the three sources and the pictures expected of each by hand, then runs the cases one
// after another in the same directory: convert, compile, walk, compare.
TEST_F(BundleToolTest, AnimationSheetAndFolderComeBackFromTheCompiledTable) {
    // An animation of known frames: the third covers only part of the screen,
    // the last repeats the first.
    const Image f0 = pattern(16, 12, 0), f1 = pattern(16, 12, 1), patch = pattern(5, 4, 2);
    // The whole third screen: the second frame stays visible around the patch, which covers
    // columns 3 to 7 and rows 6 to 9.
    Image f2 = f1;
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            f2.setPixel(3 + x, 6 + y, patch.pixel(x, y));
    writeFile(
        dir_ / "walk man.gif",
        test::gifFile(16, 12, {{f0, 0, 0, 10}, {f1, 0, 0, 20}, {patch, 3, 6, 5}, {f0, 0, 0, 40}}));
    // GIF delays count hundredths of a second and the table milliseconds, so 10 becomes 100 and 5
    // becomes 50.
    const std::vector<Expected> frames = {{f0, 100}, {f1, 200}, {f2, 50}, {f0, 400}};
    // With --invert the pixels of every frame change sides, also those the patch did not touch,
    // while the delays stay.
    std::vector<Expected> inverted = frames;
    for (Expected& e : inverted)
        for (std::int32_t y = 0; y < 12; ++y)
            for (std::int32_t x = 0; x < 16; ++x)
                e.picture.setPixel(x, y, isDark(e.picture.pixel(x, y)) ? kWhite : kBlack);

    const Image sheet = pattern(24, 16, 3);
    writeBmpFile(sheet, (dir_ / "sheet.bmp").string());
    // Tiles are numbered row by row from the top left: 24 x 16 pixels cut in 8 x 8 give three
    // columns and two rows, six tiles.
    std::vector<Expected> tiles;
    for (std::int32_t y = 0; y < 16; y += 8)
        for (std::int32_t x = 0; x < 24; x += 8)
            tiles.push_back({cut(sheet, x, y, 8, 8)});
    // --tiles-count=4 takes the top row of three and the first tile of the second row.
    const std::vector<Expected> firstTiles(tiles.begin(), tiles.begin() + 4);

    fs::create_directory(dir_ / "icons");
    const Image battery = pattern(10, 6, 4), cloud = pattern(12, 9, 5), sun = pattern(7, 7, 6);
    writeBmpFile(cloud, (dir_ / "icons" / "cloud.bmp").string());
    writePngFile(battery, (dir_ / "icons" / "battery.png").string());
    writePngFile(sun, (dir_ / "icons" / "sun.png").string());
    // Must be passed over: the folder's cases expect three pictures.
    writeFile(dir_ / "icons" / "notes.txt", "not a picture");
    // By file name, not in the order the files were written above. The three sizes differ, so the
    // table has to give a size for each picture.
    const std::vector<Expected> icons = {{battery}, {cloud}, {sun}};

    using F = ByteFormat;
    // In a shape, the first flag is set for frames and tiles, which share one size, and clear for
    // the folder; the second is set in the RLE cases; the last is set for the animation, the one
    // source with delays.
    const BundleCase cases[] = {
        {"frames, vpages",
         {"--frames", "--bundle", "anim", "walk man.gif"},
         {"anim", F::VerticalPages, true, false, true},
         frames},
        {"frames, each prepared",
         {"--frames", "--bundle", "anim", "--invert", "walk man.gif"},
         {"anim", F::VerticalPages, true, false, true},
         inverted},
        {"frames, hmsb with RLE",
         {"--frames", "--bundle", "anim", "--c-format", "hmsb", "--compress", "rle",
          "walk man.gif"},
         {"anim", F::HorizontalMsb, true, true, true},
         frames},
        {"tiles, the ssd1306 target",
         {"--tiles", "8x8", "--bundle", "sheet", "--target", "ssd1306", "sheet.bmp"},
         {"sheet", F::VerticalPages, true, false, false},
         tiles},
        {"four tiles, hlsb with RLE",
         {"--tiles=8x8", "--tiles-count=4", "--bundle=sheet", "--c-format=hlsb", "--compress=rle",
          "sheet.bmp"},
         {"sheet", F::HorizontalLsb, true, true, false},
         firstTiles},
        {"folder, vpages-msb",
         {"--bundle", "icons", "--c-format", "vpages-msb", "icons"},
         {"icons", F::VerticalPagesMsb, false, false, false},
         icons},
        {"folder, the adafruit-gfx target with RLE",
         {"--bundle", "icons", "--target", "adafruit-gfx", "--compress", "rle", "icons"},
         {"icons", F::HorizontalMsb, false, true, false},
         icons},
    };
    for (const BundleCase& c : cases) {
        SCOPED_TRACE(c.label);
        const test::ToolRun r = convert(c.args);
        // An ASSERT ends the whole test, not just this case: without a header there is nothing for
        // the steps below to compile.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(
            r.out.find(c.shape.name + ".h: " + std::to_string(c.pictures.size()) + " pictures"),
            std::string::npos)
            << r.out;
        // The unpacking code is a file of its own, expected beside the bundle when it is
        // compressed and at no other time.
        EXPECT_EQ(fs::exists(dir_ / "dotmason_rle.h"), c.shape.compressed);
        const std::vector<test::WalkedPicture> back = walk(c.shape);
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(back.size(), c.pictures.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            // The walked bytes are turned back into a picture by the format of the case, so the
            // comparison is of pixels and not of the header's text.
            EXPECT_EQ(pictureFromBytes(back[i].bytes.data(), back[i].bytes.size(), back[i].width,
                                       back[i].height, c.shape.format),
                      c.pictures[i].picture)
                << "picture " << i;
            EXPECT_EQ(back[i].delayMs, c.pictures[i].delayMs) << "picture " << i;
        }
        // Several cases write the same header name. A file left here could stand in for one the
        // next case failed to write, or make its check on dotmason_rle.h wrong.
        fs::remove(dir_ / (c.shape.name + ".h"));
        fs::remove(dir_ / "dotmason_rle.h");
    }
    // Only the bundle is written: no listing or hex stream of any picture.
    EXPECT_FALSE(fs::exists(dir_ / "sheet.bas"));
    EXPECT_FALSE(fs::exists(dir_ / "icons" / "sun.eep"));
}

// A blank picture of 64 x 16 has 64 * 16 / 8 = 128 bytes and packs into 2. The busy one would not
// shrink and keeps its 8, and the second blank one shares the bytes of the first, so the total is
// 2 + 0 + 8 = 10.
TEST_F(BundleToolTest, SavingsArePrintedForEveryPicture) {
    writeBmpFile(Image(64, 16), (dir_ / "blank.bmp").string());
    writeBmpFile(pattern(8, 8, 1), (dir_ / "busy.bmp").string());
    writeBmpFile(Image(64, 16), (dir_ / "blank2.bmp").string());
    const test::ToolRun r =
        convert({"--bundle", "set", "--compress", "rle", "blank.bmp", "busy.bmp", "blank2.bmp"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "blank.bmp: set_blank, 64 x 16 pixels, RLE 128 -> 2 bytes, 98% saved\n"
                     "busy.bmp: set_busy, 8 x 8 pixels, RLE saves nothing on 8 bytes: stored "
                     "plain\n"
                     "blank2.bmp: set_blank2, 64 x 16 pixels, the bytes of set_blank\n"
                     "set.h: 3 pictures, 10 bytes\n");
    // A single header packs the same picture to the same 2 bytes. The line break in front of the
    // text sought shows that the line comes after another one.
    const test::ToolRun one = convert({"--c-array", "auto", "--compress", "rle", "blank.bmp"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_NE(one.out.find("\nblank.h: RLE 128 -> 2 bytes, 98% saved\n"), std::string::npos)
        << one.out;
    EXPECT_NE(fileText(dir_ / "blank.h").find("#define BLANK_STORED_SIZE 2\n"), std::string::npos);
    EXPECT_EQ(fileText(dir_ / "dotmason_rle.h").substr(0, 19), "/* dotmason_rle.h: ");
}

// Each refused call names old.h as its bundle or goes without a bundle, so the one file with known
// contents shows whether anything was written over.
TEST_F(BundleToolTest, RefusalsNameTheFaultAndWriteNothing) {
    writeBmpFile(pattern(20, 16, 1), (dir_ / "sheet.bmp").string());
    writeBmpFile(pattern(4, 4, 1), (dir_ / "a-b.bmp").string());
    writeBmpFile(pattern(4, 4, 2), (dir_ / "a_b.bmp").string());
    writeFile(dir_ / "still.gif", test::gifFile(4, 4, {{pattern(4, 4, 3), 0, 0, 10}}));
    writeFile(dir_ / "old.h", "kept");
    // Exit code 1 stands for pictures that cannot be bundled as asked, 2 for a command line that
    // is wrong in itself. An empty message accepts whatever is printed, since find() of an empty
    // string succeeds at 0.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"--tiles", "8x8", "--bundle", "old", "sheet.bmp"},
         1,
         "sheet.bmp (20 x 16 pixels) is not a whole number of 8 x 8 tiles: 2 x 2 tiles leave 4 "
         "columns and 0 rows over.\nold.h is not written\n"},
        {{"--tiles", "32x8", "--bundle", "old", "sheet.bmp"},
         1,
         "Tiles of 32 x 8 pixels are larger than sheet.bmp (20 x 16 pixels)\nold.h is not "
         "written\n"},
        {{"--bundle", "old", "a-b.bmp", "a_b.bmp"},
         1,
         "a-b.bmp and a_b.bmp would both be named old_a_b.\nold.h is not written\n"},
        {{"--bundle", "old", "missing.bmp"}, 1, ""},
        {{"--tiles", "0x8", "--bundle", "old", "sheet.bmp"}, 2, "--tiles is WIDTHxHEIGHT"},
        {{"--frames", "sheet.bmp"}, 2, "add --bundle NAME"},
        {{"--tiles-count", "3", "--bundle", "old", "sheet.bmp"}, 2, "--tiles-count goes with"},
        {{"--bundle", "old", "--xbm", "sheet.bmp"}, 2, "do not go with it"},
        {{"--bundle", "old", "--target", "raw", "sheet.bmp"}, 2, "--target raw"},
        {{"--bundle", "2old", "sheet.bmp"}, 2, "--bundle: The array name"},
        {{"--compress", "lz4", "sheet.bmp"}, 2, "--compress is rle"},
        {{"--compress", "rle", "sheet.bmp"}, 2, "--compress rle compresses C headers"},
        {{"--compress", "rle", "--target", "micropython", "sheet.bmp"},
         2,
         "--compress rle goes with C headers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const test::ToolRun r = convert(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(fileText(dir_ / "old.h"), "kept");
        // The cases without --bundle would write this listing if they were not refused.
        EXPECT_FALSE(fs::exists(dir_ / "sheet.bas"));
    }
    // A file of one frame still gives it, with a warning.
    const test::ToolRun still = convert({"--frames", "--bundle", "still", "still.gif"});
    EXPECT_EQ(still.exitCode, 0) << still.err;
    EXPECT_EQ(still.err, "warning: still.gif has no frames past the first\n");
    EXPECT_NE(still.out.find("\nstill.h: 1 picture, 4 bytes\n"), std::string::npos) << still.out;
    EXPECT_NE(fileText(dir_ / "still.h").find("still_still_0"), std::string::npos);
}

// A file's part of the names is made as a single header or module of the
// file would name its array: a word of C gets a _ in a header, one of Python
// in a module.
TEST_F(BundleToolTest, PicturesAreNamedAsTheirLanguageNamesASingleArray) {
    // The two patterns differ on purpose: equal pictures share their bytes, and the second name
    // would then not be followed by a frame buffer of its own.
    writeBmpFile(pattern(4, 4, 1), (dir_ / "def.bmp").string());
    writeBmpFile(pattern(4, 4, 2), (dir_ / "int.bmp").string());
    const test::ToolRun header = convert({"--bundle", "set", "def.bmp", "int.bmp"});
    ASSERT_EQ(header.exitCode, 0) << header.err;
    EXPECT_NE(header.out.find("int.bmp: set_int_, "), std::string::npos) << header.out;
    const test::ToolRun module =
        convert({"--bundle", "set", "--target", "micropython", "def.bmp", "int.bmp"});
    ASSERT_EQ(module.exitCode, 0) << module.err;
    const std::string text = fileText(dir_ / "set.py");
    EXPECT_NE(text.find("\nset_def_ = framebuf"), std::string::npos) << text;
    EXPECT_NE(text.find("\nset_int = framebuf"), std::string::npos) << text;
}

// For MicroPython the bundle is a module with a list of framebufs, read here
// by MicroPython's own interpreter.
TEST_F(BundleToolTest, AMicroPythonBundleIsAListOfFramebufs) {
    // Fails instead of skipping, so a machine without the interpreter cannot pass for one where
    // the module was read.
    ASSERT_TRUE(fs::exists(MICROPYTHON_MJS))
        << MICROPYTHON_MJS << " is missing: make deps installs MicroPython's interpreter";
    // Width 13 does not fill whole bytes: a row takes 2 bytes with 3 bits over, which must not
    // show up as pixels.
    const Image a = pattern(13, 9, 1), b = pattern(13, 9, 2);
    writeFile(dir_ / "blink.gif",
              test::gifFile(13, 9, {{a, 0, 0, 25}, {b, 0, 0, 50}, {a, 0, 0, 25}}));
    const test::ToolRun r = convert({"--frames", "--bundle", "blink", "--target", "micropython",
                                     "--c-format", "hmsb", "blink.gif"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string module = fileText(dir_ / "blink.py");
    // The third frame equals the first and becomes a second name for it, not a second copy of the
    // bytes.
    EXPECT_NE(module.find("\nblink_blink_2 = blink_blink_0\n"), std::string::npos) << module;
    const test::CommandRun read = test::run(std::string("node ") + MICROPYTHON_FRAMES + " " +
                                            MICROPYTHON_MJS + " " + (dir_ / "blink.py").string());
    ASSERT_EQ(read.status, 0) << read.output;
    // Builds the text the reading script has to print: for each frame a line with width, height
    // and delay, such as 13 9 250, then nine lines of thirteen digits with 1 for a dark pixel.
    std::string expected;
    const std::pair<const Image*, int> frames[] = {{&a, 250}, {&b, 500}, {&a, 250}};
    for (const auto& [picture, delay] : frames) {
        expected += "13 9 " + std::to_string(delay) + "\n";
        for (std::int32_t y = 0; y < 9; ++y) {
            for (std::int32_t x = 0; x < 13; ++x)
                expected += isDark(picture->pixel(x, y)) ? '1' : '0';
            expected += '\n';
        }
    }
    EXPECT_EQ(read.output, expected);
}

// On AVR, pgm_read_byte() reaches the first 64 KB of flash only.
TEST_F(BundleToolTest, ABundlePastNearFlashIsWarnedAbout) {
    // 900 rows need 113 bands of eight, as 112 hold only 896; times 600 columns that makes 67800
    // bytes, above the 65536 of 64 KB.
    writeBmpFile(pattern(600, 900, 1), (dir_ / "big.bmp").string());
    const test::ToolRun r = convert({"--bundle", "big", "big.bmp"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "warning: big.h holds 67800 bytes of pictures: on AVR, flash past the first "
                     "64 KB needs far pointers (pgm_read_byte_far)\n");
    // The same bytes again: the warning hangs on where the array is placed, not on its size alone.
    const test::ToolRun plain = convert({"--bundle", "big", "--target", "ssd1306", "big.bmp"});
    EXPECT_EQ(plain.err, "") << "no PROGMEM, no warning";
}

} // namespace
} // namespace dm
