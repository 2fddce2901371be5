#include "convert/ByteText.h"
#include "base/Error.h"
#include "convert/CSource.h"
#include "convert/ConversionState.h"
#include "convert/PixelBytes.h"
#include "convert/PythonModule.h"
#include "convert/RowsToOutputs.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>

namespace dm {
namespace {

namespace fs = std::filesystem;

class ByteTextTest : public ScratchDirTest {};

// Each output written from rows as they come is the text made from the whole
// picture: every format and rule, heights that end inside a band, widths
// that end inside a byte, byte lists that end inside a line.
TEST_F(ByteTextTest, RowsGiveTheTextOfTheWholePicture) {
    std::minstd_rand random(7);
    const ArrayTexts texts{"logo", "logo.png"};
    const std::string path = (dir_ / "out.txt").string();
    for (const auto& [width, height] : {std::pair{1, 1}, {8, 8}, {13, 11}, {29, 17}, {64, 3}}) {
        Image picture(width, height);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                picture.setPixel(x, y, random() % 2 ? kBlack : kWhite);
        for (const Choice<ByteFormat>& named : kByteFormats) {
            const ByteFormat format = named.value;
            for (const OnesRule ones : {OnesRule::Dark, OnesRule::Light}) {
                struct Output {
                    const char* what;
                    std::unique_ptr<ByteText> text;
                    std::string whole;
                    ByteFormat format;
                };
                std::vector<Output> outputs;
                outputs.push_back({"C header",
                                   cHeaderByteText(width, height, format, texts, {ones}),
                                   cHeaderText(picture, format, texts, {ones}), format});
                outputs.push_back({"X bitmap", xbmByteText(width, height, texts),
                                   xbmText(picture, texts, ones), ByteFormat::HorizontalLsb});
                if (format != ByteFormat::VerticalPagesMsb)
                    outputs.push_back({"MicroPython",
                                       pythonByteText(width, height, format, texts, ones),
                                       pythonModuleText(picture, format, texts, ones), format});
                for (Output& output : outputs) {
                    StreamedText streamed(path, std::move(output.text), width, height,
                                          output.format, ones);
                    for (std::int32_t y = 0; y < height; ++y)
                        streamed.row(picture.row(y));
                    streamed.finish();
                    EXPECT_EQ(test::fileText(path), output.whole)
                        << output.what << " " << width << "x" << height << " " << named.key
                        << (ones == OnesRule::Light ? " light" : " dark");
                }
            }
        }
    }
}

Image randomPicture(std::int32_t width, std::int32_t height, std::minstd_rand& random) {
    Image picture(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            picture.setPixel(x, y, random() % 2 ? kBlack : kWhite);
    return picture;
}

// Rows of 125 bytes: outputs written beside the reading, with more rows than
// go on their way to them at once.
constexpr std::int32_t kLongWidth = 1000, kLongHeight = 1100;

// All outputs written beside a conversion from the rows it reads, each row
// packed once for them and for the conversion's lines: the same texts as the
// whole picture's, and the same lines in either layout.
TEST_F(ByteTextTest, OutputsBesideAConversionGiveTheTextsOfTheWholePicture) {
    std::minstd_rand random(11);
    const ArrayTexts texts{"logo", "logo.png"};
    for (const auto& [width, height] :
         {std::pair{1, 1}, {13, 11}, {29, 17}, {64, 3}, {kLongWidth, kLongHeight}}) {
        const Image picture = randomPicture(width, height, random);
        for (const Layout layout : {Layout::Horizontal, Layout::Vertical}) {
            const bool horizontal = layout == Layout::Horizontal;
            const ByteFormat format =
                horizontal ? ByteFormat::HorizontalMsb : ByteFormat::VerticalPages;
            const OnesRule ones = horizontal ? OnesRule::Light : OnesRule::Dark;
            const std::vector<std::uint8_t> bytes = pictureBytes(picture, format, ones);
            struct {
                std::string path;
                std::unique_ptr<ByteText> text;
                ByteFormat format;
                std::string whole;
            } kinds[] = {
                {"out.h", cHeaderByteText(width, height, format, texts, {ones}), format,
                 cHeaderText(picture, format, texts, {ones})},
                {"out.xbm", xbmByteText(width, height, texts), ByteFormat::HorizontalLsb,
                 xbmText(picture, texts, ones)},
                {"out.py", pythonByteText(width, height, format, texts, ones), format,
                 pythonModuleText(picture, format, texts, ones)},
                {"out.bin", rawByteText(width, height), format,
                 std::string(bytes.begin(), bytes.end())},
            };
            std::vector<std::unique_ptr<StreamedText>> outputs;
            for (auto& kind : kinds)
                outputs.push_back(std::make_unique<StreamedText>((dir_ / kind.path).string(),
                                                                 std::move(kind.text), width,
                                                                 height, kind.format, ones));
            ImageRows rows(picture);
            writeOutputsBeside(rows, outputs, [&](RowsToOutputs& written) {
                OutputLines lines(written, layout);
                const std::size_t lineBytes = horizontal
                                                  ? static_cast<std::size_t>(rowByteCount(width))
                                                  : static_cast<std::size_t>(width);
                std::vector<std::uint8_t> line(lineBytes), expected(lineBytes);
                const std::int32_t count = horizontal ? height : (height + 7) / 8;
                for (std::int32_t i = 0; i < count; ++i) {
                    lines.next(line.data());
                    if (horizontal)
                        formRowBytes(picture, i, expected.data());
                    else
                        formBandBytes(picture, i, expected.data());
                    ASSERT_EQ(line, expected) << width << "x" << height << " line " << i;
                }
            });
            for (const auto& kind : kinds)
                EXPECT_TRUE(test::fileText(dir_ / kind.path) == kind.whole)
                    << kind.path << " " << width << "x" << height << (horizontal ? " h" : " v");
        }
    }
}

constexpr std::int32_t kNever = -1;

// A text that fails as the disk under it would, on the run of bytes `failAt`
// (one a row in a horizontal format), or in its closing when that is the
// number of runs.
class FailingText : public ByteText {
public:
    FailingText(std::unique_ptr<ByteText> text, std::int32_t failAt, std::string message)
        : text_(std::move(text)), failAt_(failAt), message_(std::move(message)) {}
    std::string opening() const override { return text_->opening(); }
    void appendBytes(std::string& out, std::span<const std::uint8_t> bytes) override {
        if (runs_++ == failAt_)
            throw Error(message_);
        text_->appendBytes(out, bytes);
    }
    std::string closing() const override {
        if (runs_ == failAt_)
            throw Error(message_);
        return text_->closing();
    }

private:
    std::unique_ptr<ByteText> text_;
    std::int32_t failAt_, runs_ = 0;
    std::string message_;
};

// Rows whose reading fails at one of them.
class FailingRows : public ImageRows {
public:
    FailingRows(const Image& picture, std::int32_t failAt) : ImageRows(picture), failAt_(failAt) {}
    const Color* next() override {
        if (at_++ == failAt_)
            throw Error("Stream read error");
        return ImageRows::next();
    }

private:
    std::int32_t failAt_, at_ = 0;
};

// A failure anywhere beside a conversion ends it as writing every output in
// turn as each row is read would: the failure on the earliest row is the one
// told (an output's before the reading of the next row, the first output's
// of two at the same row); a row that fails leaves every old file as it was
// and no new one, even at the last row, after which the conversion would put
// its files in place; an output failing in its closing leaves the conversion's
// files and the outputs before it in place. The same whether the outputs are
// written beside the reading (wide rows) or take each row as it is read.
TEST_F(ByteTextTest, AFailureBesideAConversionEndsItAsWritingInTurnWould) {
    std::minstd_rand random(5);
    constexpr std::int32_t kClosing = kLongHeight;
    const ArrayTexts texts{"pic", "pic.bmp"};
    const ByteFormat format = ByteFormat::HorizontalMsb;
    struct Case {
        const char* what;
        std::int32_t headerFailsAt, xbmFailsAt, readingFailsAt;
        std::string error; // empty: none
        bool converted, headerWritten, xbmWritten;
    } cases[] = {
        {"nothing fails", kNever, kNever, kNever, "", true, true, true},
        {"the header's first row", 0, kNever, kNever, "header", false, false, false},
        {"a row past the rows on their way", 1060, kNever, kNever, "header", false, false, false},
        {"the last row", kLongHeight - 1, kNever, kNever, "header", false, false, false},
        {"the header's closing", kClosing, kNever, kNever, "header", true, false, false},
        {"the second output's closing", kNever, kClosing, kNever, "xbm", true, true, false},
        {"the second output earlier", 700, 300, kNever, "xbm", false, false, false},
        {"both at one row", 500, 500, kNever, "header", false, false, false},
        {"the reading after an output", 799, kNever, 800, "header", false, false, false},
        {"the reading at an output's row", 800, kNever, 800, "Stream read error", false, false,
         false},
        {"the reading first", 900, 1000, 200, "Stream read error", false, false, false},
    };
    const std::string document = (dir_ / "pic.bmp").string();
    const fs::path listing = dir_ / "pic.bas", hex = dir_ / "pic.eep", header = dir_ / "pic.h",
                   xbm = dir_ / "pic.xbm";
    for (const std::int32_t width : {kLongWidth, 8}) {
        const Image picture = randomPicture(width, kLongHeight, random);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " wide: " + c.what);
            for (const fs::path& file : {listing, hex, header, xbm})
                test::writeFile(file, "old");
            std::string error;
            {
                std::vector<std::unique_ptr<StreamedText>> outputs;
                outputs.push_back(std::make_unique<StreamedText>(
                    header.string(),
                    std::make_unique<FailingText>(
                        cHeaderByteText(width, kLongHeight, format, texts, {OnesRule::Dark}),
                        c.headerFailsAt, "header"),
                    width, kLongHeight, format, OnesRule::Dark));
                outputs.push_back(std::make_unique<StreamedText>(
                    xbm.string(),
                    std::make_unique<FailingText>(xbmByteText(width, kLongHeight, texts),
                                                  c.xbmFailsAt, "xbm"),
                    width, kLongHeight, ByteFormat::HorizontalLsb, OnesRule::Dark));
                FailingRows rows(picture, c.readingFailsAt);
                FixedConversionInput input;
                ConversionState state;
                try {
                    writeOutputsBeside(rows, outputs, [&](RowsToOutputs& written) {
                        OutputLines lines(written, Layout::Vertical);
                        convertLines(Layout::Vertical, width, kLongHeight, lines, document, input,
                                     state);
                    });
                } catch (const Error& e) {
                    error = e.what();
                }
            }
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(test::fileText(listing) != "old", c.converted);
            EXPECT_EQ(test::fileText(hex) != "old", c.converted);
            EXPECT_EQ(test::fileText(header) != "old", c.headerWritten);
            EXPECT_EQ(test::fileText(xbm) != "old", c.xbmWritten);
            if (c.headerWritten) {
                EXPECT_TRUE(test::fileText(header) ==
                            cHeaderText(picture, format, texts, {OnesRule::Dark}));
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4)
                << "temporary files left";
        }
    }
}

TEST_F(ByteTextTest, AnOutputNotFinishedLeavesTheOldFile) {
    const std::string path = (dir_ / "logo.h").string();
    test::writeFile(path, "old");
    {
        StreamedText streamed(path, cHeaderByteText(8, 8, ByteFormat::VerticalPages, {"logo", ""}),
                              8, 8, ByteFormat::VerticalPages, OnesRule::Dark);
        const std::vector<Color> row(8, kBlack);
        streamed.row(row.data()); // and then the picture's file fails
    }
    EXPECT_EQ(test::fileText(path), "old");
}

} // namespace
} // namespace dm
