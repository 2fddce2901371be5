/*
 * Runs the built dotmason-convert as a user would, on small pictures in a scratch directory, and
 * checks its exit code, its two output streams and the files it leaves. The fixture lays out two
 * pictures, and the tests go through its run(), which can also put limits on the process. Exit
 * code 0 means success, 1 a fault in a picture or file, 2 a command line refused before any work.
 * Expected bytes are written out by hand, so a change in how pixels are packed shows up in many
 * tests at once.
 */
#include "picture/Bmp.h"
#include "picture/qt/QtPictureDecoder.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/CommandRun.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ToolRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dm {
namespace {

namespace fs = std::filesystem;

using test::ToolRun;

// The 2 x 8 picture of the fixture's logo.bmp: the left column dark, the right
// column dark only in its top row.
Image logoPixels() {
    // In vertical bytes this is FF 01: each column is one byte with the top row in the lowest bit.
    // Mirroring it either way or turning it gives other bytes, so a mixed-up direction cannot go
    // unnoticed.
    Image picture(2, 8);
    for (int y = 0; y < 8; ++y)
        picture.setPixel(0, y, kBlack);
    picture.setPixel(1, 0, kBlack);
    return picture;
}

// Holds what the tests share: the two pictures, and run(), which hands its arguments and limits to
// the common tool runner.
class ConvertToolTest : public ScratchDirTest {
protected:
    void SetUp() override {
        // The base goes first: the pictures below are written into the directory it looks after.
        ScratchDirTest::SetUp();
        writeBmpFile(logoPixels(), (dir / "logo.bmp").string());
        // Neither side is a multiple of eight, which brings out the padding: by rows each row is
        // FF F0, with four spare bits, and by columns each byte is 07, with five.
        Image twelveByThree(12, 3, kBlack);
        writeBmpFile(twelveByThree, (dir / "wide.bmp").string());
    }

    // Runs the converter in the test's directory; with `oneProcessor` on the
    // first processor the test may use, so that its threads take turns; with
    // at most `addressSpace` bytes of address space.
    ToolRun run(std::vector<std::string> args, bool oneProcessor = false,
                rlim_t addressSpace = RLIM_INFINITY, rlim_t fileSize = RLIM_INFINITY,
                rlim_t stackSize = RLIM_INFINITY) const {
        // `fileSize` limits how large a file the tool may write and `stackSize` its stack;
        // RLIM_INFINITY, the default of all three limits, leaves them open.
        return test::runTool(DOTMASON_CONVERT, dir, std::move(args), oneProcessor, addressSpace,
                             fileSize, stackSize);
    }

    // A reference, so it shows the base's path as it stands at the time of use, although it is
    // bound when the fixture is constructed.
    const fs::path& dir = dir_;
};

// Pins the output without options: a listing with a caption line and a hex stream, both with CR LF
// line ends, and the size line on standard output. Bytes is the number of pixels divided by eight,
// here 16 / 8 = 2.
TEST_F(ConvertToolTest, DefaultsConvertVerticallyBesideThePictureAsGiven) {
    const ToolRun r = run({"logo.bmp"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fileText(dir / "logo.bas"), ";logo.bmp (2 x 8)\r\nData: $FF,$01;\r\n\r\n");
    EXPECT_EQ(fileText(dir / "logo.eep"), "FF01\r\n");
}

TEST_F(ConvertToolTest, OptionsSetTheTextsOfTheOutput) {
    // In the first case a buffer of 4 puts the delimiter after every four hex digits, and the
    // blanks around the ] are gone. The second gives the buffer in hexadecimal, 32, which the
    // twelve digits do not fill. In the last, the UTF-8 header comes out with one byte, E9, for
    // its accented letter, and -- ends the options.
    struct Case {
        std::vector<std::string> args;
        std::string listingFile, listingBody, hex;
    } cases[] = {
        {{"--layout", "horizontal", "--buffer", "4", "--delimiter", " ] ", "wide.bmp"},
         "wide.bas",
         "Data: $FF,$F0;\r\nData: $FF,$F0;\r\nData: $FF,$F0;\r\n\r\n",
         "FFF0]FFF0]FFF0]\r\n"},
        {{"--layout=horizontal", "--buffer=0x20", "wide.bmp"},
         "wide.bas",
         "Data: $FF,$F0;\r\nData: $FF,$F0;\r\nData: $FF,$F0;\r\n\r\n",
         "FFF0FFF0FFF0\r\n"},
        {{"--no-lf", "--header=", "--prefix", "0x", "--separator", "-", "--trailer", "", "--ext",
          "inc", "logo.bmp"},
         "logo.inc",
         "0xFF-0x01\r\n",
         "FF01\r\n"},
        {{"--header", "d\xC3\xA9", "--", "logo.bmp"},
         "logo.bas",
         "d\xE9$FF,$01;\r\n\r\n",
         "FF01\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ToolRun r = run(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string listing = fileText(dir / c.listingFile);
        // Skips the caption, the listing's first line, which another test covers.
        EXPECT_EQ(listing.substr(listing.find("\r\n") + 2), c.listingBody);
        // Cuts the four characters of .bas or .inc: the hex stream keeps its own extension
        // whatever --ext says.
        EXPECT_EQ(fileText(dir / (c.listingFile.substr(0, c.listingFile.size() - 4) + ".eep")),
                  c.hex);
    }
}

// With one picture the message stands alone; with two, each message has its picture's name in
// front and a line to itself, and the second picture is still tried after the first has failed.
TEST_F(ConvertToolTest, ErrorsPrintTheErrorBoxTextAndExitOne) {
    // Contents that no conversion would produce, to prove at the end that the refused calls left
    // the hex stream alone.
    std::ofstream(dir / "logo.eep") << "previous";
    // Both big pictures are headers with no pixels behind them, so the size must be refused from
    // the header, before any pixel is missed. The PNG's bytes are passed with their length, 33,
    // because as a plain C string they would end at the first zero.
    std::ofstream(dir / "big.ppm") << "P6\n65535 65535\n255\n";
    // Read from its rows: libspng would refuse the size in words of its own.
    std::ofstream(dir / "big.png") << std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\x7F\xFF\xFF\xFF"
                                                  "\x7F\xFF\xFF\xFF\x08\x02\0\0\0\0\0\0\0",
                                                  33);
    // The extension is refused in capitals as well, so the comparison with the hex stream's own
    // does not depend on case.
    struct Case {
        std::vector<std::string> args;
        std::string err; // empty: any message
    } cases[] = {
        {{"--layout", "horizontal", "--buffer", "x", "logo.bmp"},
         "'x' is not a valid integer value.\n"},
        {{"--ext", "EEP", "logo.bmp"},
         "The listing cannot have the extension 'EEP': it would overwrite the hex stream file.\n"},
        {{"--ext", "eep", "logo.bmp"},
         "The listing cannot have the extension 'eep': it would overwrite the hex stream file.\n"},
        {{"--ext", "eep", "logo.bmp", "wide.bmp"},
         "logo.bmp: The listing cannot have the extension 'eep': it would overwrite the hex "
         "stream file.\nwide.bmp: The listing cannot have the extension 'eep': it would "
         "overwrite the hex stream file.\n"},
        {{"--ext", "bmp", "logo.bmp"},
         "The listing cannot have the extension 'bmp': it would overwrite the picture "
         "\"logo.bmp\"\n"},
        {{"missing.bmp"}, ""},
        {{"big.ppm"},
         "Cannot read big.ppm: Picture of 65535 x 65535 pixels is too large (at most 32768 "
         "pixels a side and 67108864 pixels in all)\n"},
        {{"big.png"},
         "Cannot read big.png: Picture of 2147483647 x 2147483647 pixels is too large (at most "
         "32768 pixels a side and 67108864 pixels in all)\n"},
        {{"stdout.txt"}, ""}, // not a picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        // Where the wording is left open, the test only asks that something more than a line end
        // is printed.
        if (c.err.empty())
            EXPECT_GT(r.err.size(), 2u);
        else
            EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(fileText(dir / "logo.eep"), "previous");
    EXPECT_FALSE(fs::exists(dir / "logo.bas"));
}

TEST_F(ConvertToolTest, UsageErrorsExitTwoAndHelpPrintsTheUsage) {
    // The first list is empty: a call without a picture is a mistake too. In the --fit case the
    // picture's name is taken as the option's value, and in the --header case the value is missing
    // at the end.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--colour", "logo.bmp"},
        {"-x", "logo.bmp"},
        {"--layout", "diagonal", "logo.bmp"},
        {"logo.bmp", "--header"},
        {"--size", "0x5", "logo.bmp"},
        {"--size=12", "logo.bmp"},
        {"--flip", "x", "logo.bmp"},
        {"--threshold", "300", "logo.bmp"},
        {"--dither", "blue", "logo.bmp"},
        {"--rotate=45", "logo.bmp"},
        {"--fit", "logo.bmp"},
        {"--jobs", "0", "logo.bmp"},
        {"--jobs=x", "logo.bmp"},
        {"--ext", "x/../../t", "logo.bmp"},
        {"--ext=..\\t", "logo.bmp", "wide.bmp"},
    };
    for (const auto& args : bad) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        // The problem on one line, then where help is: no synopsis to scroll past.
        EXPECT_EQ(r.err.rfind("dotmason-convert: ", 0), 0u) << r.err;
        // One line break for the problem and one for the pointer to the help.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        EXPECT_TRUE(r.err.ends_with("\nTry 'dotmason-convert --help'.\n")) << r.err;
    }
    // Most of these calls name a picture that exists and could be converted, so its missing
    // outputs show that the command line is judged before anything is written.
    EXPECT_FALSE(fs::exists(dir / "logo.bas"));
    EXPECT_FALSE(fs::exists(dir / "logo.eep"));
    // An extension with a separator in it would put the listing into another folder, so it is
    // refused as part of the command line.
    EXPECT_NE(run({"--ext", "x/../../t", "logo.bmp"})
                  .err.find("dotmason-convert: The listing cannot have the extension "
                            "'x/../../t': an extension holds no \"/\", \"\\\" or NUL character\n"),
              std::string::npos);

    // Help that was asked for is a success and goes to standard output, while the pointer to it
    // after a mistake goes to the error stream.
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: dotmason-convert", 0), 0u);
    // Each option in a line of its own, the targets as the program knows them.
    EXPECT_NE(help.out.find("\n  --no-listing         leave out the listing and the hex stream\n"),
              std::string::npos);
    EXPECT_NE(help.out.find("\n  micropython   MicroPython framebuf.FrameBuffer (vpages)\n"),
              std::string::npos)
        << help.out;
}

// Starts from FF 01. Inverting gives 00 FE, a horizontal flip swaps the two bytes, and flipping
// both ways also reverses the bits, so 01 becomes 80. Threshold 0 leaves nothing dark. Turned by
// 90 degrees, the dark column becomes the top row and the extra pixel lands in the last column,
// giving seven times 01 and then 03. Fitted inside 4 x 8, the picture keeps its scale and gets an
// empty column on each side.
TEST_F(ConvertToolTest, PreparingOptionsChangeThePictureBeforeItIsConverted) {
    // logo.bmp: the left column dark, the right one dark in the top row only.
    struct Case {
        std::vector<std::string> args;
        std::string size, hex;
    } cases[] = {
        {{"--invert"}, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2", "00FE"},
        {{"--flip", "h"}, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2", "01FF"},
        {{"--flip=hv"}, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2", "80FF"},
        {{"--threshold", "0"}, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2", "0000"},
        {{"--rotate", "90"}, "SIZE: 16 pixels X:=8 Y:=2 Bytes:=2", "0101010101010103"},
        {{"--size", "4x8", "--fit", "inside", "--threshold", "auto"},
         "SIZE: 32 pixels X:=4 Y:=8 Bytes:=4",
         "00FF0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = c.args;
        args.push_back("logo.bmp");
        const ToolRun r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The turned picture is 8 x 2 and writes eight bytes, yet the line says 2: it counts 16
        // pixels divided by eight, without the padding of each column.
        EXPECT_EQ(r.out, c.size + "\n");
        EXPECT_EQ(fileText(dir / "logo.eep"), c.hex + "\r\n");
    }
}

// One call mixes a picture, a broken file, a folder and another picture. The broken file costs the
// exit code and one line of error; everything else is converted and reported in the order of the
// command line, the folder's pictures by name.
TEST_F(ConvertToolTest, SeveralPicturesAndFoldersConvertEachWithItsPathInFront) {
    fs::create_directory(dir / "pics");
    fs::copy_file(dir / "logo.bmp", dir / "pics" / "b.bmp");
    std::ofstream(dir / "pics" / "a.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='12'>"
           "<rect width='2' height='2'/><text x='4' y='10'>Hi</text></svg>";
    std::ofstream(dir / "pics" / "notes.txt") << "not a picture";
    // Links to pictures are pictures; links to nothing are none, and leave the
    // folder's other pictures alone.
    fs::create_symlink("b.bmp", dir / "pics" / "c.bmp");
    fs::create_symlink("nowhere", dir / "pics" / "d.bmp");
    fs::create_symlink("nowhere", dir / "pics" / "zz.txt");
    // Unlike the text file in the folder, this one is named on the command line, so it has to be
    // reported and not passed over.
    std::ofstream(dir / "bad.png") << "not a picture either";
    const ToolRun r = run({"logo.bmp", "bad.png", "pics", "wide.bmp"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "logo.bmp: SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n"
                     "pics/a.svg: SIZE: 480 pixels X:=40 Y:=12 Bytes:=60\n"
                     "pics/b.bmp: SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n"
                     "pics/c.bmp: SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n"
                     "wide.bmp: SIZE: 36 pixels X:=12 Y:=3 Bytes:=4\n");
    EXPECT_EQ(r.err.rfind("bad.png: Cannot read bad.png: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The outputs land beside each picture, here in the folder and not in the directory the tool
    // was started in.
    EXPECT_EQ(fileText(dir / "pics" / "b.eep"), "FF01\r\n");
    // Twelve columns of three dark rows: the three low bits of each byte, 07. The size line says 4
    // for the same picture, from 36 / 8 without the rest.
    EXPECT_EQ(fileText(dir / "wide.eep"), "070707070707070707070707\r\n");
    EXPECT_EQ(fileText(dir / "pics" / "a.eep").substr(0, 4), "0303"); // the 2 x 2 square
    EXPECT_FALSE(fs::exists(dir / "bad.eep"));
    EXPECT_FALSE(fs::exists(dir / "pics" / "notes.eep"));

    // A folder without pictures is a fault and not silently nothing, even with a good picture
    // beside it.
    fs::create_directory(dir / "empty");
    const ToolRun empty = run({"empty", "logo.bmp"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "empty: The folder holds no pictures\n");
}

// Opening a pipe for reading waits until someone opens it for writing, and nobody does here: a
// tool that simply opened the file would hang and the test with it.
TEST_F(ConvertToolTest, PipesAreRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // Both extensions are tried, so that neither the path for BMP files nor the one for PNG files
    // opens the pipe.
    for (const char* pipe : {"pipe.bmp", "pipe.png"}) {
        SCOPED_TRACE(pipe);
        const ToolRun r = run({"logo.bmp", pipe});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "logo.bmp: SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n");
        EXPECT_EQ(r.err,
                  std::string(pipe) + ": Cannot open file \"" + pipe + "\". It is not a file.\n");
    }
    // Nor through a picture that refers to one.
    std::ofstream(dir / "ref.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='8' "
                                      "height='8'><image width='8' height='8' href='pipe.png'/>"
                                      "</svg>";
    // The reference is dropped with a warning and the rest of the SVG still counts: an empty 8 x 8
    // picture is converted and the exit code stays 0.
    const ToolRun r = run({"ref.svg", "logo.bmp"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "ref.svg: SIZE: 64 pixels X:=8 Y:=8 Bytes:=8\n"
                     "logo.bmp: SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n");
    EXPECT_EQ(r.err, "ref.svg: warning: the SVG's reference to \"pipe.png\" is left out: only "
                     "pictures held in the file itself (data: addresses) are drawn\n");
}

// Address-space limits mean nothing to a sanitizer's reserved shadow memory.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(ConvertToolTest, PicturesThatEachFitInMemoryAloneAlsoConvertTogether) {
    // 8192 x 8192: Qt's buffer and the picture take half a gigabyte.
    QImage stripes(8192, 8192, QImage::Format_RGB32);
    // The left 4096 columns become black and the right half stays white.
    stripes.fill(Qt::white);
    for (int y = 0; y < stripes.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(stripes.scanLine(y)), 4096, qRgb(0, 0, 0));
    ASSERT_TRUE(stripes.save(QString::fromStdString((dir / "a.jpg").string()), "JPEG", 50));
    for (const char* copy : {"b.jpg", "c.jpg", "d.jpg"})
        fs::copy_file(dir / "a.jpg", dir / copy);
    // Room for two of these pictures at once but not for four, which would need about two
    // gigabytes. With four jobs the program has to hold back some of them.
    const rlim_t limit = rlim_t{1200} << 20;
    // Run first on purpose: it shows that the limit is enough for one picture, so a failure of the
    // batch can only come from converting them together.
    const ToolRun alone = run({"a.jpg"}, false, limit);
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    // 8192 * 8192 is 67108864, exactly the most pixels a picture held whole may have.
    const std::string size = "SIZE: 67108864 pixels X:=8192 Y:=8192 Bytes:=8388608\n";
    const ToolRun together = run({"--jobs", "4", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}, false, limit);
    EXPECT_EQ(together.exitCode, 0);
    EXPECT_EQ(together.out,
              "a.jpg: " + size + "b.jpg: " + size + "c.jpg: " + size + "d.jpg: " + size);
    EXPECT_EQ(together.err, "");
    // Too little for even one: the message says so, with the picture's size.
    const ToolRun tooLittle = run({"a.jpg"}, false, rlim_t{450} << 20);
    EXPECT_EQ(tooLittle.exitCode, 1);
    EXPECT_EQ(tooLittle.err, "Not enough memory to read a.jpg (8192 x 8192 pixels).\n");
}
#endif

// The order in which threads reach the decoders is the thing under test, so the same two batches
// are run ten times over and must give the same output each time.
TEST_F(ConvertToolTest, BatchesOfDecodedPicturesEndCleanlyWhicheverThreadDecodesFirst) {
    QImage photo(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    // A PNG the program reads itself, a JPEG named as a PNG (which only the
    // main thread may decode: nothing named it as needing the decoders), and
    // a JPEG that has them loaded before the workers start.
    ASSERT_TRUE(photo.save(QString::fromLatin1((dir / "a.png").c_str())));
    // The format is given in words because Qt would otherwise go by the extension and write a real
    // PNG.
    ASSERT_TRUE(photo.save(QString::fromLatin1((dir / "b.png").c_str()), "JPEG"));
    ASSERT_TRUE(photo.save(QString::fromLatin1((dir / "c.jpg").c_str())));
    const std::string size = ": SIZE: 60000 pixels X:=300 Y:=200 Bytes:=7500\n";
    // The threads' order differs from run to run; every run must end well.
    for (int i = 0; i < 10; ++i) {
        for (const std::vector<std::string>& pictures :
             {std::vector<std::string>{"a.png", "b.png"}, {"b.png", "a.png", "c.jpg"}}) {
            std::vector<std::string> args{"--invert"};
            args.insert(args.end(), pictures.begin(), pictures.end());
            // Even runs are held to one processor and odd ones are not, which gives two different
            // ways for the threads to interleave.
            const ToolRun r = run(args, i % 2 == 0);
            ASSERT_EQ(r.exitCode, 0) << "run " << i << ": " << r.err;
            std::string expected;
            for (const std::string& picture : pictures)
                expected += picture + size;
            EXPECT_EQ(r.out, expected);
        }
    }
}

// Each case has two files that would collide, and the whole call is refused: exit code 2, nothing
// on standard output, and no outputs for the pictures that are not in conflict either.
TEST_F(ConvertToolTest, PicturesThatWouldWriteTheSameFilesAreRefusedBeforeAnyWrite) {
    // The contents stay those of a BMP; what counts here is that two names differ only in their
    // extension.
    fs::copy_file(dir / "logo.bmp", dir / "logo.png");
    fs::create_directory(dir / "pics");
    fs::copy_file(dir / "wide.bmp", dir / "pics" / "wide.png");
    // An output that is a link to a picture, in a folder of a few pictures and
    // in one of many.
    fs::create_directory(dir / "few");
    fs::create_directory(dir / "many");
    for (const char* name : {"a.bmp", "b.bmp"})
        fs::copy_file(dir / "wide.bmp", dir / "few" / name);
    // The names run from m10 to m29, all with two digits, so the pictures m15 and m16 linked below
    // are among them.
    for (int i = 0; i < 20; ++i)
        fs::copy_file(dir / "wide.bmp", dir / "many" / ("m" + std::to_string(10 + i) + ".bmp"));
    // Writing the listing of a.bmp would follow this link and land in the picture b.bmp.
    fs::create_symlink("b.bmp", dir / "few" / "a.bas");
    // The same trap through the hex stream instead of the listing.
    fs::create_symlink("m16.bmp", dir / "many" / "m15.eep");
    // Names spelled differently are still one file: ./logo.bmp is logo.bmp, and pics/../wide.bmp
    // is wide.bmp. In the case with --ext png, the listing of the first picture would be the
    // second picture itself.
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"few"}, "few/a.bmp would write over the picture few/b.bmp"},
        {{"many"}, "many/m15.bmp would write over the picture many/m16.bmp"},
        {{"logo.bmp", "logo.png"}, "logo.bmp and logo.png would both write logo.bas"},
        {{"logo.bmp", "./logo.bmp"}, "logo.bmp and ./logo.bmp would both write ./logo.bas"},
        {{"wide.bmp", "pics/../wide.bmp"}, "would both write"},
        {{"--ext", "png", "logo.bmp", "logo.png"},
         "logo.bmp would write over the picture logo.png"},
        {{"pics", "pics/wide.png"}, "pics/wide.png and pics/wide.png would both write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.ends_with("\nTry 'dotmason-convert --help'.\n")) << r.err;
        for (const char* output : {"logo.bas", "logo.eep", "wide.bas", "wide.eep", "pics/wide.bas"})
            EXPECT_FALSE(fs::exists(dir / output)) << output;
    }
}

// A round trip: the picture goes out as a C header, an XBM, a hex stream and a preview, and each
// is read back and compared with the pixels it came from.
TEST_F(ConvertToolTest, SourceOutputsAreWrittenBesideTheListingAndReadBack) {
    const ToolRun r = run({"--c-array", "auto", "--xbm", "--preview", "shown.png", "logo.bmp"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n");
    EXPECT_EQ(fileText(dir / "logo.eep"), "FF01\r\n");
    // The first line states size, bit order and meaning of the bits.
    const std::string header = fileText(dir / "logo.h");
    EXPECT_EQ(header.substr(0, header.find('\n')),
              "/* logo.bmp: 2 x 8 pixels, Vertical pages, 1 bits are dark pixels; targets ssd1306, "
              "sh1106, ks0108 */");
    EXPECT_NE(header.find("static const uint8_t logo[2] PROGMEM = {\n    0xFF, 0x01\n};"),
              std::string::npos)
        << header;
    EXPECT_NE(fileText(dir / "logo.xbm").find("static unsigned char logo_bits[] = {"),
              std::string::npos);
    // Needed for the two PNG files; the BMP files are read without it.
    QtPictureDecoder decoder;
    EXPECT_TRUE(
        test::samePixels(readPictureFile((dir / "shown.png").string(), decoder), logoPixels()));

    // No format is given, as both files hold vertical bytes, the order that is also assumed when
    // decoding.
    for (const char* input : {"logo.h", "logo.eep"}) {
        const ToolRun back = run({"--decode", "--bytes-size", "2x8", input, "--out", "back.bmp"});
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(back.err, "");
        EXPECT_TRUE(test::samePixels(readBmpFile((dir / "back.bmp").string()), logoPixels()))
            << input;
    }
    // XBM rows are packed with the leftmost pixel in the lowest bit, so the format has to be named
    // here.
    const ToolRun xbm =
        run({"--decode", "--bytes-size=2x8", "--c-format=hlsb", "logo.xbm", "--out", "back.png"});
    EXPECT_EQ(xbm.exitCode, 0) << xbm.err;
    EXPECT_TRUE(
        test::samePixels(readPictureFile((dir / "back.png").string(), decoder), logoPixels()));
    // Black and white only: one bit a pixel, greyscale (the header's depth and colour type).
    const std::string png = fileText(dir / "back.png");
    // In a PNG, 8 bytes of signature, 8 of chunk length and type and 8 of width and height come
    // first, which puts the bit depth at 24 and the colour type at 25. The size is checked first
    // so that both can be read.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);
    EXPECT_EQ(readBmpFile((dir / "back.bmp").string()).form().bitCount, 1);
}

// Without --c-format a horizontal layout gives rows with the highest bit first, and the default
// layout gives vertical pages. The last case sets the two against each other, and the format given
// wins; its caption names no targets.
TEST_F(ConvertToolTest, TheArrayFormatFollowsTheLayoutUnlessGiven) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--layout", "horizontal", "--c-array", "w", "wide.bmp"},
         "Horizontal, MSB first, 1 bits are dark pixels; targets adafruit-gfx, t6963c, sed1330, "
         "st7920"},
        {{"--c-array", "w", "wide.bmp"},
         "Vertical pages, 1 bits are dark pixels; targets ssd1306, sh1106, ks0108"},
        {{"--layout", "horizontal", "--c-array", "w", "--c-format", "vpages-msb", "wide.bmp"},
         "Vertical pages, MSB top, 1 bits are dark pixels"},
    };
    for (const auto& [args, caption] : cases) {
        ASSERT_EQ(run(args).exitCode, 0);
        // The cases write the same header one after another, so it has to be read before the next
        // call.
        const std::string header = fileText(dir / "wide.h");
        EXPECT_EQ(header.substr(0, header.find('\n')),
                  "/* wide.bmp: 12 x 3 pixels, " + caption + " */");
        EXPECT_NE(header.find("static const uint8_t w["), std::string::npos);
    }
}

// Each list has one mistake, matched by a part of its message. All end with exit code 2, even
// those where the option is fine and only clashes with a file, such as an output that would
// replace its own picture.
TEST_F(ConvertToolTest, SourceOptionMistakesAreUsageErrorsAndWriteNothing) {
    // Gives the case with two pictures of one name something to collide on.
    fs::copy_file(dir / "logo.bmp", dir / "logo.png");
    const std::string mark = "#define mark_width 2\n#define mark_height 1\n"
                             "static unsigned char mark_bits[] = { 0x01 };\n";
    // An XBM can be an input as well as an output; with --xbm this one would be written over by
    // itself, so its text is compared again at the end.
    writeFile(dir / "mark.xbm", mark);
    // Several --decode cases name inputs that do not exist. They must still fail with the message
    // about the options, so those are checked before any input is opened.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--c-array", "int", "logo.bmp"}, "is a word of C or C++"},
        {{"--c-array", "2x", "logo.bmp"}, "cannot start with a digit"},
        {{"--c-array", "logo", "logo.bmp", "wide.bmp"}, "use --c-array auto"},
        {{"--c-array", "auto", "--c-format", "sideways", "logo.bmp"}, "--c-format is hmsb"},
        {{"--c-format", "hlsb", "logo.bmp"}, "--c-format goes with --target, --c-array"},
        {{"--target", "ssd1309", "logo.bmp"}, "--target is adafruit-gfx, u8g2, ssd1306"},
        {{"--ones", "light", "logo.bmp"}, "never the listing"},
        {{"--ones", "lit", "--xbm", "logo.bmp"}, "--ones is dark or light"},
        {{"--no-listing", "logo.bmp"}, "--no-listing leaves nothing to write"},
        {{"--target", "micropython", "--c-array", "None", "logo.bmp"}, "word of Python"},
        {{"--c-array", "class", "--target", "micropython", "logo.bmp"}, "word of Python"},
        {{"--target", "micropython", "--c-format", "vpages-msb", "logo.bmp"}, "no mode for"},
        {{"--target", "raw", "--out-dir", "logo.bmp", "logo.bmp"}, "is a file, not a folder"},
        {{"--target", "raw", "--out-dir", "logo.bmp/sub", "logo.bmp"}, "cannot be made"},
        {{"--preview", "p.png", "logo.bmp", "wide.bmp"}, "--preview takes one PICTURE"},
        {{"--xbm", "mark.xbm"}, "mark.xbm would write over the picture mark.xbm"},
        {{"--c-array", "auto", "logo.bmp", "logo.png"}, "would both write"},
        {{"--preview", "./logo.bmp", "logo.bmp"}, "would write over the picture logo.bmp"},
        {{"--out", "x.png", "logo.bmp"}, "go with --decode"},
        {{"--decode", "--out", "x.png", "logo.eep"}, "--decode needs --bytes-size"},
        {{"--decode", "--bytes-size", "2x8", "logo.eep"}, "--decode needs --out"},
        {{"--decode", "--bytes-size", "2x8", "--out", "x.jpg", "logo.eep"}, ".png or .bmp"},
        {{"--decode", "--bytes-size", "0x8", "--out", "x.png", "logo.eep"}, "sides of 1 to"},
        {{"--decode", "--bytes-size", "2x8", "--out", "x.png", "a.eep", "b.eep"},
         "exactly one INPUT"},
        {{"--decode", "--xbm", "--bytes-size", "2x8", "--out", "x.png", "a.eep"},
         "do not go with it"},
        {{"--decode", "--bytes-size", "2x8", "--out", "logo.bmp", "logo.bmp"},
         "would write over the INPUT"},
    };
    for (const auto& [args, problem] : cases) {
        SCOPED_TRACE(problem);
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(problem), std::string::npos) << r.err;
        for (const char* output : {"logo.bas", "logo.h", "logo.py", "logo.bin", "mark.bas",
                                   "mark.xbm.bas", "p.png", "x.png", "wide.h"})
            EXPECT_FALSE(fs::exists(dir / output)) << output;
    }
    EXPECT_EQ(fileText(dir / "mark.xbm"), mark);
}

// Here the command line is right and the input is not, so the exit code is 1 and the message names
// the file, with the line for a text. Nine rows take two bands of eight, so 2 x 9 needs 4 bytes
// where the file has 3.
TEST_F(ConvertToolTest, DecodeFaultsNameTheFileAndWriteNothing) {
    writeFile(dir / "big.h", "const char a[] = { 1,\n 300 };");
    writeFile(dir / "three.bin", "\x01\x02\x03");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--decode", "--bytes-size", "2x8", "big.h", "--out", "x.png"},
         "File \"big.h\": Line 2: the number 300 is above 255.\n"},
        {{"--decode", "--bytes-size", "2x9", "three.bin", "--out", "x.png"},
         "three.bin: File has 3 bytes, a 2 x 9 picture needs 4.\n"},
    };
    for (const auto& [args, message] : cases) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, message);
        EXPECT_FALSE(fs::exists(dir / "x.png"));
    }
    // Too many bytes are not a fault: the picture is made from the first two, with a warning, and
    // the call succeeds.
    const ToolRun extra = run({"--decode", "--bytes-size", "2x8", "three.bin", "--out", "x.bmp"});
    EXPECT_EQ(extra.exitCode, 0);
    EXPECT_EQ(extra.err, "three.bin: File has 3 bytes, a 2 x 8 picture needs 2: the last 1 are "
                         "left out\n");
}

} // namespace
} // namespace dm

namespace dm {
namespace {

// Without a line break find() gives npos, and the whole text comes back. A CR before the line
// break stays in the result.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// By rows the first byte is C0, both pixels of the top row in the highest bits. The two pairs of
// calls with the same options in another order must give the same array. With light pixels as
// ones, FF 01 becomes 00 FE.
TEST_F(ConvertToolTest, TargetsWriteTheirFileAndExplicitOptionsOverrideThemInAnyOrder) {
    struct Case {
        std::vector<std::string> args;
        std::string file;     // what the call writes besides the listing
        std::string contains; // in that file
    } cases[] = {
        {{"--target", "ssd1306", "logo.bmp"}, "logo.h", "logo[2] = {\n    0xFF, 0x01\n};"},
        {{"--target", "adafruit-gfx", "logo.bmp"}, "logo.h", "logo[8] PROGMEM = {\n    0xC0,"},
        {{"--c-format", "vpages", "--target", "adafruit-gfx", "logo.bmp"},
         "logo.h",
         "logo[2] PROGMEM = {\n    0xFF, 0x01\n};"},
        {{"--target", "adafruit-gfx", "--c-format", "vpages", "logo.bmp"},
         "logo.h",
         "logo[2] PROGMEM = {\n    0xFF, 0x01\n};"},
        {{"--ones", "light", "--target", "ks0108", "--c-array", "pic", "logo.bmp"},
         "logo.h",
         "pic[2] = {\n    0x00, 0xFE\n};"},
        {{"--target", "raw", "logo.bmp"}, "logo.bin", "\xFF\x01"},
        {{"--bin", "--c-format", "hlsb", "--ones", "light", "logo.bmp"},
         "logo.bin",
         std::string("\0\2\2\2\2\2\2\2", 8)},
        {{"--target", "micropython", "logo.bmp"},
         "logo.py",
         "logo = framebuf.FrameBuffer(bytearray(b'\\xFF\\x01'), WIDTH, HEIGHT, "
         "framebuf.MONO_VLSB)\n"},
    };
    for (const Case& c : cases) {
        // Every case has at least three arguments, which this needs.
        SCOPED_TRACE(c.args.front() + " " + c.args[1] + " " + c.args[2]);
        const ToolRun r = run(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n");
        const std::string text = fileText(dir / c.file);
        EXPECT_NE(text.find(c.contains), std::string::npos) << text;
        EXPECT_EQ(fileText(dir / "logo.eep"), "FF01\r\n"); // the listing never changes
        // Clears the directory for the next case, so that a file from this one cannot satisfy its
        // check. remove() does nothing about names that are not there.
        for (const char* written : {"logo.h", "logo.bin", "logo.py", "logo.eep", "logo.bas"})
            fs::remove(dir / written);
    }
    // The header says which targets take the format it was given in.
    ASSERT_EQ(run({"--target", "u8g2", "--c-format", "hmsb", "logo.bmp"}).exitCode, 0);
    EXPECT_EQ(firstLine(fileText(dir / "logo.h")),
              "/* logo.bmp: 2 x 8 pixels, Horizontal, MSB first, 1 bits are dark pixels; targets "
              "adafruit-gfx, t6963c, sed1330, st7920 */");
}

// Address-space limits mean nothing to a sanitizer's reserved shadow memory.
#if !defined(__SANITIZE_ADDRESS__)
// Every output of a picture large enough to have them written beside its
// reading, and of a batch, as written with no limit: in address spaces the
// plain conversion needs far less than, and where no thread can be started
// (thread stacks larger than the memory there is).
TEST_F(ConvertToolTest, OutputsOfALargePictureAreWrittenUnderTightProcessLimits) {
    // A repeating pattern of dark and light pixels, so that a band written twice, left out or
    // moved changes the files.
    Image picture(1100, 1000);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((x * 7 + y * 3) % 5 < 2)
                picture.setPixel(x, y, kBlack);
    writeBmpFile(picture, (dir / "large.bmp").string());
    // The same options for each run except for the folder, which keeps the outputs of the runs
    // apart for the comparison.
    const auto args = [](const std::string& folder) {
        return std::vector<std::string>{"--c-array", "auto",   "--xbm", "--bin",     "--out-dir",
                                        folder,      "--jobs", "2",     "large.bmp", "logo.bmp"};
    };
    // The run without limits supplies the expected files and text for the ones below.
    const ToolRun free = run(args("free"));
    ASSERT_EQ(free.exitCode, 0) << free.err;
    // The address spaces are 24 and 100 MiB. The last case asks for stacks of 1 TiB: with glibc
    // the stack limit is also the default size of a thread's stack, so starting a thread fails.
    const struct {
        const char* folder;
        rlim_t addressSpace, stackSize;
    } cases[] = {
        {"space24", rlim_t{24} << 20, RLIM_INFINITY},
        {"space100", rlim_t{100} << 20, RLIM_INFINITY},
        {"stacks", RLIM_INFINITY, rlim_t{1} << 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const ToolRun r = run(args(c.folder), false, c.addressSpace, RLIM_INFINITY, c.stackSize);
        EXPECT_EQ(r.exitCode, 0);
        // Doing without threads or memory is not worth a warning: the error stream must stay
        // empty.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, free.out);
        for (const char* name :
             {"large.bas", "large.eep", "large.h", "large.xbm", "large.bin", "logo.bas", "logo.h"})
            EXPECT_TRUE(fileText(dir / c.folder / name) == fileText(dir / "free" / name)) << name;
    }
}
#endif

// Outputs too large to be written, as on a full disk, each named in the
// error: one beside the conversion leaves the listing and hex stream written
// before it, and the old file of its name with nothing beside it.
TEST_F(ConvertToolTest, AnOutputThatCannotBeWrittenIsToldAndKeepsTheOldFile) {
    std::ofstream(dir / "logo.h") << "old header";
    std::ofstream(dir / "logo.xbm") << "old bitmap";
    // Lists the whole directory, to show up a half-written file under a name nobody expects. It is
    // sorted because the order of a directory_iterator is unspecified.
    const auto names = [&] {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    // With 100 bytes allowed for a file, the listing of 37 bytes and the hex stream of 6 still
    // fit, while the first line of the header alone is longer.
    const ToolRun r = run({"--c-array", "auto", "--xbm", "logo.bmp"}, false, RLIM_INFINITY, 100);
    EXPECT_EQ(r.exitCode, 1);
    // The size line is the sign of success, so it is not printed although the listing was written.
    EXPECT_EQ(r.out, "");
    // Passing the limit sends SIGXFSZ, which ends a process by default; the message and the exit
    // code show that the tool lives on to report the failed write.
    EXPECT_EQ(r.err, "Cannot write file \"logo.h\". File too large.\n");
    EXPECT_EQ(fileText(dir / "logo.eep"), "FF01\r\n");
    EXPECT_EQ(fileText(dir / "logo.bas"), ";logo.bmp (2 x 8)\r\nData: $FF,$01;\r\n\r\n");
    EXPECT_EQ(fileText(dir / "logo.h"), "old header");
    EXPECT_EQ(fileText(dir / "logo.xbm"), "old bitmap");
    EXPECT_EQ(names(), (std::vector<std::string>{"logo.bas", "logo.bmp", "logo.eep", "logo.h",
                                                 "logo.xbm", "wide.bmp"}));
}

TEST_F(ConvertToolTest, NoListingAndOutDirWriteOnlyWhatIsAskedWhereItIsAsked) {
    // The size line is printed even when the listing and hex stream are left out.
    const ToolRun only = run({"--target", "sh1106", "--no-listing", "logo.bmp"});
    ASSERT_EQ(only.exitCode, 0) << only.err;
    EXPECT_EQ(only.out, "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2\n");
    EXPECT_TRUE(fs::exists(dir / "logo.h"));
    EXPECT_FALSE(fs::exists(dir / "logo.bas"));
    EXPECT_FALSE(fs::exists(dir / "logo.eep"));

    // Neither out nor out/lib exists yet, so the tool has to make both levels.
    const ToolRun moved =
        run({"--out-dir", "out/lib", "--target", "micropython", "logo.bmp", "wide.bmp"});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    for (const char* file : {"logo.py", "logo.bas", "logo.eep", "wide.py", "wide.eep"})
        EXPECT_TRUE(fs::exists(dir / "out/lib" / file)) << file;
    // Outputs are moved and not copied: nothing is left beside the picture.
    EXPECT_FALSE(fs::exists(dir / "wide.eep"));
    // The listing still names the picture it came from.
    EXPECT_EQ(firstLine(fileText(dir / "out/lib/logo.bas")), ";logo.bmp (2 x 8)\r");
    // A preview with a plain file name goes into the output folder like the other files.
    ASSERT_EQ(run({"--out-dir", "out", "--xbm", "--preview", "shown.png", "logo.bmp"}).exitCode, 0);
    EXPECT_TRUE(fs::exists(dir / "out/shown.png"));
    EXPECT_TRUE(fs::exists(dir / "out/logo.xbm"));

    // Two pictures of one name from two folders meet in the output folder.
    fs::create_directory(dir / "other");
    fs::copy_file(dir / "logo.bmp", dir / "other/logo.bmp");
    // Beside their pictures these outputs would not meet; it is the common folder that brings them
    // together. The missing folder shows that the clash is found before it is made.
    const ToolRun clash =
        run({"--out-dir", "flat", "--target", "raw", "logo.bmp", "other/logo.bmp"});
    EXPECT_EQ(clash.exitCode, 2);
    EXPECT_NE(clash.err.find("would both write"), std::string::npos) << clash.err;
    EXPECT_FALSE(fs::exists(dir / "flat"));
}

// A module is imported by its file name, so the file is named as the frame
// buffer inside it: a picture's name that Python cannot import is mended.
TEST_F(ConvertToolTest, AMicroPythonModuleIsNamedSoThatPythonCanImportIt) {
    ASSERT_TRUE(fs::exists(MICROPYTHON_MJS))
        << MICROPYTHON_MJS << " is missing: make deps installs MicroPython's interpreter";
    // A name starting with a digit gets image_ in front, a word of Python gets a _ at its end, and
    // a dash or blank becomes a _.
    const std::pair<const char*, const char*> cases[] = {
        {"logo.bmp", "logo"},
        {"3d-logo.bmp", "image_3d_logo"},
        {"class.bmp", "class_"},
        {"my logo.bmp", "my_logo"},
    };
    for (const auto& [picture, module] : cases) {
        SCOPED_TRACE(picture);
        // The first case uses the fixture's own logo.bmp; the others are copies of it, so each
        // module must report 2 x 8.
        if (!fs::exists(dir / picture))
            fs::copy_file(dir / "logo.bmp", dir / picture);
        const ToolRun r =
            run({"--target", "micropython", "--no-listing", "--out-dir", "lib", picture});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const fs::path file = dir / "lib" / (std::string(module) + ".py");
        ASSERT_TRUE(fs::exists(file));
        // Has the interpreter import the module by name; the first line it prints is that name
        // with width and height, such as logo 2 8.
        const test::CommandRun read =
            test::run(std::string("node ") + MICROPYTHON_RUNNER + " " + MICROPYTHON_MJS + " " +
                      module + " " + file.string());
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output.substr(0, read.output.find('\n')), std::string(module) + " 2 8");
    }
    // One file for each case: a second one, under the name before mending, would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "lib"), fs::directory_iterator()), 4);
}

TEST_F(ConvertToolTest, DecodeTakesSizeFormatAndRuleFromAHeaderItWrote) {
    // The 12 x 3 picture with a light corner: neither rule nor format can be mistaken.
    Image picture(12, 3, kBlack);
    // One light pixel in the bottom right corner: taking light for dark, or reading by rows what
    // was written by columns, gives another picture.
    picture.setPixel(11, 2, kWhite);
    writeBmpFile(picture, (dir / "corner.bmp").string());
    for (const char* target : {"adafruit-gfx", "u8g2", "ks0108"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(run({"--target", target, "--ones", "light", "corner.bmp"}).exitCode, 0);
        // No size, format or rule is given, so the three must come from the header itself.
        const ToolRun back = run({"--decode", "corner.h", "--out", "back.bmp"});
        ASSERT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(back.err, "");
        EXPECT_TRUE(test::samePixels(readBmpFile((dir / "back.bmp").string()), picture));
    }
    // What the command line says wins over what the header says.
    const ToolRun told = run(
        {"--decode", "--bytes-size", "12x2", "--ones", "dark", "corner.h", "--out", "back.bmp"});
    ASSERT_EQ(told.exitCode, 0) << told.err;
    EXPECT_TRUE(test::samePixels(readBmpFile((dir / "back.bmp").string()), Image(12, 2, kWhite)));

    // Bytes that fit the size in other formats name them.
    writeFile(dir / "bytes.bin", std::string(22, '\0'));
    const ToolRun wrong =
        run({"--decode", "--bytes-size", "13x11", "bytes.bin", "--out", "wrong.png"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "bytes.bin: 22 bytes fit 13 x 11 in hmsb or hlsb, not vpages.\n");
    EXPECT_FALSE(fs::exists(dir / "wrong.png"));
    // Raw bytes and a hand-written list tell no size.
    EXPECT_EQ(run({"--decode", "bytes.bin", "--out", "wrong.png"}).exitCode, 2);
    writeFile(dir / "list.c", "const unsigned char a[] = { 1, 2 };\n");
    const ToolRun untold = run({"--decode", "list.c", "--out", "wrong.png"});
    EXPECT_EQ(untold.exitCode, 1);
    EXPECT_NE(untold.err.find("list.c: The file does not tell the picture's size"),
              std::string::npos)
        << untold.err;
}

// One row more than a picture held whole may have: its rows are converted,
// prepared and written to a C header as they are read, from a BMP and from a
// PNG; turning it needs the whole picture and is refused by the size, naming
// the option.
TEST_F(ConvertToolTest, APicturePastTheLimitsStreamsUnlessAnOptionNeedsItWhole) {
    constexpr std::int32_t kWidth = 16, kHeight = kMaxSide + 1;
    // Sixteen pixels at one bit take 2 bytes, and BMP rows are padded to a multiple of 4.
    constexpr std::size_t kStride = 4;
    test::Bytes pixels(kStride * kHeight, 0);
    for (std::size_t row = 0; row < kHeight; ++row)
        pixels[row * kStride] = 0x80; // the left column dark
    const test::Bytes bmp = test::bmpBytes({.width = kWidth,
                                            .height = -kHeight, // top row first
                                            .bitCount = 1,
                                            .colorsUsed = 2,
                                            .palette = {0xFFFFFF, 0x000000},
                                            .pixels = pixels});
    std::ofstream(dir / "long.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    // The same picture as a PNG, so that both loops below can expect the same bytes.
    QImage png(kWidth, kHeight, QImage::Format_RGB32);
    png.fill(Qt::white);
    for (int y = 0; y < kHeight; ++y)
        png.setPixel(0, y, qRgb(0, 0, 0));
    ASSERT_TRUE(png.save(QString::fromLatin1((dir / "long.png").c_str())));

    for (const std::string name : {"long.bmp", "long.png"}) {
        SCOPED_TRACE(name);
        // Both pictures write long.eep and long.h, so they are converted in separate calls, and
        // the second replaces the files of the first.
        const ToolRun plain = run({"--c-array", "auto", name});
        EXPECT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_EQ(plain.out, "SIZE: 524304 pixels X:=16 Y:=32769 Bytes:=65538\n");
        const std::string hex = fileText(dir / "long.eep");
        // 32769 rows make 4096 full bands and one more with a single row, 4097 in all. Each has 16
        // columns of two hex digits, and the line end adds 2.
        ASSERT_EQ(hex.size(), 2u * kWidth * 4097 + 2);
        EXPECT_EQ(hex.substr(0, 4), "FF00");
        EXPECT_EQ(hex.substr(2u * kWidth * 4096, 4), "0100"); // the last band holds one row
        // The array counts whole bytes, 16 * 4097 = 65552, while the size line above has 524304 /
        // 8 = 65538.
        EXPECT_NE(fileText(dir / "long.h").find("[65552] PROGMEM = {\n    0xFF, 0x00,"),
                  std::string::npos);

        // Scaling works on the rows as they come in, so the picture past the limit is accepted.
        const ToolRun sized = run({"--size", "4x2", "--fit", "stretch", name});
        EXPECT_EQ(sized.exitCode, 0) << sized.err;
        EXPECT_EQ(sized.out, "SIZE: 8 pixels X:=4 Y:=2 Bytes:=1\n");

        // The first row of a turned picture needs a pixel from every row of the original, so this
        // cannot be done while reading. It counts as a fault of the picture, exit code 1, not of
        // the command line.
        const ToolRun turned = run({"--rotate", "90", name});
        EXPECT_EQ(turned.exitCode, 1);
        EXPECT_EQ(turned.err, "Cannot read " + name +
                                  ": Picture of 16 x 32769 pixels is too large (at most 32768 "
                                  "pixels a side and 67108864 pixels in all); --rotate needs the "
                                  "whole picture.\n");
    }
}

} // namespace
} // namespace dm
