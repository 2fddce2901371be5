// dotmason-font as users run it, and its headers built by the tool chains
// they put them in.

#include "font/FontTable.h"
#include "picture/Bmp.h"

#include "tests/font/FontFiles.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace dm {
namespace {

namespace fs = std::filesystem;

// What one command line left behind. The status stays -1 unless the shell exits normally, so an
// abnormal end can't pass for an expected exit code such as 0, 1 or 2.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Makes one shell word of any text, spaces and line feeds included. Between single quotes the
// shell treats no character as special except the quote itself, so each one closes the word, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Drives the built program through the shell rather than calling its functions, so that exit
// status, both output streams and files are all checked as a user meets them. font() and
// buildAndRun() both go through shell(), which makes relative names such as font.h resolve inside
// dir_.
class FontToolTest : public ScratchDirTest {
protected:
    // Runs a command line in the test's directory.
    Outcome shell(const std::string& command) const {
        // The command goes in as raw shell text, so callers quote their own arguments. The
        // redirections bind to what directly precedes them: in a chain of commands only the last
        // one's output would be captured.
        const std::string line = "cd " + quoted(dir_.string()) + " && " + command + " >" +
                                 quoted((dir_ / "out.txt").string()) + " 2>" +
                                 quoted((dir_ / "err.txt").string());
        const int status = std::system(line.c_str());
        // WEXITSTATUS means something only when WIFEXITED holds. A failed std::system gives -1,
        // which doesn't count as a normal exit and so ends up as -1 here too.
        Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(dir_ / "out.txt"),
                  fileText(dir_ / "err.txt")};
        // The captures go once they have been read, so that filesHere() lists only what the test
        // and the tool wrote.
        fs::remove(dir_ / "out.txt");
        fs::remove(dir_ / "err.txt");
        return r;
    }
    // Every argument is quoted, so a family name with spaces or a sample text with a line feed
    // reaches the tool as a single argument.
    Outcome font(const std::vector<std::string>& args) const {
        std::string line = quoted(DOTMASON_FONT);
        for (const std::string& a : args)
            line += " " + quoted(a);
        return shell(line);
    }
    // Builds a program from one source file beside the header and runs it.
    std::string buildAndRun(const std::string& compiler, const std::string& source,
                            const std::string& code, const std::string& args = "") const {
        writeFile(dir_ / source, code);
        // With -Werror any warning the generated header raises fails the build, so the header has
        // to be clean under -Wall -Wextra -pedantic as well as correct.
        const Outcome build =
            shell(compiler + " -Wall -Wextra -Werror -pedantic -o prog " + source);
        // EXPECT and not ASSERT: GoogleTest's fatal assertions return without a value, so they
        // can't stand in a function that returns a string.
        EXPECT_EQ(build.status, 0) << compiler << ": " << build.err << build.out;
        // args is appended unquoted because it may hold several arguments; the caller quotes those
        // that need it.
        const Outcome run = shell("./prog " + args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    std::vector<std::string> filesHere() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no specified order, so they are sorted to be
        // comparable with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Draws a string from the compiled GFX header as the display library's
// drawChar does: a glyph's bits run MSB first from its bitmapOffset, its box
// sits xOffset, yOffset from the cursor on the baseline, the cursor moves by
// xAdvance, a line feed goes yAdvance down. The first cursor stands where the
// tool's sample puts it: right of the text's ink that reaches left of the
// pen, below the rise of the table's tallest glyph. Prints the ink drawn
// outside the W x H canvas, then the canvas row by row.
constexpr const char* kGfxDrawer = R"(#include <stdio.h>
#include <stdlib.h>
#include "font.h"
int main(int argc, char **argv) {
    const GFXfont *font = &sample;
    const char *text = argv[3], *p;
    int w = atoi(argv[1]), h = atoi(argv[2]), x0 = 0, baseline = 0, outside = 0, i, x, y;
    unsigned char *canvas = (unsigned char *)calloc((size_t)(w * h), 1);
    (void)argc;
    for (i = 0; i <= font->last - font->first; ++i)
        if (-font->glyph[i].yOffset > baseline)
            baseline = -font->glyph[i].yOffset;
    for (p = text; *p; ++p) {
        unsigned c = (unsigned char)*p;
        if (c >= font->first && c <= font->last && -font->glyph[c - font->first].xOffset > x0)
            x0 = -font->glyph[c - font->first].xOffset;
    }
    x = x0;
    y = baseline;
    for (p = text; *p; ++p) {
        unsigned c = (unsigned char)*p, bit = 0;
        const GFXglyph *g;
        int gx, gy;
        if (c == '\n') {
            x = x0;
            y += font->yAdvance;
            continue;
        }
        if (c < font->first || c > font->last)
            continue;
        g = &font->glyph[c - font->first];
        for (gy = 0; gy < g->height; ++gy)
            for (gx = 0; gx < g->width; ++gx, ++bit)
                if (font->bitmap[g->bitmapOffset + bit / 8] & (0x80 >> (bit % 8))) {
                    int px = x + g->xOffset + gx, py = y + g->yOffset + gy;
                    if (px < 0 || py < 0 || px >= w || py >= h)
                        ++outside;
                    else
                        canvas[py * w + px] = 1;
                }
        x += g->xAdvance;
    }
    printf("%d\n", outside);
    for (y = 0; y < h; ++y) {
        for (x = 0; x < w; ++x)
            putchar(canvas[y * w + x] ? '#' : '.');
        putchar('\n');
    }
    free(canvas);
    return 0;
}
)";

// Writes a picture in the output format of kGfxDrawer. The leading 0 stands for the drawer's count
// of ink outside the canvas, so comparing the two texts also demands that no glyph pixel falls
// beyond the sample's edges.
std::string pictureRows(const Image& picture) {
    std::string rows = "0\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            rows += isDark(picture.pixel(x, y)) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

// Draws one text along two paths, the tool's own sample picture and a program compiled with the
// generated header, and wants the same pixels from both. An error in bit packing, offsets,
// advances or line height on either side shows up as a differing row.
TEST_F(FontToolTest, GfxHeaderDrawsExactlyTheSample) {
    // The line feed brings yAdvance into play, and g, j and y reach below the baseline. The drawer
    // moves by xAdvance alone, so pairs such as fi and AV match only if the sample is set without
    // ligatures or kerning.
    const std::string text = "Hello, gjy! {Q@7}\nfi |_ AV";
    for (const char* fontFile : {test::kDejaVuSans, test::kDejaVuMono, test::kTerminusPcf}) {
        SCOPED_TRACE(fontFile);
        // 16 pixels suits all three fonts: the Terminus file has no other size, as the refusal of
        // --px 13 further down shows.
        const Outcome made = font({fontFile, "--px", "16", "--c-array", "sample", "--out", "font.h",
                                   "--sample", text, "--sample-out", "sample.bmp"});
        ASSERT_EQ(made.status, 0) << made.err;
        const Image sample = readBmpFile((dir_ / "sample.bmp").string());
        // These become argv[1] to argv[3] of the drawer: width, height and text. Taking the canvas
        // size from the picture makes both outputs have the same number of rows and columns.
        const std::string args = std::to_string(sample.width()) + " " +
                                 std::to_string(sample.height()) + " " + quoted(text);
        EXPECT_EQ(buildAndRun("gcc -std=c99", "draw.c", kGfxDrawer, args), pictureRows(sample));
        EXPECT_EQ(buildAndRun("g++ -std=c++17", "draw.cpp", kGfxDrawer, args), pictureRows(sample));
    }
}

// Prints what the fixed header defines and every byte and code of its tables.
constexpr const char* kFixedPrinter = R"(#include <stdio.h>
#include "font.h"
int main(void) {
    unsigned long i;
    printf("%lu %lu %d %d %d %d\n", (unsigned long)T_FIRST, (unsigned long)T_LAST, T_CELL_WIDTH,
           T_CELL_HEIGHT, T_BYTES_PER_GLYPH, T_COUNT);
    for (i = 0; i < sizeof t; ++i)
        printf("%u ", (unsigned)t[i]);
    printf("\n%u\n", (unsigned)sizeof t_codes[0]);
    for (i = 0; i < T_COUNT; ++i)
        printf("%lu ", (unsigned long)t_codes[i]);
    printf("\n");
    return 0;
}
)";

// Checks the fixed header against a table made in this process by the library. The compiled header
// prints its macros, bytes and codes, and the same text is put together from the FixedTable, so
// the two must agree number for number.
TEST_F(FontToolTest, FixedHeaderHoldsTheTableWithItsCodes) {
    struct Case {
        const char* font;
        // The order matters: the loop reads the character set from args[1] and tells the cases
        // apart by the option name in args[2].
        std::vector<std::string> args;
        // Expected size in bytes of one entry of t_codes. Codes up to 0x44F fit in 2 bytes, while
        // U+1F600 is above 0xFFFF and needs 4.
        std::size_t codeSize;
    };
    const Case cases[] = {
        {test::kTerminusPcf, {"--chars", "32-126,0x410-0x44F", "--c-format", "hmsb"}, 2},
        {test::kDejaVuMono, {"--chars", "65-70,U+1F600", "--missing", "notdef"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        std::vector<std::string> args{c.font, "--table", "fixed", "--c-array",
                                      "t",    "--out",   "font.h"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome made = font(args);
        ASSERT_EQ(made.status, 0) << made.err;
        font::Font f = font::Font::open(c.font);
        // Whatever is not set here stays at its default, just as the command line leaves out the
        // matching options. The comparison therefore relies on the tool and TableChoice having the
        // same defaults.
        font::TableChoice choice;
        choice.kind = font::TableKind::Fixed;
        choice.chars = font::parseCharSet(c.args[1]);
        if (c.args[2] == "--c-format")
            choice.format = ByteFormat::HorizontalMsb;
        else
            choice.missing = font::Missing::Notdef;
        const font::MadeTable table = font::makeTable(f, choice);
        const font::FixedTable& t = *table.fixed;
        std::ostringstream expected;
        // Has to follow the printf calls of kFixedPrinter exactly, down to the space after the
        // last number of a row. front() and back() need at least one code in the table.
        expected << static_cast<unsigned long>(t.codes.front()) << " "
                 << static_cast<unsigned long>(t.codes.back()) << " " << t.grid.cell.width << " "
                 << t.grid.cell.height << " " << t.bytesPerGlyph << " " << t.codes.size() << "\n";
        // unsigned{b} makes the stream write a number; a plain uint8_t would come out as a
        // character.
        for (std::uint8_t b : t.bytes)
            expected << unsigned{b} << " ";
        expected << "\n" << c.codeSize << "\n";
        for (char32_t code : t.codes)
            expected << static_cast<unsigned long>(code) << " ";
        expected << "\n";
        EXPECT_EQ(buildAndRun("gcc -std=c99", "print.c", kFixedPrinter), expected.str());
        EXPECT_EQ(buildAndRun("g++ -std=c++17", "print.cpp", kFixedPrinter), expected.str());
    }
}

// Reads every table from program memory, so that it is kept in the image.
constexpr const char* kAvrReader = R"(#include "font.h"
volatile uint8_t sink;
int main(void) {
    unsigned i;
#ifdef GFX
    for (i = 0; i < sizeof sample_bitmaps; ++i)
        sink = pgm_read_byte(&sample_bitmaps[i]);
    for (i = 0; i < sizeof sample_glyphs; ++i)
        sink = pgm_read_byte((const uint8_t *)sample_glyphs + i);
    sink = pgm_read_byte((const uint8_t *)&sample + 4);
#else
    for (i = 0; i < sizeof sample; ++i)
        sink = pgm_read_byte(&sample[i]);
    sink = pgm_read_byte((const uint8_t *)sample_codes);
#endif
    return 0;
}
)";

// Nothing runs on a device here. The program is built for the ATmega328P and the addresses of its
// symbols tell whether the tables were placed in flash or in RAM.
TEST_F(FontToolTest, HeadersBuildForAnAvrWithTheTablesInFlash) {
    writeFile(dir_ / "avr.c", kAvrReader);
    for (const char* table : {"gfx", "fixed"}) {
        SCOPED_TRACE(table);
        const Outcome made = font({test::kDejaVuSans, "--table", table, "--chars",
                                   "32-90,0xC0-0xFF", "--c-array", "sample", "--out", "font.h"});
        ASSERT_EQ(made.status, 0) << made.err;
        // kAvrReader names different arrays for each kind of table, and GFX picks the branch that
        // matches the header just written.
        const std::string define = std::string(table) == "gfx" ? " -DGFX" : "";
        const Outcome build = shell("avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror" +
                                    define + " -o avr.elf avr.c");
        ASSERT_EQ(build.status, 0) << build.err << build.out;
        // Symbols in flash sit below the data space's 0x800000 in the ELF's addresses.
        const Outcome symbols = shell("avr-nm avr.elf");
        std::istringstream lines(symbols.out);
        std::string address, kind, name;
        int found = 0;
        // Takes three fields per symbol, as nm prints a defined one. The prefix test covers sample
        // itself and the names built on it, such as sample_bitmaps, sample_glyphs and
        // sample_codes.
        while (lines >> address >> kind >> name)
            if (name.rfind("sample", 0) == 0) {
                ++found;
                // nm prints hexadecimal without a prefix, hence base 16. A table left in RAM at
                // 0x100 would be listed as 0x800100 and fail here.
                EXPECT_LT(std::stoul(address, nullptr, 16), 0x800000u) << name;
            }
        // Without this the test would pass when no symbol matched, since the address check would
        // never run.
        EXPECT_GE(found, 1);
    }
}

// No --c-array is given, so the table's name has to come from family, style and size: "DejaVu Sans
// Mono:bold" at 12 points gives dejavu_sans_mono_bold_12pt. No --table or --chars is given either,
// so the summary line also pins the defaults.
TEST_F(FontToolTest, WritesTheSheetAndNamesTablesAfterTheFont) {
    const Outcome r =
        font({"DejaVu Sans Mono:bold", "--pt", "12", "--out", "mono.h", "--sheet", "sheet.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string header = fileText(dir_ / "mono.h");
    EXPECT_NE(header.find("static const GFXfont dejavu_sans_mono_bold_12pt PROGMEM"),
              std::string::npos);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips
    // one byte.
    EXPECT_EQ(fileText(dir_ / "sheet.png").substr(1, 3), "PNG");
    // 12 points come out as 24 pixels, two to the point. 95 is the size of the range 32 to 126,
    // counted as 126 - 32 + 1.
    EXPECT_NE(r.out.find("DejaVu Sans Mono Bold 24 px, 95 glyphs, GFX font"), std::string::npos)
        << r.out;
}

// Missing characters are no error as long as some remain: 65 is in the font, so the status is 0.
// The exact comparison of err also rules out a second line of warnings. A set with nothing left is
// refused instead, as the next test shows.
TEST_F(FontToolTest, WarnsOfMissingCharactersInOneLine) {
    const Outcome r = font(
        {test::kTerminusPcf, "--chars", "65,U+3042,U+1F600", "--table", "fixed", "--out", "t.h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, std::string("dotmason-font: warning: ") + test::kTerminusPcf +
                         ": U+3042, U+1F600 not in the font\n");
}

TEST_F(FontToolTest, RefusesBadInputWritingNothing) {
    // Has a font's file name but no font data, so only reading the content can reveal it.
    writeFile(dir_ / "notes.ttf", std::string(5000, 'x'));
    // 0xE9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence, which is cut off here by
    // the end of the text. After c, a and f it is byte 4, counted from 1, as the expected message
    // says.
    writeFile(dir_ / "latin1.txt", "caf\xE9");
    struct Case {
        std::vector<std::string> args;
        // 2 marks a command line that is wrong in itself, 1 a request that fails once fonts or
        // files are looked at. So --px 300 gives 2, while --px 13 is a valid number that gives 1
        // because the Terminus file lacks that size.
        int status;
        // A part of the message, looked for anywhere in the error output.
        std::string words;
    };
    const Case cases[] = {
        {{}, 2, "no FONT given"},
        {{test::kDejaVuSans, "--px", "300", "--out", "a.h"},
         2,
         "--px takes a whole number from 4 to 255"},
        {{test::kDejaVuSans, "--chars", "126-32", "--out", "a.h"},
         2,
         "--chars: The character range \"126-32\" is reversed"},
        {{test::kDejaVuSans, "--chars", "0x110000", "--out", "a.h"}, 2, "above U+10FFFF"},
        {{test::kDejaVuSans, "--table", "grid", "--out", "a.h"},
         2,
         "--table is gfx or fixed, not 'grid'"},
        {{test::kDejaVuSans, "--c-array", "int", "--out", "a.h"}, 2, "is a word of C or C++"},
        {{test::kDejaVuSans, "--sheet", "a.gif"}, 2, "'a.gif' is to be a .png or .bmp picture"},
        {{test::kDejaVuSans, "--sample", "x", "--out", "a.h"},
         2,
         "--sample and --sample-out go together"},
        {{test::kDejaVuSans}, 2, "nothing to write"},
        {{test::kDejaVuSans, "--bogus", "--out", "a.h"}, 2, "unknown option --bogus"},
        {{"notes.ttf", "--out", "a.h"}, 1, "Cannot read font \"notes.ttf\". It is no font file"},
        {{"Nonexistent Sans", "--out", "a.h"},
         1,
         "The font family \"Nonexistent Sans\" is not installed; installed families like it: "
         "\"DejaVu Sans"},
        {{test::kTerminusPcf, "--px", "13", "--out", "a.h"}, 1, "its sizes are 16 pixels"},
        {{test::kTerminusPcf, "--chars", "U+3042", "--out", "a.h"},
         1,
         "none of the characters asked for"},
        {{test::kDejaVuSans, "--px", "200", "--out", "a.h"},
         1,
         "beyond the -128 to 127 a GFX font record holds"},
        {{test::kDejaVuSans, "--chars-from", "latin1.txt", "--out", "a.h"},
         1,
         "Cannot read characters from \"latin1.txt\". The text is not UTF-8: byte 4"},
        {{test::kDejaVuSans, "--face", "2", "--out", "a.h"}, 1, "It has no face 2"},
    };
    for (const Case& c : cases) {
        const Outcome r = font(c.args);
        EXPECT_EQ(r.status, c.status) << c.words;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        // Only the two input files may be there after each run, which shows that a refused command
        // leaves no output file, not even a partial one.
        EXPECT_EQ(filesHere(), (std::vector<std::string>{"latin1.txt", "notes.ttf"})) << c.words;
    }
}

TEST_F(FontToolTest, AnswersHelpVersionAndListsFamilies) {
    const Outcome help = font({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: dotmason-font FONT", 0), 0u);
    const Outcome version = font({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("dotmason-font ", 0), 0u);
    const Outcome list = font({"--list-families"});
    EXPECT_EQ(list.status, 0);
    // The line feeds around each name make it match a whole line, so "DejaVu Sans Mono" can't
    // stand in for "DejaVu Sans". The one put before list.out lets the first family match too. All
    // three families must be installed on the machine.
    for (const char* family : {"\nDejaVu Sans\n", "\nTerminus\n", "\nUnifont\n"})
        EXPECT_NE(("\n" + list.out).find(family), std::string::npos) << family;
}

TEST_F(FontToolTest, CharactersComeFromTheFirmwareText) {
    // The literal is split because a hex escape takes every hex digit that follows: joined up,
    // \xB0C would be read as one escape. The bytes C2 B0 are the degree sign in UTF-8.
    writeFile(dir_ / "strings.txt", "Temp: 21\xC2\xB0"
                                    "C\nOK\n");
    const Outcome r = font({test::kDejaVuSans, "--chars-from", "strings.txt", "--table", "fixed",
                            "--c-array", "t", "--out", "t.h"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string header = fileText(dir_ / "t.h");
    // The text has 14 characters. Its two line feeds get no glyph, which leaves 12, with the two
    // bytes of the degree sign counted as the single code 0xB0.
    EXPECT_NE(header.find("#define T_COUNT 12\n"), std::string::npos) << header.substr(0, 600);
    // The codes stand in ascending order, not in the order of the text, and the header breaks the
    // row after eight of them.
    EXPECT_NE(
        header.find("0x20, 0x31, 0x32, 0x3A, 0x43, 0x4B, 0x4F, 0x54,\n    0x65, 0x6D, 0x70, 0xB0"),
        std::string::npos);
}

} // namespace
} // namespace dm
