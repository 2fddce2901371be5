/*
 * Runs picture conversions in a scratch folder and checks what they leave behind: the listing, the
 * hex stream file, the memo lines, the returned texts and the ConversionState. A test sets fields
 * of the fixture's input, calls convert, then reads the files back as raw bytes. Input and state
 * carry over from one conversion to the next within a test, which the tests on failures and
 * repeats rely on. Much of the code covers refusals, where the folder's contents must stay as they
 * were and the state shows how far the conversion got.
 */
#include "convert/Conversion.h"

#include "base/Error.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {
namespace {

namespace fs = std::filesystem;

using test::writeFile;

// The 2 x 8 picture whose left column is dark and whose right column is dark
// only in its top row: one band, bytes FF and 01.
Image twoByEight() {
    Image picture(2, 8);
    for (int y = 0; y < 8; ++y)
        picture.setPixel(0, y, kBlack);
    picture.setPixel(1, 0, kBlack);
    return picture;
}

// A 12 x 3 picture whose six bytes in the horizontal layout are 01 to 06 in
// their high nibbles: row y, byte j holds 16 * (2y + j + 1).
Image twelveByThree() {
    Image picture(12, 3);
    for (int y = 0; y < 3; ++y)
        for (int j = 0; j < 2; ++j) {
            // Runs from 1 to 6, so it fits the four bits drawn below. Row 1, byte 0 gives 3,
            // binary 0011: pixels 2 and 3 turn dark and the byte reads 30.
            const int value = 2 * y + j + 1;
            for (int bit = 0; bit < 4; ++bit)
                if (value & (8 >> bit))
                    picture.setPixel(8 * j + bit, y, kBlack);
        }
    return picture;
}

// GoogleTest builds a new fixture for each test, so input starts with its defaults and state
// empty; inside a test both keep what earlier conversions and assignments left in them.
class ConversionTest : public ScratchDirTest {
protected:
    ConversionOutcome convert(Layout layout, const Image& picture, const std::string& name) {
        return convertPicture(layout, picture, (dir / name).string(), input, state);
    }
    std::string file(const std::string& name) const {
        // A non-fatal check, used because a function that returns a value cannot hold an ASSERT;
        // it puts the name of the missing file in the report.
        EXPECT_TRUE(fs::exists(dir / name)) << name;
        return test::fileText(dir / name);
    }
    // Lists the folder's own entries, not those of subfolders. Comparing the whole set also
    // catches stray temporary files, which checks on single names would miss.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    const fs::path& dir = dir_;
    FixedConversionInput input;
    ConversionState state;
};

TEST_F(ConversionTest, VerticalTwoByEightWritesListingHexStreamMemoAndState) {
    const ConversionOutcome outcome = convert(Layout::Vertical, twoByEight(), "logo.bmp");
    const std::string doc = (dir / "logo.bmp").string();

    // The title names the picture by its full path, and one more line end follows the last data
    // line.
    EXPECT_EQ(file("logo.bas"), ";" + doc + " (2 x 8)\r\nData: $FF,$01;\r\n\r\n");
    EXPECT_EQ(file("logo.eep"), "FF01\r\n");
    EXPECT_EQ(files(), (std::set<std::string>{"logo.bas", "logo.eep"}));
    EXPECT_EQ(input.memo, (std::vector<std::string>{";" + doc + " (2 x 8)", "Data: $FF,$01;"}));

    // 2 x 8 is 16 pixels, and 16 / 8 gives the 2 bytes. The units follow the layout: a vertical
    // byte covers one column and eight rows, so X counts in bits and Y in bytes.
    EXPECT_EQ(outcome.sizeText, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2");
    EXPECT_EQ(outcome.unitX, "BITS");
    EXPECT_EQ(outcome.unitY, "BYTES");
    EXPECT_EQ(state.convertedPath, doc);
    EXPECT_EQ(state.hexStreamPath, (dir / "logo.eep").string());
    EXPECT_EQ(state.hexLine, "FF01");
    EXPECT_EQ(state.convWidth, 2);
    EXPECT_EQ(state.convHeight, 8);
    EXPECT_EQ(state.pixelCount, 16);
    EXPECT_FALSE(state.horizontalLayout);
}

TEST_F(ConversionTest, VerticalListingShapes) {
    // All dark and ten rows high, so the second band has only rows 8 and 9. The top row sits in
    // the lowest bit, which makes those bytes 03.
    Image threeByTen(3, 10);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 10; ++y)
            threeByTen.setPixel(x, y, kBlack);

    struct Case {
        const char* what;
        Image picture;
        bool lineEnds;
        std::string header, prefix, separator;
        std::string listingBody; // what follows the title line
        std::string hex;
    } cases[] = {
        {"two bands, the second padded with 0 bits", threeByTen, true, "Data: ", "$", ",",
         "Data: $FF,$FF,$FF;\r\nData: $03,$03,$03;\r\n\r\n", "FFFFFF030303\r\n"},
        {"data lines run on without cbLF", threeByTen, false, "Data: ", "$", ",",
         "Data: $FF,$FF,$FF;Data: $03,$03,$03;\r\n", "FFFFFF030303\r\n"},
        {"empty separator and header", threeByTen, true, "", "$", "",
         "$FF$FF$FF;\r\n$03$03$03;\r\n\r\n", "FFFFFF030303\r\n"},
        {"texts longer than a table cell", threeByTen, true, "  ", "0x0000000000000", " , ",
         "  0x0000000000000FF , 0x0000000000000FF , 0x0000000000000FF;\r\n"
         "  0x000000000000003 , 0x000000000000003 , 0x000000000000003;\r\n\r\n",
         "FFFFFF030303\r\n"},
        {"no rows: no data line", Image(4, 0), true, "Data: ", "$", ",", "\r\n", "\r\n"},
        {"no columns: the header alone", Image(0, 8), true, "Data: ", "$", ",", "Data: \r\n\r\n",
         "\r\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.addLineEnds = c.lineEnds;
        input.header = c.header;
        input.prefix = c.prefix;
        input.valueSeparator = c.separator;
        // The same document name serves all cases, so each conversion must replace the files of
        // the one before, including longer ones.
        convert(Layout::Vertical, c.picture, "pic.bmp");
        const std::string title = ";" + (dir / "pic.bmp").string() + " (" +
                                  std::to_string(c.picture.width()) + " x " +
                                  std::to_string(c.picture.height()) + ")\r\n";
        EXPECT_EQ(file("pic.bas"), title + c.listingBody);
        EXPECT_EQ(file("pic.eep"), c.hex);
        // One title plus one line per band, rounded up: 10 rows give 1 + 17 / 8 = 3, no rows give
        // 1. The count holds without line ends in the file too, and the old memo must have been
        // cleared.
        EXPECT_EQ(input.memo.size(), static_cast<std::size_t>(1 + (c.picture.height() + 7) / 8));
    }
}

TEST_F(ConversionTest, SizeTextAndPixelCountUseTruncatingDivision) {
    // 30 / 8 is cut to 3, though the two bands of three columns really write 6 bytes: the size
    // text is computed from the pixel count, not from the output.
    ConversionOutcome outcome = convert(Layout::Vertical, Image(3, 10), "a.bmp");
    EXPECT_EQ(outcome.sizeText, "SIZE: 30 pixels X:=3 Y:=10 Bytes:=3");
    EXPECT_EQ(state.pixelCount, 30);
    outcome = convert(Layout::Vertical, Image(256, 128), "a.bmp");
    EXPECT_EQ(outcome.sizeText, "SIZE: 32768 pixels X:=256 Y:=128 Bytes:=4096");
    outcome = convert(Layout::Horizontal, Image(5, 0), "a.bmp");
    EXPECT_EQ(outcome.sizeText, "SIZE: 0 pixels X:=5 Y:=0 Bytes:=0");
    EXPECT_EQ(state.pixelCount, 0);
}

TEST_F(ConversionTest, HorizontalNineByOnePadsTheSecondByte) {
    Image picture(9, 1);
    // The leftmost pixel is the highest bit here, unlike the vertical layout's top row. Pixel 8
    // opens the second byte, whose other seven bits are padding, so both bytes are 80.
    picture.setPixel(0, 0, kBlack);
    picture.setPixel(8, 0, kBlack);
    const ConversionOutcome outcome = convert(Layout::Horizontal, picture, "p.bmp");
    EXPECT_EQ(file("p.bas"), ";" + (dir / "p.bmp").string() + " (9 x 1)\r\nData: $80,$80;\r\n\r\n");
    EXPECT_EQ(file("p.eep"), "8080\r\n");
    EXPECT_EQ(outcome.unitX, "BYTES");
    EXPECT_EQ(outcome.unitY, "BITS");
    EXPECT_TRUE(state.horizontalLayout);
    EXPECT_EQ(state.pixelCount, 9);
}

TEST_F(ConversionTest, HorizontalChunkDelimiterCountsOverTheWholePicture) {
    // The buffer counts hex digits, two to a byte: 4 puts a delimiter after every 2 bytes, 6 after
    // every 3. As a row has 2 bytes, the 6 shows that counting runs on across rows. With 1, 0 or a
    // negative number no delimiter is written, nor with one that is blank after trimming.
    struct Case {
        std::string buffer, delimiter, hex;
    } cases[] = {
        {"4", "]", "1020]3040]5060]\r\n"},
        {"6", "]", "102030]405060]\r\n"},
        {"$6", " ] ", "102030]405060]\r\n"}, // trimmed, and hexadecimal buffer text
        {"  -7", "]", "102030405060\r\n"},
        {"1", "]", "102030405060\r\n"},
        {"0", "]", "102030405060\r\n"},
        {"4", "   ", "102030405060\r\n"},
        {"4", "\t<>\n", "1020<>3040<>5060<>\r\n"},
    };
    const std::string listing = ";" + (dir / "d.bmp").string() +
                                " (12 x 3)\r\nData: $10,$20;\r\nData: $30,$40;\r\n" +
                                "Data: $50,$60;\r\n\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer + "|" + c.delimiter);
        input.buffer = c.buffer;
        input.chunkDelimiter = c.delimiter;
        convert(Layout::Horizontal, twelveByThree(), "d.bmp");
        EXPECT_EQ(file("d.eep"), c.hex);
        // Buffer and delimiter shape the hex stream alone; the listing keeps one line per row
        // whatever they are.
        EXPECT_EQ(file("d.bas"), listing);
        EXPECT_EQ(input.memo.size(), 4u);
        EXPECT_EQ(input.memo[2], "Data: $30,$40;");
    }
}

TEST_F(ConversionTest, HorizontalDefaultsDelimitEverySecondRowOfAWidePicture) {
    convert(Layout::Horizontal, Image(128, 64, kBlack), "w.bmp");
    const std::string hex = file("w.eep");
    // 128 pixels are 16 bytes, or 32 hex digits, a row. With the default settings a delimiter
    // therefore follows every 64 digits, and 32 pairs cover the 64 rows.
    const std::string row(32, 'F');
    std::string expected;
    for (int pair = 0; pair < 32; ++pair)
        expected += row + row + "]";
    EXPECT_EQ(hex, expected + "\r\n");
}

TEST_F(ConversionTest, HorizontalWithoutColumnsWritesHeadersAndNeverReadsTheBuffer) {
    // Would raise an error if it were parsed, as the next test shows; without columns there is no
    // byte to trigger that. The five rows still give a header each, with no trailer after it.
    input.buffer = "not a number";
    convert(Layout::Horizontal, Image(0, 5), "z.bmp");
    EXPECT_EQ(file("z.bas"), ";" + (dir / "z.bmp").string() + " (0 x 5)\r\n" +
                                 "Data: \r\nData: \r\nData: \r\nData: \r\nData: \r\n\r\n");
    EXPECT_EQ(file("z.eep"), "\r\n");
    EXPECT_EQ(input.memo.size(), 6u);
}

TEST_F(ConversionTest, BadBufferTextFailsAtTheFirstByteAndKeepsThePreviousFiles) {
    // A good vertical conversion comes first, so that there are files and state values whose
    // survival can be checked.
    convert(Layout::Vertical, twoByEight(), "b.bmp");
    const std::string oldListing = file("b.bas");
    const ConversionState before = state;

    // Blanks are refused after or inside the number, though the delimiter test accepts them in
    // front. The last text is a number too large for a 32-bit integer.
    for (const std::string bad : {"", "64 ", "6 4", "x", "99999999999"}) {
        SCOPED_TRACE(bad);
        input.buffer = bad;
        try {
            convert(Layout::Horizontal, Image(20, 3), "b.bmp");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), ("'" + bad + "' is not a valid integer value").c_str());
        }
        EXPECT_EQ(file("b.bas"), oldListing);
        EXPECT_EQ(file("b.eep"), "FF01\r\n");
        EXPECT_EQ(files(), (std::set<std::string>{"b.bas", "b.eep"}));
        EXPECT_EQ(input.memo.size(), 1u); // the title line only
        // The state is left half updated: pixelCount is neither the old 16 nor the 60 of the whole
        // picture, and hexLine holds just the first byte of the light picture. Width, height and
        // layout keep the values of the last conversion that succeeded.
        EXPECT_EQ(state.pixelCount, 2 * 3);
        EXPECT_EQ(state.hexLine, "00");
        EXPECT_EQ(state.convWidth, before.convWidth);
        EXPECT_EQ(state.convHeight, before.convHeight);
        EXPECT_FALSE(state.horizontalLayout);
    }
}

TEST_F(ConversionTest, ExtensionThatWouldOverwriteAnotherFileIsRefusedBeforeAnyWrite) {
    writeFile(dir / "c.bmp", "picture");
    writeFile(dir / "c.eep", "old stream");
    writeFile(dir / "x.eep", "picture named .eep");
    // The names are compared without regard to case, so "EeP" and "BMP" are refused even where the
    // file system would keep them apart. In the x.eep case the listing is harmless, but the hex
    // stream would land on the picture itself. The last extension is built with an explicit
    // length, as a plain C string would end at its zero byte.
    struct Case {
        std::string document, extension, message;
    } cases[] = {
        {"c.bmp", "eep", "would overwrite the hex stream file"},
        {"c.bmp", "EeP", "would overwrite the hex stream file"},
        {"c.bmp", "bmp", "would overwrite the picture"},
        {"c.bmp", "BMP", "would overwrite the picture"},
        {"x.eep", "bas", "The hex stream file would overwrite the picture"},
        {"c.bmp", "x/../../t", "extension 'x/../../t': an extension holds no \"/\""},
        {"c.bmp", "..\\t", "extension '..\\t': an extension holds no"},
        {"c.bmp", std::string("a\0/b", 4), "extension 'a\\x00/b': an extension holds no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document + " " + c.extension);
        input.ext = c.extension;
        // Cleared for each case so that the empty hexStreamPath below proves this refusal came
        // before that path was set. convertedPath is set even so.
        state = ConversionState{};
        try {
            convert(Layout::Vertical, twoByEight(), c.document);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(files(), (std::set<std::string>{"c.bmp", "c.eep", "x.eep"}));
        EXPECT_EQ(file("c.bmp"), "picture");
        EXPECT_EQ(file("c.eep"), "old stream");
        EXPECT_EQ(file("x.eep"), "picture named .eep");
        EXPECT_EQ(state.hexStreamPath, "");
        EXPECT_EQ(state.convertedPath, (dir / c.document).string());
    }
}

TEST_F(ConversionTest, ListingThatIsALinkToThePictureIsRefused) {
    writeFile(dir / "doc.bmp", "picture");
    // Both listing names differ from the picture's, so comparing paths would not find the clash;
    // the symbolic and the hard link lead to the same file in different ways.
    fs::create_symlink(dir / "doc.bmp", dir / "doc.sym");
    fs::create_hard_link(dir / "doc.bmp", dir / "doc.lnk");
    for (const std::string extension : {"sym", "lnk"}) {
        SCOPED_TRACE(extension);
        input.ext = extension;
        EXPECT_THROW(convert(Layout::Vertical, twoByEight(), "doc.bmp"), Error);
        EXPECT_EQ(file("doc.bmp"), "picture");
        EXPECT_FALSE(fs::exists(dir / "doc.eep"));
    }
}

TEST_F(ConversionTest, ListingThatIsALinkIsReplacedWhereItPoints) {
    fs::create_directory(dir / "src");
    writeFile(dir / "src/logo.inc", "old");
    // The target is relative to the link's folder, not to the current directory.
    fs::create_symlink("src/logo.inc", dir / "logo.inc");
    input.ext = "inc";
    convert(Layout::Vertical, twoByEight(), "logo.bmp");
    // The link itself must survive: putting a new file in its place would leave src/logo.inc with
    // the old text.
    EXPECT_TRUE(fs::is_symlink(dir / "logo.inc"));
    // Skips the title line, which holds the scratch folder's path, and compares the rest.
    EXPECT_EQ(file("src/logo.inc").substr(file("src/logo.inc").find('\n') + 1),
              "Data: $FF,$01;\r\n\r\n");
}

TEST_F(ConversionTest, AReadOnlyListingIsKeptAndNothingIsLeftBeside) {
    // Root may write in spite of permission bits, so the refusal can only be seen without its
    // rights.
    test::runUnprivileged(dir, [&] {
        writeFile(dir / "r.bas", "kept");
        // The folder stays writable, so renaming a new file over this one would succeed; the
        // refusal has to come from the listing's own permissions.
        fs::permissions(dir / "r.bas", fs::perms::owner_read);
        EXPECT_THROW(convert(Layout::Vertical, twoByEight(), "r.bmp"), Error);
        EXPECT_EQ(file("r.bas"), "kept");
        EXPECT_EQ(files(), std::set<std::string>{"r.bas"});
    });
}

TEST_F(ConversionTest, InAReadOnlyFolderWritableOutputsAreWrittenInPlace) {
    test::runUnprivileged(dir, [&] {
        writeFile(dir / "logo.bas", "an older and longer listing");
        writeFile(dir / "logo.eep", "old");
        // Without write permission on the folder no temporary file can be created or renamed
        // there, while existing files can still be opened and rewritten. Read and execute stay, as
        // the checks list the folder and open its files.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        convert(Layout::Vertical, twoByEight(), "logo.bmp");
        EXPECT_EQ(file("logo.bas"),
                  ";" + (dir / "logo.bmp").string() + " (2 x 8)\r\nData: $FF,$01;\r\n\r\n");
        EXPECT_EQ(file("logo.eep"), "FF01\r\n");
        EXPECT_EQ(files(), (std::set<std::string>{"logo.bas", "logo.eep"}));
    });
}

TEST_F(ConversionTest, AnOutputNameTakenByAFifoIsRefusedAndTheFifoKept) {
    // Opening a FIFO for writing normally waits for a reader, so a conversion that simply opened
    // this name could hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "logo.bas").c_str(), 0644), 0);
    try {
        convert(Layout::Vertical, twoByEight(), "logo.bmp");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + (dir / "logo.bas").string() + "\". It is not a file");
    }
    EXPECT_TRUE(fs::is_fifo(dir / "logo.bas"));
    EXPECT_EQ(files(), std::set<std::string>{"logo.bas"});
}

TEST_F(ConversionTest, FileErrorsNameTheFileAndLeaveNothingBehind) {
    try {
        convert(Layout::Vertical, twoByEight(), "missing/m.bmp");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The message names the .bas file and hexStreamPath stays empty: the listing fails before
        // the hex stream's path is recorded.
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" +
                                             (dir / "missing/m.bas").string() +
                                             "\". No such file or directory");
    }
    EXPECT_EQ(state.hexStreamPath, "");
    EXPECT_TRUE(files().empty());

    // A folder in the place of the hex stream makes the second output fail. By then hexStreamPath
    // is set, but the listing must not remain and the memo must still hold its earlier line, so it
    // may be cleared only once both outputs can be written.
    fs::create_directory(dir / "s.eep");
    input.clearMemo();
    input.memo.push_back("earlier listing");
    EXPECT_THROW(convert(Layout::Vertical, twoByEight(), "s.bmp"), Error);
    EXPECT_EQ(state.hexStreamPath, (dir / "s.eep").string());
    EXPECT_EQ(input.memo, std::vector<std::string>{"earlier listing"});
    EXPECT_FALSE(fs::exists(dir / "s.bas"));
    for (const std::string& name : files())
        EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
}

TEST_F(ConversionTest, OutputNamesReplaceTheExtensionOfTheDocumentPath) {
    // With ".bmp" the name has 244 bytes, and common file systems allow 255, so a temporary name
    // that adds more than 11 to it would not fit.
    const std::string longBase(240, 'n'); // near the longest name a file may have
    fs::create_directory(dir / "v1.2");
    // Only the last extension is replaced, and the dot in the folder name v1.2 does not count as
    // one. An empty extension keeps its dot, giving "pic.", and the hex stream takes .eep whatever
    // the listing uses.
    struct Case {
        std::string document, extension, listing, hex;
    } cases[] = {
        {"pic.jpeg", "bas", "pic.bas", "pic.eep"},
        {"pic.bmp", "", "pic.", "pic.eep"},
        {"pic.x", "bas", "pic.bas", "pic.eep"},
        {"pic.tar.tiff", "bas", "pic.tar.bas", "pic.tar.eep"},
        {"v1.2/logo", "bas", "v1.2/logo.bas", "v1.2/logo.eep"},
        {longBase + ".bmp", "inc", longBase + ".inc", longBase + ".eep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        input.ext = c.extension;
        convert(Layout::Vertical, twoByEight(), c.document);
        // The length is that of ";", the folder, "/" and the document name, so the size part of
        // the title is left out.
        EXPECT_EQ(file(c.listing).substr(0, c.document.size() + 1 + dir.string().size() + 1),
                  ";" + (dir / c.document).string());
        EXPECT_EQ(file(c.hex), "FF01\r\n");
        EXPECT_EQ(state.hexStreamPath, (dir / c.hex).string());
    }
}

TEST_F(ConversionTest, ShortAndEmptyDocumentPathsResolveInTheCurrentDirectory) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    convertPicture(Layout::Vertical, twoByEight(), "abc", input, state);
    EXPECT_EQ(file("abc.bas"), ";abc (2 x 8)\r\nData: $FF,$01;\r\n\r\n");
    EXPECT_EQ(file("abc.eep"), "FF01\r\n");
    // With an empty path the outputs are named by their extensions alone, and the title has
    // nothing between ";" and the size.
    convertPicture(Layout::Vertical, twoByEight(), "", input, state);
    EXPECT_EQ(file(".bas"), "; (2 x 8)\r\nData: $FF,$01;\r\n\r\n");
    EXPECT_EQ(file(".eep"), "FF01\r\n");
    EXPECT_EQ(state.hexStreamPath, ".eep");
    // The current directory belongs to the whole process, so later tests would otherwise start in
    // this test's scratch folder.
    fs::current_path(previous);
}

TEST_F(ConversionTest, TextsLeaveAsLatin1Bytes) {
    input.header = "\xE9t\xE9 "; // Latin-1 "été "
    input.prefix = "0x";
    // Without a trailer the data line ends right after its last value, with no ";".
    input.trailer = "";
    convert(Layout::Vertical, twoByEight(), "caf\xC3\xA9.bmp"); // UTF-8 file name
    const std::string listing = file("caf\xC3\xA9.bas");
    // The two UTF-8 bytes C3 A9 of the path become the single byte E9 in the title, while the file
    // on disk keeps its UTF-8 name. The header, already Latin-1, passes unchanged.
    const std::string title = ";" + dir.string() + "/caf\xE9.bmp (2 x 8)\r\n";
    EXPECT_EQ(listing, title + "\xE9t\xE9 0xFF,0x01\r\n\r\n");
    EXPECT_EQ(input.memo[0] + "\r\n", title);
}

TEST_F(ConversionTest, RepeatedConversionsReplaceTheFilesAndTheLastLayoutDecides) {
    const Image picture = twelveByThree();
    convert(Layout::Vertical, picture, "r.bmp");
    const std::string listing = file("r.bas");
    const std::string hex = file("r.eep");
    convert(Layout::Horizontal, picture, "r.bmp");
    EXPECT_TRUE(state.horizontalLayout);
    // Twelve columns in one band make 12 bytes, three rows of two make 6, so the streams must
    // differ. Going back to vertical then has to give the first files again, with nothing left
    // over from the horizontal run.
    EXPECT_NE(file("r.eep"), hex);
    convert(Layout::Vertical, picture, "r.bmp");
    EXPECT_FALSE(state.horizontalLayout);
    EXPECT_EQ(file("r.bas"), listing);
    EXPECT_EQ(file("r.eep"), hex);
    EXPECT_EQ(files(), (std::set<std::string>{"r.bas", "r.eep"}));
}

} // namespace
} // namespace dm
