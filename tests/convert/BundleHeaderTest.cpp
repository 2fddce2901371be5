// Several pictures in one header: compiled for the host, walked through
// NAME_frames[] and decoded back; and what a bundle refuses.

#include "convert/BundleHeader.h"
#include "base/Error.h"
#include "convert/RleBytes.h"

#include "tests/support/BundleWalk.h"
#include "tests/support/CommandRun.h"
#include "tests/support/Noise.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// Blackens rows 0, every, 2 * every and so on; the other rows stay as Image makes them. An `every`
// above the height leaves just the top row black, which gives a picture of two long runs. It must
// be above zero, or the loop would not move on.
Image stripes(std::int32_t width, std::int32_t height, int every) {
    Image image(width, height);
    for (std::int32_t y = 0; y < height; y += every)
        for (std::int32_t x = 0; x < width; ++x)
            image.setPixel(x, y, kBlack);
    return image;
}

struct Entry {
    Image picture;
    std::string name;
    std::optional<std::int32_t> delay;
};

// The shape goes both to write() and to the program that walks the header, so the name, the format
// and the compression used on the two sides cannot drift apart.
struct BundleCase {
    test::BundleShape shape;
    bool progmem;
    std::vector<Entry> entries;
};

// The search goes on one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class BundleHeaderTest : public ScratchDirTest {
protected:
    std::string path(const std::string& name) const { return (dir_ / (name + ".h")).string(); }

    // Writes the bundle as the shape's name plus ".h" into the scratch directory. The RLE decoder
    // goes into the same directory, which the host build passes with -I. Each entry gets a made-up
    // source name, such as "0.png" for "0".
    void write(const BundleCase& c) const {
        BundleHeader header(path(c.shape.name), c.shape.name,
                            {c.shape.format,
                             {OnesRule::Dark, c.progmem ? Declaration::Progmem : Declaration::Const,
                              c.shape.compressed}});
        for (const Entry& e : c.entries)
            header.add(e.picture, e.name, e.name + ".png", e.delay);
        header.finish();
        if (c.shape.compressed)
            writeRleDecoder(dir_.string());
    }
};

TEST_F(BundleHeaderTest, HostCompilersWalkTheFramesTableBackToEveryPicture) {
    // The third picture fills neither its last byte nor its last band: 13 pixels are a byte and 5
    // bits, 10 rows are a band and 2 rows.
    const Image a = stripes(16, 16, 3), b = test::dots(16, 16, 1), c = stripes(13, 10, 2);
    // Between them the cases mix picture sizes in one bundle, repeat a picture under another name,
    // and leave out the delay of some or all entries.
    const BundleCase cases[] = {
        {{"anim", ByteFormat::VerticalPages, true, false, true},
         true,
         {{a, "0", 100}, {b, "1", 40}, {a, "2", 100}}},
        {{"icons", ByteFormat::HorizontalMsb, false, true, false},
         true,
         {{a, "a", {}}, {c, "c", {}}, {b, "b", {}}, {c, "c_again", {}}}},
        {{"sheet", ByteFormat::HorizontalLsb, false, true, true},
         false,
         {{c, "x", 7}, {test::dots(9, 3, 2), "y", {}}}},
        {{"pages", ByteFormat::VerticalPagesMsb, false, false, false},
         false,
         {{test::dots(5, 12, 3), "p", {}}, {c, "q", {}}}},
    };
    for (const BundleCase& bundle : cases) {
        SCOPED_TRACE(bundle.shape.name);
        write(bundle);
        const std::string header = fileText(path(bundle.shape.name));
        // With PROGMEM each "static const" has to bring its own attribute, so the two counts must
        // agree; without it the attribute must not appear at all.
        EXPECT_EQ(count(header, "] PROGMEM = {"),
                  bundle.progmem ? count(header, "static const") : 0);
        writeFile(dir_ / "walk.src", test::bundleWalkProgram(bundle.shape));
        // The file is named walk.src, so -x alone decides the language, and one source has to pass
        // as C99 and as C++17 with warnings as errors.
        for (const std::string compiler : {"gcc -std=c99 -x c", "g++ -std=c++17 -x c++"}) {
            SCOPED_TRACE(compiler);
            const std::string exe = (dir_ / "walk").string();
            const test::CommandRun build =
                test::run(compiler + " -pedantic -Wall -Wextra -Werror -I" + dir_.string() +
                          " -o " + exe + " " + (dir_ / "walk.src").string());
            // A failed build has to end the test here: both compilers write to the same path, so
            // the program of the one before could be run instead.
            ASSERT_EQ(build.status, 0) << build.output << header;
            const test::CommandRun walked = test::run(exe);
            ASSERT_EQ(walked.status, 0) << walked.output;
            const std::vector<test::WalkedPicture> back = test::readWalk(walked.output);
            ASSERT_EQ(back.size(), bundle.entries.size()) << walked.output;
            for (std::size_t i = 0; i < back.size(); ++i) {
                const Entry& e = bundle.entries[i];
                // An entry without a delay has to come back as 0, as "y" in the sheet does.
                EXPECT_EQ(back[i].delayMs, static_cast<unsigned long>(e.delay.value_or(0)));
                // The bytes are read at the size the program reported, not at the entry's own, so
                // a wrong size in the header shows as well.
                EXPECT_EQ(pictureFromBytes(back[i].bytes.data(), back[i].bytes.size(),
                                           back[i].width, back[i].height, bundle.shape.format),
                          e.picture)
                    << "picture " << i;
            }
        }
    }
}

// On the AVR the arrays and the table of pointers are in flash, read with
// pgm_read_ptr() and decoded there.
TEST_F(BundleHeaderTest, CompilesForTheAtmega328pWithTheTableInFlash) {
    // A missing cross compiler fails the test instead of skipping it.
    ASSERT_EQ(test::run("avr-gcc --version").status, 0)
        << "avr-gcc is missing: make deps installs it";
    write({{"icons", ByteFormat::VerticalPages, true, true, true},
           true,
           {{stripes(8, 16, 2), "a", 50}, {test::dots(8, 16, 4), "b", 60}}});
    // The volatile sink makes each pass of the loop count as a visible effect, so -Os cannot drop
    // the reads, and with them the arrays whose symbols are looked up below.
    writeFile(dir_ / "avr.c", R"(#include "icons.h"
volatile uint8_t sink;
int main(void) {
    uint8_t out[ICONS_SIZE];
    uint8_t i;
    for (i = 0; i < ICONS_COUNT; ++i) {
        const uint8_t* stored = (const uint8_t*)pgm_read_ptr(&icons_frames[i]);
        size_t n = dm_rle_decode(stored, pgm_read_dword(&icons_stored_sizes[i]), out, sizeof out);
        sink = (uint8_t)(n + pgm_read_byte(&icons_compressed[i]) + pgm_read_dword(&icons_delays_ms[i]));
    }
    return 0;
}
)");
    const std::string elf = (dir_ / "avr.elf").string();
    const test::CommandRun build =
        test::run("avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror -o " + elf + " " +
                  (dir_ / "avr.c").string());
    ASSERT_EQ(build.status, 0) << build.output << fileText(dir_ / "icons.h");
    const test::CommandRun symbols = test::run("avr-nm " + elf);
    // avr-nm marks a local symbol in the text section with a small t, and that section lies in
    // flash. A table placed in RAM would carry another letter.
    for (const std::string name : {"icons_frames", "icons_a", "icons_b", "icons_stored_sizes"})
        EXPECT_NE(symbols.output.find(" t " + name + "\n"), std::string::npos)
            << name << " is not in flash:\n"
            << symbols.output;
}

TEST_F(BundleHeaderTest, SamePicturesAreStoredOnceAndLargerRleStaysPlain) {
    BundleHeader header(path("set"), "set",
                        {ByteFormat::VerticalPages, {OnesRule::Dark, Declaration::Progmem, true}});
    // 40 is more than the height, so only the top row is black: in vertical pages 32 equal bytes
    // for the first band, then 96 zeros.
    const Image flat = stripes(32, 32, 40);
    header.add(flat, "a", "a.png");
    const BundlePicture& again = header.add(flat, "b", "b.png");
    EXPECT_EQ(again.sameAs, std::optional<std::size_t>(0));
    // Same bytes at another size are another picture.
    EXPECT_FALSE(header.add(stripes(64, 16, 40), "wide", "wide.png").sameAs);
    const BundlePicture& noisy = header.add(test::dots(32, 32, 9), "noisy", "noisy.png");
    // The grain takes 32 * 32 / 8 = 128 bytes plain. Where RLE would need more than that, the
    // plain bytes are kept and the flag stays off.
    EXPECT_FALSE(noisy.compressed);
    EXPECT_EQ(noisy.storedSize, noisy.size);
    header.finish();
    const std::string text = fileText(path("set"));
    // The arrays are those of a, wide and noisy; b adds none, as it is only a #define for a's.
    EXPECT_EQ(count(text, "static const uint8_t set_"), 3u + 1u); // three arrays and compressed[]
    EXPECT_NE(text.find("#define set_b set_a\n"), std::string::npos) << text;
    // One flag for each picture in the order of adding, so b has its own entry although it shares
    // a's array.
    EXPECT_NE(text.find("set_compressed[SET_COUNT] PROGMEM = {\n    1, 1, 1, 0\n"),
              std::string::npos)
        << text;
    // Two runs each for the flat pictures, the grain plain.
    EXPECT_EQ(header.storedBytes(), 4u + 4u + 128u);
}

TEST_F(BundleHeaderTest, RefusesNamesTwiceOrOfItsOwnAndLeavesTheFileAlone) {
    writeFile(path("set"), "old");
    const Image one(4, 4);
    {
        // This bundle goes out of scope without finish(), so the old file must still be there at
        // the end.
        BundleHeader header(path("set"), "set", {});
        header.add(one, "logo", "logo.png");
        try {
            header.add(one, "logo", "art/logo.bmp");
            ADD_FAILURE() << "a second logo was taken";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "logo.png and art/logo.bmp would both be named set_logo");
        }
        // It would be named set_frames, which is the name of the bundle's own table.
        EXPECT_THROW(header.add(one, "frames", "frames.png"), Error);
        EXPECT_THROW(header.add(Image(), "empty", "empty.png"), Error);
    }
    BundleHeader words(path("SET"), "SET", {});
    // Added to the prefix this gives SET_COUNT, the macro holding the number of pictures.
    EXPECT_THROW(words.add(one, "COUNT", "COUNT.png"), Error);
    EXPECT_THROW(words.add(one, "H", "h.png"), Error);
    // Both adds above were refused and left nothing behind, so the bundle is still empty.
    EXPECT_THROW(words.finish(), Error); // no pictures
    BundleHeader keyword(path("char16"), "char16", {});
    // Neither part is reserved alone, but joined they give char16_t, a keyword in C++.
    EXPECT_THROW(keyword.add(one, "t", "t.png"), Error);
    EXPECT_EQ(fileText(path("set")), "old");
    EXPECT_FALSE(std::filesystem::exists(path("SET")));
}

} // namespace
} // namespace dm
