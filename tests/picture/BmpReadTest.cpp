/*
 * Feeds bitmaps built byte by byte to dm::readBmp and checks the pixels, the remembered
 * PictureForm and the error text. A BmpLayout describes a file's fields, bmpBytes() turns it into
 * bytes, and samePixels() compares the result with a picture listed from the top row down. The
 * table from readCases() serves three tests: reading, writing and reading again, and writing byte
 * for byte. The remaining tests take one rule at a time, such as run-length data, short files,
 * invalid headers and size limits, with refusal() giving the error text to compare.
 */
#include "tests/support/BmpBytes.h"
#include "tests/support/PictureCompare.h"

#include "base/Error.h"
#include "picture/Bmp.h"

#include <gtest/gtest.h>

#include <string>

namespace dm {
namespace {

using test::bmpBytes;
using test::BmpLayout;
using test::Bytes;
using test::picture;
using test::samePixels;
using Header = PictureForm::Header;
using Compression = PictureForm::Compression;

// Turns the outcome into text so that tables can compare it: the error's message, or "(read)" when
// the picture was accepted. Exceptions other than dm::Error pass through and fail the test.
std::string refusal(const Bytes& bytes) {
    try {
        readBmp(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "(read)";
}

constexpr Color kRed = rgb(255, 0, 0), kGreen = rgb(0, 255, 0), kBlue = rgb(0, 0, 255),
                kGray = rgb(128, 128, 128);

// The 3 x 2 picture most cases store: red, green, blue over white, black, grey.
const Image& threeByTwo() {
    static const Image image = picture(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kGray});
    return image;
}

Bytes rows24(bool topDown) {
    // Pixels are stored blue, green, red, so red is 0, 0, 255. A row has 9 bytes of pixels and 3
    // of padding, as rows fill up to a multiple of four.
    const Bytes top{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    const Bytes bottom{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    // The usual order stores the bottom row first; a top-down file starts with the top row.
    Bytes b = topDown ? top : bottom;
    const Bytes& second = topDown ? bottom : top;
    b.insert(b.end(), second.begin(), second.end());
    return b;
}

// The 3 x 2 picture in 16 bits, 5-6-5, rows padded to 8 bytes; grey keeps its top bits.
Bytes rows565() {
    // Each pair is a 16-bit value with its low byte first: 0x10, 0x84 is 0x8410, the grey, and
    // 0x00, 0xF8 is 0xF800, pure red. Two zero bytes pad each row of 6.
    return {0xFF, 0xFF, 0x00, 0x00, 0x10, 0x84, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
}
const Image& threeByTwo565() {
    // The grey 0x8410 holds 16 of 31 for red and blue and 32 of 63 for green. Spread over 0 to 255
    // these become 132 and 130, so the grey comes back slightly uneven.
    static const Image image =
        picture(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, rgb(132, 130, 132)});
    return image;
}

// One stored form of a picture: the file's fields, the pixels they must give, and the form the
// image must remember for saving.
struct ReadCase {
    const char* name;
    BmpLayout layout;
    Image want;
    PictureForm form;
};

PictureForm form(Header h, int bits, Compression c = Compression::None,
                 std::vector<Color> palette = {}, std::uint32_t r = 0, std::uint32_t g = 0,
                 std::uint32_t b = 0, bool topDown = false) {
    // The defaults describe an uncompressed, bottom-up picture without table or masks, so a case
    // names just what differs from that.
    PictureForm f;
    f.header = h;
    f.bitCount = bits;
    f.compression = c;
    f.palette = std::move(palette);
    f.redMask = r;
    f.greenMask = g;
    f.blueMask = b;
    f.topDown = topDown;
    return f;
}

// The same six colours as kColors6 in the same order, written as 0xRRGGBB for the file builder. A
// pixel's index therefore picks the same colour in both lists.
const std::vector<std::uint32_t> kStored6{0xFF0000, 0x00FF00, 0x0000FF,
                                          0xFFFFFF, 0x000000, 0x808080};
const std::vector<Color> kColors6{kRed, kGreen, kBlue, kWhite, kBlack, kGray};

std::vector<ReadCase> readCases() {
    std::vector<ReadCase> cases;
    const Image& pic = threeByTwo();
    cases.push_back({"24 bits",
                     {.width = 3, .height = 2, .pixels = rows24(false)},
                     pic,
                     form(Header::Info40, 24)});
    // A negative height marks a file whose first stored row is the top one. The picture must be
    // the same as before, with topDown remembered in the form.
    cases.push_back({"24 bits top-down",
                     {.width = 3, .height = -2, .pixels = rows24(true)},
                     pic,
                     form(Header::Info40, 24, Compression::None, {}, 0, 0, 0, true)});
    // The fourth byte takes different values (0xFF, 0x80 and 0) to show that it changes neither
    // the colour nor whether the pixel is accepted.
    cases.push_back({"32 bits, alpha ignored",
                     {.width = 3,
                      .height = 2,
                      .bitCount = 32,
                      .pixels = {255, 255, 255, 0xFF, 0, 0,   0, 0x80, 128, 128, 128, 0,
                                 0,   0,   255, 0,    0, 255, 0, 0xFF, 255, 0,   0,   0}},
                     pic,
                     form(Header::Info40, 32)});
    // The red mask 0xFF picks the lowest byte, which comes first in the file, so red is stored as
    // 255, 0, 0. The 9 in the fourth byte lies outside all three masks and must be ignored.
    cases.push_back({"32 bits with masks for R G B A byte order",
                     {.width = 3,
                      .height = 2,
                      .bitCount = 32,
                      .compression = 3,
                      .masks = {0xFF, 0xFF00, 0xFF0000},
                      .pixels = {255, 255, 255, 9, 0, 0,   0, 9, 128, 128, 128, 9,
                                 255, 0,   0,   9, 0, 255, 0, 9, 0,   0,   255, 9}},
                     pic,
                     form(Header::Info40, 32, Compression::BitFields, {}, 0xFF, 0xFF00, 0xFF0000)});
    cases.push_back(
        {"16 bits, 5-5-5 without masks",
         {.width = 3,
          .height = 2,
          .bitCount = 16,
          .pixels = {0xFF, 0x7F, 0, 0, 0x10, 0x42, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}},
         picture(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, rgb(132, 132, 132)}),
         form(Header::Info40, 16)});
    // The same masks and pixels under five header sizes. With 40 bytes the masks follow the
    // header, with the larger sizes they are part of it; the form must remember which size it was,
    // so that saving can use it again.
    const struct {
        std::uint32_t size;
        Header kind;
        const char* name;
    } headers[] = {
        {40, Header::Info40, "16 bits, masks after a 40-byte header"},
        {52, Header::Info52, "16 bits, masks in a 52-byte header"},
        {56, Header::Info56, "16 bits, masks in a 56-byte header"},
        {108, Header::Info108, "16 bits, masks in a 108-byte header"},
        {124, Header::Info124, "16 bits, masks in a 124-byte header"},
    };
    for (const auto& h : headers)
        cases.push_back({h.name,
                         {.headerSize = h.size,
                          .width = 3,
                          .height = 2,
                          .bitCount = 16,
                          .compression = 3,
                          .masks = {0xF800, 0x07E0, 0x001F},
                          .pixels = rows565()},
                         threeByTwo565(),
                         form(h.kind, 16, Compression::BitFields, {}, 0xF800, 0x07E0, 0x1F)});
    // The bottom row is stored first: indexes 3, 4, 5 give white, black and grey, and the fourth
    // byte is padding.
    cases.push_back({"8 bits with a table",
                     {.width = 3,
                      .height = 2,
                      .bitCount = 8,
                      .colorsUsed = 6,
                      .palette = kStored6,
                      .pixels = {3, 4, 5, 0, 0, 1, 2, 0}},
                     pic,
                     form(Header::Info40, 8, Compression::None, kColors6)});
    // Two pixels share a byte, the high half first: 0x34, 0x50 holds 3, 4, 5 and an unused half.
    // Two more bytes pad the row to four.
    cases.push_back({"4 bits with a table",
                     {.width = 3,
                      .height = 2,
                      .bitCount = 4,
                      .colorsUsed = 6,
                      .palette = kStored6,
                      .pixels = {0x34, 0x50, 0, 0, 0x01, 0x20, 0, 0}},
                     pic,
                     form(Header::Info40, 4, Compression::None, kColors6)});
    // The 12-byte header has no field for the number of colours, yet exactly six must come back.
    // The count has to follow from the room between header and pixels: 18 bytes at three per
    // entry.
    cases.push_back({"8 bits, OS/2 header with three-byte table entries",
                     {.headerSize = 12,
                      .width = 3,
                      .height = 2,
                      .bitCount = 8,
                      .palette = kStored6,
                      .pixels = {3, 4, 5, 0, 0, 1, 2, 0}},
                     pic,
                     form(Header::Os2, 8, Compression::None, kColors6)});
    return cases;
}

TEST(ReadBmp, ReadsEveryDepthHeaderAndRowOrder) {
    for (const ReadCase& c : readCases()) {
        const Image image = readBmp(bmpBytes(c.layout));
        EXPECT_TRUE(samePixels(image, c.want)) << c.name;
        // The form is compared as well as the pixels, since a wrong depth, mask or row order could
        // still show the right picture and would surface only on saving.
        EXPECT_EQ(image.form(), c.form) << c.name;
    }
}

// Every stored form goes back as it came: reading what was written gives the same picture.
TEST(WriteBmp, KeepsEveryUncompressedForm) {
    for (const ReadCase& c : readCases()) {
        const Image image = readBmp(bmpBytes(c.layout));
        const Image again = readBmp(writeBmp(image));
        // Compared with the first reading rather than the expected picture, so an error in reading
        // shows up in the test above and not here.
        EXPECT_TRUE(samePixels(again, image)) << c.name;
        EXPECT_EQ(again.form(), image.form()) << c.name;
    }
}

// Where nothing is lost (no alpha, no stray bytes), the file is the same byte for byte.
TEST(WriteBmp, WritesPlainFormsByteForByte) {
    for (const ReadCase& c : readCases()) {
        // The 32-bit cases carry values in their fourth bytes that reading drops, so the writer
        // has nothing to restore them from. The 16-bit case with masks after a 40-byte header does
        // count as plain.
        const bool plain =
            (c.layout.headerSize == 40 || c.layout.headerSize == 12) && c.layout.bitCount != 32;
        if (!plain)
            continue;
        const Bytes bytes = bmpBytes(c.layout);
        EXPECT_EQ(writeBmp(readBmp(bytes)), bytes) << c.name;
    }
}

TEST(ReadBmp, OneBitRowsPackFromTheHighBitAndUseTheTable) {
    // 9 x 1: bits 1 0 1 1 0 0 0 1 | 1, padded to 4 bytes.
    const Image image = readBmp(bmpBytes({.width = 9,
                                          .height = 1,
                                          .bitCount = 1,
                                          .palette = {0x112233, 0xAABBCC},
                                          .pixels = {0xB1, 0x80, 0, 0}}));
    // Bit 0 picks the first entry and bit 1 the second. The ninth pixel is the top bit of 0x80;
    // the seven bits below it are padding and must not become pixels.
    const Color a = rgb(0x11, 0x22, 0x33), b = rgb(0xAA, 0xBB, 0xCC);
    EXPECT_TRUE(samePixels(image, picture(9, 1, {b, a, b, b, a, a, a, b, b})));
    EXPECT_EQ(image.form().palette, (std::vector<Color>{a, b}));
}

TEST(ReadBmp, IndexPastAShortTableIsBlackAndStaysSo) {
    // Index 0 is the table's only entry and 200 lies far past it. Such a pixel isn't an error but
    // is read as black.
    const Image image = readBmp(bmpBytes({.width = 2,
                                          .height = 1,
                                          .bitCount = 8,
                                          .colorsUsed = 1,
                                          .palette = {0xFFFFFF},
                                          .pixels = {0, 200, 0, 0}}));
    EXPECT_TRUE(samePixels(image, picture(2, 1, {kWhite, kBlack})));
    // Saved again, the black pixel must not turn into the table's white.
    EXPECT_TRUE(samePixels(readBmp(writeBmp(image)), image));
}

TEST(ReadBmp, NoPixelOffsetMeansRightAfterTheTable) {
    Bytes bytes = bmpBytes({.width = 3,
                            .height = 2,
                            .bitCount = 8,
                            .colorsUsed = 6,
                            .palette = kStored6,
                            .pixels = {3, 4, 5, 0, 0, 1, 2, 0}});
    // Bytes 10 to 13 of the file header hold the position of the pixels. With 0 there, the reader
    // has to work it out: 14 + 40 bytes of headers and 6 x 4 of table put it at 78.
    test::set32(bytes, 10, 0);
    EXPECT_TRUE(samePixels(readBmp(bytes), threeByTwo()));
}

TEST(ReadBmp, LastRowMayLackItsPadding) {
    Bytes bytes = bmpBytes({.width = 3, .height = 2, .pixels = rows24(false)});
    // The last three bytes are the padding of the last stored row, so all its 9 pixel bytes are
    // still there. One byte less would be an error, as the test on short files shows.
    bytes.resize(bytes.size() - 3);
    EXPECT_TRUE(samePixels(readBmp(bytes), threeByTwo()));
}

const std::vector<std::uint32_t> kStored4{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
// Indexed like kStored4, so the expected pictures can be written with the same numbers as the
// data.
const Color kC[] = {kBlack, kRed, kGreen, kBlue};

TEST(ReadBmp, Rle8RunsLiteralsEndOfLineDeltaAndEnd) {
    const Bytes data{
        0x03, 0x01,                      // bottom row: three of 1, then end of line
        0x00, 0x00,                      //   (the fourth pixel is skipped)
        0x00, 0x03, 2,    3,    1, 0x00, // literal of three, padded to an even length
        0x01, 0x02, 0x00, 0x00,          // one 2, end of line
        0x00, 0x02, 0x02, 0x00,          // delta two to the right
        0x05, 0x03,                      // a run past the right edge is cut off
        0x00, 0x01,                      // end of picture
        0x07, 0x01,                      // never read
    };
    // The table size is 4, so the values 0 to 3 in the data are valid indexes. Pixels the data
    // skips are expected as index 0, black in this table.
    const Image image = readBmp(bmpBytes({.width = 4,
                                          .height = 3,
                                          .bitCount = 8,
                                          .compression = 1,
                                          .colorsUsed = 4,
                                          .palette = kStored4,
                                          .pixels = data}));
    // Listed from the top, while the data starts at the bottom. In the top row the delta leaves
    // two pixels black, and of the run of five only two fit before the edge; the rest must not
    // spill into another row.
    EXPECT_TRUE(samePixels(image, picture(4, 3,
                                          {kC[0], kC[0], kC[3], kC[3], //
                                           kC[2], kC[3], kC[1], kC[2], //
                                           kC[1], kC[1], kC[1], kC[0]})));
    // The picture remembers that it came from run-length data, although its pixels are by now
    // unpacked.
    EXPECT_EQ(image.form().compression, Compression::Rle8);
    EXPECT_EQ(image.form().bitCount, 8);
}

TEST(ReadBmp, Rle4OddRunsAndOddLiterals) {
    // Sixteen greys, entry i being 16 times i in each channel, so the index can be read off the
    // colour: entry 5 is 80, 80, 80.
    std::vector<std::uint32_t> palette(16);
    for (std::uint32_t i = 0; i < 16; ++i)
        palette[i] = i * 0x101010;
    // A run repeats the two halves of its byte in turn, so five pixels of 0x12 end on a 1. In the
    // literal, the low half of 0x70 is left over and isn't a pixel.
    const Bytes data{
        0x05, 0x12,                   // 1 2 1 2 1
        0x00, 0x00,                   // end of line
        0x00, 0x05, 0x34, 0x56, 0x70, // literal of five nibbles in three bytes,
        0x00,                         //   padded to four
        0x00, 0x01,
    };
    const Image image = readBmp(bmpBytes({.width = 5,
                                          .height = 2,
                                          .bitCount = 4,
                                          .compression = 2,
                                          .palette = palette,
                                          .pixels = data}));
    const auto g = [](int i) { return rgb(16 * i, 16 * i, 16 * i); };
    EXPECT_TRUE(samePixels(image, picture(5, 2,
                                          {g(3), g(4), g(5), g(6), g(7), //
                                           g(1), g(2), g(1), g(2), g(1)})));
}

TEST(ReadBmp, RleEndOfPictureEndsThePictureEarly) {
    // One run fills the bottom row and the end mark follows at once. The top row, never mentioned,
    // stays at index 0 instead of making the file too short.
    const Image image = readBmp(bmpBytes({.width = 2,
                                          .height = 2,
                                          .bitCount = 8,
                                          .compression = 1,
                                          .colorsUsed = 4,
                                          .palette = kStored4,
                                          .pixels = {0x02, 0x01, 0x00, 0x01}}));
    EXPECT_TRUE(samePixels(image, picture(2, 2, {kC[0], kC[0], kC[1], kC[1]})));
}

// Run-length data cut anywhere before its last pixel is told is refused like
// an uncompressed file cut short; from there on the picture is whole.
TEST(ReadBmp, RleCutBeforeThePictureIsCompleteIsAStreamReadError) {
    // The first case is whole at 20 of 22 bytes, where the run 0x05, 0x03 fills the top row; the
    // end mark isn't needed. The second is whole at 9, when the literal's last pixel is there but
    // its padding byte isn't. In the third a delta moves up to the last row, and the run that
    // completes it ends at byte 6.
    const struct {
        int bits;
        std::int32_t width, height;
        Bytes data;
        std::size_t wholeFrom; // the shortest cut that still holds every row
    } cases[] = {
        {8,
         4,
         3,
         {0x03, 0x01, 0x00, 0x00, 0x00, 0x03, 2,    3,    1,    0x00, 0x01,
          0x02, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x05, 0x03, 0x00, 0x01},
         20},
        {4, 5, 2, {0x05, 0x12, 0x00, 0x00, 0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x00, 0x01}, 9},
        {8, 3, 2, {0x00, 0x02, 0x00, 0x01, 0x03, 0x01, 0x00, 0x01}, 6}, // delta to the last row
    };
    // All entries are black, which is enough here because just the outcome is compared and not the
    // colours.
    std::vector<std::uint32_t> palette16(16);
    for (const auto& c : cases) {
        // Runs up to and including the full length, so each table row also proves that its uncut
        // data is accepted.
        for (std::size_t cut = 0; cut <= c.data.size(); ++cut) {
            const Bytes data(c.data.begin(), c.data.begin() + static_cast<std::ptrdiff_t>(cut));
            const std::string outcome =
                refusal(bmpBytes({.width = c.width,
                                  .height = c.height,
                                  .bitCount = static_cast<std::uint16_t>(c.bits),
                                  .compression = c.bits == 8 ? 1u : 2u,
                                  .colorsUsed = c.bits == 8 ? 4u : 0u,
                                  .palette = c.bits == 8 ? kStored4 : palette16,
                                  .pixels = data}));
            EXPECT_EQ(outcome, cut < c.wholeFrom ? kStreamReadError : "(read)")
                << c.bits << " bits, cut after " << cut << " bytes";
        }
    }
}

TEST(ReadBmp, RefusesWhatIsNoValidBitmap) {
    // A valid 24-bit picture. Each change starts from a fresh copy of it, so a refusal can be put
    // down to the fields changed in that row.
    const BmpLayout good{.width = 3, .height = 2, .pixels = rows24(false)};
    const auto with = [&](auto change) {
        BmpLayout s = good;
        change(s);
        return bmpBytes(s);
    };
    // A row of the table changes one field or the few that belong together. Where compression or
    // depth is changed too, as for the masks and the RLE rows, it serves to reach the check in
    // question.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"not a BMP", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"two planes", with([](BmpLayout& s) { s.planes = 2; })},
        {"7 bits", with([](BmpLayout& s) { s.bitCount = 7; })},
        {"0 bits", with([](BmpLayout& s) { s.bitCount = 0; })},
        {"20-byte header", with([](BmpLayout& s) { s.headerSize = 20; })},
        {"zero width", with([](BmpLayout& s) { s.width = 0; })},
        {"negative width", with([](BmpLayout& s) { s.width = -3; })},
        {"zero height", with([](BmpLayout& s) { s.height = 0; })},
        {"RLE8 at 4 bits", with([](BmpLayout& s) { s.compression = 1, s.bitCount = 4; })},
        {"RLE4 at 8 bits", with([](BmpLayout& s) { s.compression = 2, s.bitCount = 8; })},
        {"RLE stored top-down",
         with([](BmpLayout& s) { s.compression = 1, s.bitCount = 8, s.height = -2; })},
        {"JPEG inside", with([](BmpLayout& s) { s.compression = 4; })},
        {"masks at 24 bits", with([](BmpLayout& s) {
             // Masks belong to 16 and 32 bits; at 24 bits even these well-formed ones must be
             // refused.
             s.compression = 3, s.masks = {0xFF0000, 0xFF00, 0xFF};
         })},
        {"overlapping masks", with([](BmpLayout& s) {
             // 0xFC00 and 0x07E0 share the bit 0x0400, so one bit would count for both red and
             // green.
             s.compression = 3, s.bitCount = 16, s.masks = {0xFC00, 0x07E0, 0x001F};
         })},
        {"mask past the pixel", with([](BmpLayout& s) {
             // The red mask lies wholly above bit 15, where a 16-bit pixel has nothing.
             s.compression = 3, s.bitCount = 16, s.masks = {0x1F0000, 0x07E0, 0x001F};
         })},
        {"16 bits in an OS/2 header",
         with([](BmpLayout& s) { s.headerSize = 12, s.bitCount = 16, s.pixels = Bytes(16, 0); })},
        {"broken mask", with([](BmpLayout& s) {
             // 0xF0F0 has a gap between its two groups of bits. It overlaps neither of the other
             // masks, so the gap alone must cause the refusal.
             s.compression = 3, s.bitCount = 16, s.masks = {0xF0F0, 0x0F00, 0x000F};
         })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.bytes), kBmpNotValid) << c.name;
}

TEST(ReadBmp, DataThatEndsTooSoonIsAStreamReadError) {
    // The file is 78 bytes long: 14 + 40 of headers and two rows of 12.
    const Bytes whole = bmpBytes({.width = 3, .height = 2, .pixels = rows24(false)});
    const auto cut = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    // The headers stay intact and merely point the pixels to byte 1000, far beyond the 78 there
    // are.
    Bytes offsetPastEnd = whole;
    test::set32(offsetPastEnd, 10, 1000);
    // The table starts at byte 54 with four bytes per entry, so the cut at 54 + 10 below falls
    // inside the third entry.
    const Bytes withTable = bmpBytes({.width = 3,
                                      .height = 2,
                                      .bitCount = 8,
                                      .colorsUsed = 6,
                                      .palette = kStored6,
                                      .pixels = {3, 4, 5, 0, 0, 1, 2, 0}});
    // The masks take bytes 54 to 65; the cut at 60 below falls inside the second one.
    const Bytes withMasks = bmpBytes({.width = 3,
                                      .height = 2,
                                      .bitCount = 16,
                                      .compression = 3,
                                      .masks = {0xF800, 0x07E0, 0x001F},
                                      .pixels = rows565()});
    // These must be told apart from invalid files: a lone 'B' is a file cut short, not a wrong
    // signature. Cutting 4 bytes from the end takes the 3 of padding and one byte of the last
    // pixel. The literal promises four pixels and holds two, and the delta lacks its second
    // distance.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {'B'}},
        {"inside the file header", cut(whole, 10)},
        {"inside the info header", cut(whole, 30)},
        {"inside the masks", cut(withMasks, 60)},
        {"inside the table", cut(withTable, 54 + 10)},
        {"inside the last row", cut(whole, whole.size() - 4)},
        {"pixels past the end", offsetPastEnd},
        {"inside an RLE literal", bmpBytes({.width = 4,
                                            .height = 1,
                                            .bitCount = 8,
                                            .compression = 1,
                                            .colorsUsed = 4,
                                            .palette = kStored4,
                                            .pixels = {0x00, 0x04, 1, 2}})},
        {"inside an RLE delta", bmpBytes({.width = 4,
                                          .height = 1,
                                          .bitCount = 8,
                                          .compression = 1,
                                          .colorsUsed = 4,
                                          .palette = kStored4,
                                          .pixels = {0x00, 0x02, 1}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.bytes), kStreamReadError) << c.name;
}

TEST(ReadBmp, RefusesHugePicturesBeforeLookingForTheirPixels) {
    // Neither file holds pixel data: the size check must come first.
    for (const auto& [w, h] : {std::pair{kMaxSide + 1, 1}, std::pair{1, -(kMaxSide + 1)},
                               std::pair{kMaxSide, kMaxSide}}) {
        // The three sizes are too wide, too high in a top-down file, where the sign must not hide
        // the height, and within the limit on both sides but too large in area. If the pixels were
        // looked for first, the message would be about the end of the data instead.
        const std::string message = refusal(bmpBytes({.width = w, .height = h}));
        EXPECT_NE(message.find("too large"), std::string::npos)
            << w << " x " << h << ": " << message;
    }
}

} // namespace
} // namespace dm
