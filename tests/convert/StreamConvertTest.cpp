/*
 * Converts picture files twice, once decoded whole and once row by row from the file, and expects
 * the same files, memo, state and message from both. A run starts with fresh input and state,
 * collects what the conversion wrote next to the picture and deletes it, so the second run cannot
 * pick up the first one's files. The pictures are BMP suite files, tall BMPs, PNGs built here and
 * damaged files. One test converts nothing: it sets rows prepared from a file against the whole
 * picture prepared in memory.
 */
#include "convert/StreamConvert.h"

#include "base/Error.h"
#include "picture/Bmp.h"
#include "picture/PictureRows.h"
#include "picture/Png.h"
#include "prepare/Prepare.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/PngBytes.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SuiteFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace dm {
namespace {

namespace fs = std::filesystem;

using test::fileText;

// Everything a conversion leaves: its files, memo and state, or its message.
struct Result {
    // Empty unless the conversion threw; then it holds the message and `size` stays empty.
    std::string error;
    std::string listing, hexStream, size;
    std::vector<std::string> memo;
    std::int32_t width = 0, height = 0, pixels = 0;

    // Compares each field, and a field added later joins in by itself.
    bool operator==(const Result&) const = default;
};

class StreamConvertTest : public ScratchDirTest {
protected:
    // Goes by the end of the name, so a PNG must be called .png in small letters; anything else is
    // read as a BMP.
    static Image readWhole(const std::string& path) {
        if (path.ends_with(".png")) {
            const std::string bytes = fileText(path);
            try {
                return readPng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            } catch (const PictureDecoder::Unreadable& unreadable) {
                // run() catches only Error, so the decoder's exception is turned into one that
                // names the file, as the message from the row reader does.
                throw pictureReadError(path, unreadable.reason);
            }
        }
        return readBmpFile(path);
    }

    // Converts `picture` (a file in dir) one way and takes what it left.
    template <class Convert> Result run(const fs::path& picture, Convert&& convert) {
        Result r;
        FixedConversionInput input;
        ConversionState state;
        try {
            r.size = convert(picture.string(), input, state).sizeText;
        } catch (const Error& e) {
            // Not the end of the run: the files are collected below after a failure too, so a
            // half-written one would be found.
            r.error = e.what();
        }
        // tall.bmp becomes tall, which then gives tall.bas and tall.eep.
        fs::path base = picture;
        base.replace_extension();
        r.listing = fileText(base.string() + ".bas");
        r.hexStream = fileText(base.string() + ".eep");
        // Removed so that the next run on this picture starts without them; a file that was not
        // written is no error here.
        fs::remove(base.string() + ".bas");
        fs::remove(base.string() + ".eep");
        r.memo = input.memo;
        r.width = state.convWidth;
        r.height = state.convHeight;
        r.pixels = state.pixelCount;
        return r;
    }

    // A 9 x 30001 picture, one pixel of each row set (every third one `ink`,
    // the others black), stored in the row order asked for.
    fs::path writeTall(Color ink, bool topDown) const {
        // 30001 rows are 3750 bands of eight and one row left over. A step of 7 over 9 columns
        // meets each column once in nine rows: 0, 7, 5, 3, 1, 8, 6, 4, 2.
        Image picture(9, 30001);
        for (std::int32_t y = 0; y < picture.height(); ++y)
            picture.setPixel((y * 7) % 9, y, y % 3 ? kBlack : ink);
        PictureForm form;
        form.header = PictureForm::Header::Info40;
        form.topDown = topDown;
        // The form must be set before writing, as the file takes its header and row order from it.
        picture.setForm(form);
        const fs::path file = dir_ / "tall.bmp";
        writeBmpFile(picture, file.string());
        return file;
    }

    // Both ways on one file in both layouts; says whether the rows were streamed.
    void expectBothWaysAlike(const fs::path& picture, const std::string& name, bool mustStream) {
        for (const Layout layout : {Layout::Vertical, Layout::Horizontal}) {
            const Result read = run(picture, [&](const std::string& path, auto& input, auto& s) {
                return convertPicture(layout, readWhole(path), path, input, s);
            });
            // Stays false both when convertFileRows declines and when it throws, so `mustStream`
            // also catches a good file that both ways refuse alike.
            bool streamed = false;
            const Result fromRows =
                run(picture, [&](const std::string& path, auto& input, auto& s) {
                    // An empty outcome means the rows cannot be streamed. The picture is then read
                    // whole with the same `input` and `s`, so anything the attempt left in them
                    // goes into the comparison.
                    auto outcome = convertFileRows(layout, path, input, s);
                    streamed = outcome.has_value();
                    return outcome ? *outcome
                                   : convertPicture(layout, readWhole(path), path, input, s);
                });
            const char* layoutName = layout == Layout::Vertical ? "vertical" : "horizontal";
            EXPECT_TRUE(fromRows == read)
                << name << " " << layoutName << ": " << fromRows.error << " / " << read.error;
            if (mustStream) {
                EXPECT_TRUE(streamed) << name << " " << layoutName;
            }
        }
    }
};

TEST_F(StreamConvertTest, RowsFromTheFileGiveThePicturesConversion) {
    for (const char* folder : {"g", "q"}) {
        for (const auto& file : test::suiteFiles(folder)) {
            const fs::path copy = dir_ / file.filename();
            // The conversion writes beside its picture, so a copy is used and the test data folder
            // gets no new files.
            fs::copy_file(file, copy);
            const std::string name = std::string(folder) + "/" + file.filename().string();
            // Every good file must be converted without reading the picture.
            const bool mustStream = folder == std::string("g");
            // Files of the other folder may be read whole or refused; they only have to fare alike
            // both ways.
            expectBothWaysAlike(copy, name, mustStream);
            fs::remove(copy);
        }
    }
}

// Rows are read in blocks of some 10,000 rows here, a number no band divides:
// bands that straddle two blocks, read forwards and backwards.
TEST_F(StreamConvertTest, TallPicturesComeInSeveralBlocksInEitherRowOrder) {
    for (const bool topDown : {false, true}) {
        const fs::path file = writeTall(kBlack, topDown);
        expectBothWaysAlike(file, topDown ? "top-down" : "bottom-up", true);
    }
}

// The same tall pictures, their rows asked for from the bottom (a vertical
// mirror prepared from the rows): blocks read the other way in each order.
TEST_F(StreamConvertTest, RowsComeFromTheBottomInBlocksInEitherRowOrder) {
    for (const bool topDown : {false, true}) {
        const fs::path file = writeTall(rgb(90, 90, 90), topDown);
        // 30001 rows shrink to 7000, about 4.3 to one, so the file's rows cannot be passed on one
        // for one.
        const prepare::Options options{
            .width = 5, .height = 7000, .fit = prepare::Fit::Stretch, .flipVertical = true};
        const Image whole = prepare::prepare(readBmpFile(file.string()), options);
        prepare::PreparedRows rows([&] { return openPictureRows(file.string()); }, options);
        // The sizes are compared first: the loop takes whole.width() colours from each row and
        // would run past the end of a narrower one.
        bool same = rows.width() == whole.width() && rows.height() == whole.height();
        for (std::int32_t y = 0; same && y < whole.height(); ++y) {
            const Color* row = rows.next();
            same = std::equal(row, row + whole.width(), whole.row(y));
        }
        EXPECT_TRUE(same) << (topDown ? "top-down" : "bottom-up");
    }
}

TEST_F(StreamConvertTest, AFileCutShortIsRefusedAlikeAndWritesNothing) {
    Image picture(13, 11);
    for (std::int32_t y = 0; y < 11; ++y)
        picture.setPixel(y, y, kBlack);
    const fs::path uncompressed = dir_ / "whole.bmp";
    writeBmpFile(picture, uncompressed.string());
    const std::string rows = fileText(uncompressed);
    // Four rows of runs, each ended by end-of-line, then end-of-picture.
    const test::Bytes rle = test::bmpBytes(
        {.width = 6,
         .height = 4,
         .bitCount = 8,
         .compression = 1,
         .colorsUsed = 2,
         .palette = {0x000000, 0xFFFFFF},
         .pixels = {6, 1, 0, 0, 3, 0, 3, 1, 0, 0, 6, 0, 0, 0, 2, 1, 4, 0, 0, 0, 0, 1}});
    // The last eight bytes are the fourth row's six and the two of end-of-picture. Cutting them
    // leaves three complete rows, so the data stops cleanly between rows and not inside a run.
    const std::string runs(rle.begin(), rle.end());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        // Rows of 39 pixel bytes and one byte of padding: the last row's
        // padding may be missing, its pixels may not.
        {"inside the last row", rows.substr(0, rows.size() - 2)},
        {"half way", rows.substr(0, rows.size() / 2)},
        {"in the first row", rows.substr(0, 60)},
        {"run-length data before the last row", runs.substr(0, runs.size() - 8)},
    };
    for (const auto& c : cases) {
        const fs::path shortFile = dir_ / "short.bmp";
        writeFile(shortFile, c.bytes);
        // If the rows are declined, value_or gives an empty outcome and no error, so the check of
        // the message below fails instead of passing unnoticed.
        const Result fromRows = run(shortFile, [&](const std::string& path, auto& input, auto& s) {
            return convertFileRows(Layout::Vertical, path, input, s).value_or(ConversionOutcome{});
        });
        const Result read = run(shortFile, [&](const std::string& path, auto& input, auto& s) {
            return convertPicture(Layout::Vertical, readBmpFile(path), path, input, s);
        });
        EXPECT_EQ(fromRows.error, kStreamReadError) << c.what;
        EXPECT_EQ(read.error, kStreamReadError) << c.what;
        // Joined so that one check covers both files. The fault may lie as late as the last row,
        // and even then nothing may be left behind.
        EXPECT_EQ(fromRows.listing + fromRows.hexStream, "") << c.what;
        EXPECT_EQ(read.listing + read.hexStream, "") << c.what;
    }
}

// Colours of every kind, so that each sample of each colour type counts.
Image noise(std::int32_t width, std::int32_t height, unsigned start) {
    // The generator's values stay below 2^31, enough to fill the 24 colour bits; the mask keeps
    // the top byte 0.
    std::minstd_rand random(start);
    Image picture(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            picture.setPixel(x, y, static_cast<Color>(random()) & 0xFFFFFF);
    return picture;
}

TEST_F(StreamConvertTest, PngRowsGiveThePicturesConversionAndInterlacedOnesAreReadWhole) {
    using test::PngKind;
    const fs::path file = dir_ / "p.png";
    // At 1 x 1, six of the seven interlacing passes hold no pixel. Widths of 9 and 37 leave the
    // last byte of a one-bit row partly unused.
    for (const auto& [width, height] : {std::pair{1, 1}, {9, 13}, {37, 30}}) {
        const Image picture = noise(width, height, static_cast<unsigned>(width));
        for (const PngKind kind : {PngKind::Rgb, PngKind::Rgba, PngKind::Grey, PngKind::GreyAlpha,
                                   PngKind::Palette, PngKind::Rgb16, PngKind::Grey1}) {
            const std::string name = std::to_string(width) + "x" + std::to_string(height) +
                                     " kind " + std::to_string(static_cast<int>(kind));
            const std::vector<std::uint8_t> plain = test::pngBytes(picture, {kind, false});
            const std::vector<std::uint8_t> interlaced = test::pngBytes(picture, {kind, true});
            // Set against each other and not against `picture`, whose colours a grey file cannot
            // hold.
            EXPECT_TRUE(readPng(plain) == readPng(interlaced)) << name;
            writeFile(file, std::string(plain.begin(), plain.end()));
            expectBothWaysAlike(file, name, true);
            writeFile(file, std::string(interlaced.begin(), interlaced.end()));
            ConversionState state;
            FixedConversionInput input;
            // Interlaced rows are complete only after later passes, so an empty outcome is
            // expected. It is asked for directly because the call below passes whether or not the
            // rows were streamed.
            EXPECT_FALSE(convertFileRows(Layout::Vertical, file.string(), input, state)) << name;
            expectBothWaysAlike(file, name + " interlaced", false);
        }
    }
}

TEST_F(StreamConvertTest, ADamagedPngIsRefusedAlikeAndWritesNothing) {
    // Noise hardly compresses, so picture data makes up nearly the whole file and the middle byte
    // lies inside it.
    const std::vector<std::uint8_t> png = test::pngBytes(noise(64, 64, 7), {});
    const std::string bytes(png.begin(), png.end());
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x40; // inside the picture data: its check sum fails
    // A PNG closes with a 12-byte end chunk, and the data's 4-byte check sum stands before it.
    // Cutting 20 bytes therefore takes 4 bytes of the data as well.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the picture data", bytes.substr(0, bytes.size() / 2)},
        {"cut in the last bytes of picture data", bytes.substr(0, bytes.size() - 20)},
        {"a changed byte", flipped},
    };
    const fs::path file = dir_ / "bad.png";
    for (const auto& c : cases) {
        writeFile(file, c.bytes);
        const Result fromRows = run(file, [&](const std::string& path, auto& input, auto& s) {
            return convertFileRows(Layout::Vertical, path, input, s).value_or(ConversionOutcome{});
        });
        const Result read = run(file, [&](const std::string& path, auto& input, auto& s) {
            return convertPicture(Layout::Vertical, readWhole(path), path, input, s);
        });
        // Searching back from position 0 can match only at the start, so this checks how the
        // message begins; the next check holds the reason after it to be the same both ways.
        EXPECT_EQ(fromRows.error.rfind("Cannot read " + file.string() + ": ", 0), 0u)
            << c.what << ": " << fromRows.error;
        EXPECT_EQ(fromRows.error, read.error) << c.what;
        EXPECT_EQ(fromRows.listing + fromRows.hexStream, "") << c.what;
    }
}

} // namespace
} // namespace dm
