/*
 * Checks what the BMP writer produces, first in memory and then on disk. The memory tests compare
 * exact bytes or read the written bytes back, to show how colours are fitted to a table and which
 * forms are given up for plain ones. The file tests save into a scratch folder and look at what is
 * left there after success and after failure: contents, mode, links and stray files. Some of them
 * change the state of the whole process, such as the alarm, the file size limit and a signal
 * handler, and put it back before they end.
 */
#include "tests/support/BmpBytes.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Unprivileged.h"

#include "base/Error.h"
#include "picture/Bmp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {
namespace {

namespace fs = std::filesystem;

using test::bmpBytes;
using test::Bytes;
using test::picture;
using test::samePixels;
using Header = PictureForm::Header;
using Compression = PictureForm::Compression;

TEST(WriteBmp, NewPictureIsA24BitBottomUpFile) {
    const Image image = picture(
        3, 2, {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), kWhite, kBlack, rgb(128, 128, 128)});
    // Rows run from the bottom up and pixels are stored blue, green, red. Three pixels take 9
    // bytes, so each row is filled with 3 zeros to a multiple of 4. Red from the top row thus
    // appears as 0, 0, 255 at the start of the second row.
    const Bytes want = bmpBytes(
        {.width = 3, .height = 2, .pixels = {255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0, //
                                             0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0}});
    EXPECT_EQ(writeBmp(image), want);
    EXPECT_EQ(readBmp(want).form().header, Header::Info40);
}

PictureForm indexed(int bits, std::vector<Color> palette) {
    PictureForm f;
    f.header = Header::Info40;
    f.bitCount = bits;
    f.palette = std::move(palette);
    return f;
}

// Table entries are chosen by distance over the three channels. Pure red is one full channel away
// from black but two from white, so it turns black.
TEST(WriteBmp, TablePicturesGetTheNearestTableColour) {
    // The editor paints pure black and white into whatever picture is open.
    Image mono = picture(6, 1,
                         {kBlack, kWhite, rgb(0x30, 0x30, 0x30), rgb(0xD0, 0xD0, 0xD0),
                          rgb(255, 0, 0), rgb(200, 255, 200)});
    mono.setForm(indexed(1, {kBlack, kWhite}));
    const Image back = readBmp(writeBmp(mono));
    EXPECT_TRUE(samePixels(back, picture(6, 1, {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite})));
    EXPECT_EQ(back.form(), mono.form());

    std::vector<Color> greys;
    for (int i = 0; i < 16; ++i)
        greys.push_back(rgb(17 * i, 17 * i, 17 * i));
    // The last pixel is no grey at all: it differs from entry 1 (17, 17, 17) by 3, 1 and 3, far
    // less than from black. The other three are in the table and must come back exactly.
    Image grey = picture(4, 1, {kWhite, kBlack, rgb(17 * 9, 17 * 9, 17 * 9), rgb(20, 16, 14)});
    grey.setForm(indexed(4, greys));
    EXPECT_TRUE(
        samePixels(readBmp(writeBmp(grey)), picture(4, 1, {kWhite, kBlack, greys[9], greys[1]})));
}

TEST(WriteBmp, ATableColourKeepsThePixelDarkOrLight) {
    // Blue is light and red is dark by the display's test, and black and white
    // lie as near to one as to the other: the nearest entry alone could turn
    // black ink blue and drop it from the display data.
    const Color blue = rgb(0, 0, 255);
    const Color red = rgb(255, 0, 0);
    // The first three colours lie exactly as far from blue as from red; for 0x7F grey the channel
    // differences are 127, 127 and 128 either way. Only the dark or light side can decide them.
    // The last one is plainly nearer to blue.
    Image drawn = picture(4, 1, {kBlack, kWhite, rgb(0x7F, 0x7F, 0x7F), rgb(0x20, 0x20, 0xA0)});
    drawn.setForm(indexed(1, {blue, red}));
    EXPECT_TRUE(samePixels(readBmp(writeBmp(drawn)), picture(4, 1, {red, blue, red, blue})));

    // A table with no entry on the pixel's side still gives the nearest one.
    Image light = picture(2, 1, {kBlack, kWhite});
    // Black is 192 steps a channel from the grey and 255 from white, so it becomes the grey.
    light.setForm(indexed(1, {rgb(0xC0, 0xC0, 0xC0), kWhite}));
    EXPECT_TRUE(
        samePixels(readBmp(writeBmp(light)), picture(2, 1, {rgb(0xC0, 0xC0, 0xC0), kWhite})));
}

TEST(WriteBmp, FormsThatCannotBeWrittenAsTheyStandBecome24Bits) {
    const auto with = [](auto change) {
        PictureForm f;
        // Starts from a header other than the one a new picture gets, so that the cases show the
        // header being kept while depth, masks or table are dropped.
        f.header = Header::Info108;
        change(f);
        return f;
    };
    // header and bits are what the file must show when read again. The last case differs from the
    // rest: it keeps its 32 bits and gives up the header instead.
    const struct {
        const char* name;
        PictureForm form;
        Header header;
        int bits;
    } cases[] = {
        {"read from RLE8", with([](PictureForm& f) {
             f.bitCount = 8, f.compression = Compression::Rle8, f.palette = {kBlack, kWhite};
         }),
         Header::Info108, 24},
        {"read from RLE4", with([](PictureForm& f) {
             f.bitCount = 4, f.compression = Compression::Rle4, f.palette = {kBlack};
         }),
         Header::Info108, 24},
        {"8 bits without a table", with([](PictureForm& f) { f.bitCount = 8; }), Header::Info108,
         24},
        {"broken mask", with([](PictureForm& f) {
             // 0x5 is binary 101, a mask with a gap in it.
             f.bitCount = 16, f.compression = Compression::BitFields, f.redMask = 0x5;
         }),
         Header::Info108, 24},
        {"overlapping masks", with([](PictureForm& f) {
             // Red and green both claim bits 8 to 15, so a pixel could not hold the two
             // independently.
             f.bitCount = 32, f.compression = Compression::BitFields, f.redMask = 0xFF00,
             f.greenMask = 0xFFF0, f.blueMask = 0xF;
         }),
         Header::Info108, 24},
        {"no such depth", with([](PictureForm& f) { f.bitCount = 2; }), Header::Info108, 24},
        {"new picture", PictureForm{}, Header::Info40, 24},
        {"32 bits in an OS/2 header",
         with([](PictureForm& f) { f.header = Header::Os2, f.bitCount = 32; }), Header::Info40, 32},
    };
    // The third colour is in none of the tables above, so it would be lost if a palette were still
    // used, and its unequal channels would betray a swap.
    const Image pixels = picture(3, 1, {kBlack, kWhite, rgb(1, 2, 3)});
    for (const auto& c : cases) {
        Image image = pixels;
        image.setForm(c.form);
        const Image back = readBmp(writeBmp(image));
        EXPECT_TRUE(samePixels(back, pixels)) << c.name;
        EXPECT_EQ(back.form().header, c.header) << c.name;
        EXPECT_EQ(back.form().bitCount, c.bits) << c.name;
        EXPECT_EQ(back.form().compression, Compression::None) << c.name;
        EXPECT_TRUE(back.form().palette.empty()) << c.name;
    }
}

TEST(WriteBmp, RefusesAPictureWithoutPixels) {
    EXPECT_THROW(writeBmp(Image()), Error);
    // One side of zero is enough to be refused, even when the other is not.
    EXPECT_THROW(writeBmp(Image(0, 5)), Error);
}

class BmpFiles : public ScratchDirTest {
protected:
    std::string path(const char* name) const { return (dir_ / name).string(); }
};

// Turns an outcome into text that can be compared. Success gives "(no error)", which matches no
// expected message; exceptions of other types pass through and fail the test.
std::string messageOf(auto action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(BmpFiles, ReplacesAFileKeepingItsModeAndNothingElseBehind) {
    const std::string target = path("pic.bmp");
    Image first(5, 3, kBlack);
    writeBmpFile(first, target);
    // An unusual mode, so that a file created afresh with default permissions would be noticed.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    Image second = picture(2, 1, {kWhite, rgb(9, 8, 7)});
    writeBmpFile(second, target);
    EXPECT_TRUE(samePixels(readBmpFile(target), second));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask removes the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Counts the entries of the folder: a temporary file left beside the target would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(BmpFiles, SavingThroughALinkReplacesTheFileItPointsTo) {
    const std::string target = path("real.bmp");
    const std::string link = path("link.bmp");
    writeBmpFile(Image(1, 1, kBlack), target);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    const Image saved = picture(2, 1, {kWhite, kBlack});
    writeBmpFile(saved, link);
    // Putting a new file in place of the path as given would turn the link into a plain file and
    // leave the real one old, so both ends are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(samePixels(readBmpFile(target), saved));
}

TEST_F(BmpFiles, FailuresNameTheFileAndTheReason) {
    // The folder does not exist, so reading and writing fail for the same reason but name a
    // different action.
    const std::string missing = path("nowhere/pic.bmp");
    EXPECT_EQ(messageOf([&] { readBmpFile(missing); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(messageOf([&] { writeBmpFile(Image(1, 1), missing); }),
              "Cannot create file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(messageOf([&] { readBmpFile(dir_.string()); }),
              "Cannot open file \"" + dir_.string() + "\". Is a directory");
    EXPECT_EQ(messageOf([&] { writeBmpFile(Image(1, 1), dir_.string()); }),
              "Cannot create file \"" + dir_.string() + "\". Is a directory");

    // Neither waits for a writer nor reads a device without end.
    ::alarm(10);
    // Opening a FIFO normally blocks until the other end is opened. Should that happen, the alarm
    // ends the process after 10 seconds instead of letting the test hang.
    const std::string fifo = path("fifo.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& notAFile : {fifo, std::string("/dev/zero")})
        EXPECT_EQ(messageOf([&] { readBmpFile(notAFile); }),
                  "Cannot open file \"" + notAFile + "\". It is not a file");
    EXPECT_EQ(messageOf([&] { writeBmpFile(Image(1, 1), fifo); }),
              "Cannot create file \"" + fifo + "\". It is not a file");
    ::alarm(0);

    const std::string text = path("notes.bmp");
    std::FILE* f = std::fopen(text.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("hello, this is no picture", f);
    std::fclose(f);
    // This file opens normally and is refused for its contents, so the message is the reader's own
    // and carries no path.
    EXPECT_EQ(messageOf([&] { readBmpFile(text); }), kBmpNotValid);
}

TEST_F(BmpFiles, AWriteThatFailsHalfWayLeavesTheOldFileAndNoRemains) {
    const std::string target = path("pic.bmp");
    const Image old = picture(2, 1, {kBlack, kWhite});
    writeBmpFile(old, target);

    // A file size limit makes the write fail part-way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that can be
    // reported.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard one untouched, the old value can be set again
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 200 x 200 pixels at 3 bytes are 120000 bytes, far beyond the limit of 4096.
    const std::string message = messageOf([&] { writeBmpFile(Image(200, 200), target); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored before the checks, so a failed check can't leave them to
    // later tests.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "Cannot create file \"" + target + "\". File too large");
    EXPECT_TRUE(samePixels(readBmpFile(target), old));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(BmpFiles, AFailedSaveInAFolderTheUserCannotWriteLeavesTheOldFileByteForByte) {
    const fs::path disk = dir_ / "disk";
    fs::create_directory(disk);
    // A tiny file system of its own can really be filled up. Mounting needs privileges that the
    // body of the test runs without, so it is handed over as a separate step.
    const auto mountSmallDisk = [&] {
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k"), 0) << "mount";
    };
    test::runUnprivileged(
        dir_,
        [&] {
            const std::string target = (disk / "logo.bmp").string();
            writeBmpFile(picture(2, 1, {kBlack, kWhite}), target);
            // Kept as raw bytes, because a picture comparison would miss changes that still decode
            // to the same pixels.
            const std::string old = test::fileText(target);
            {
                // Writes blocks until the stream fails, which uses up the space that is left. The
                // enclosing braces close the file before the save is tried.
                std::ofstream filler(disk / "filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), block.size()))
                    ;
            }
            // Without write permission on the folder no new file can be created in it, so a save
            // can only go through the existing file.
            fs::permissions(disk, fs::perms::owner_read | fs::perms::owner_exec);

            // Needs 30000 bytes of pixels, against 8 in the old file: too much for the full disk,
            // but well within 64k once the filler is gone.
            const Image larger(100, 100, kBlack);
            EXPECT_EQ(messageOf([&] { writeBmpFile(larger, target); }),
                      "Cannot create file \"" + target + "\". No space left on device");
            const std::string now = test::fileText(target);
            // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the
            // binary contents.
            EXPECT_TRUE(now == old) << "the old " << old.size() << " bytes became " << now.size();

            // Removing a file needs write permission on its folder, so it is opened briefly and
            // closed again. The same save then succeeds, which shows that the lack of space alone
            // had stopped it.
            fs::permissions(disk, fs::perms::owner_all);
            fs::remove(disk / "filler");
            fs::permissions(disk, fs::perms::owner_read | fs::perms::owner_exec);
            writeBmpFile(larger, target);
            EXPECT_TRUE(samePixels(readBmpFile(target), larger));
        },
        mountSmallDisk);
}

} // namespace
} // namespace dm
