#include "convert/ByteText.h"
#include "convert/CSource.h"
#include "convert/PixelBytes.h"
#include "convert/PythonModule.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <random>

namespace dm {
namespace {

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

// All outputs fed at once from the rows a conversion reads, each row packed
// once for them and for the conversion's lines: the same texts as the whole
// picture's, and the same lines in either layout.
TEST_F(ByteTextTest, OutputsBesideAConversionGiveTheTextsOfTheWholePicture) {
    std::minstd_rand random(11);
    const ArrayTexts texts{"logo", "logo.png"};
    for (const auto& [width, height] : {std::pair{1, 1}, {13, 11}, {29, 17}, {64, 3}}) {
        Image picture(width, height);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                picture.setPixel(x, y, random() % 2 ? kBlack : kWhite);
        for (const Layout layout : {Layout::Horizontal, Layout::Vertical}) {
            const bool horizontal = layout == Layout::Horizontal;
            const ByteFormat format =
                horizontal ? ByteFormat::HorizontalMsb : ByteFormat::VerticalPages;
            const OnesRule ones = horizontal ? OnesRule::Light : OnesRule::Dark;
            const std::string header = (dir_ / "out.h").string(), xbm = (dir_ / "out.xbm").string();
            std::vector<std::unique_ptr<StreamedText>> outputs;
            outputs.push_back(std::make_unique<StreamedText>(
                header, cHeaderByteText(width, height, format, texts, {ones}), width, height,
                format, ones));
            outputs.push_back(std::make_unique<StreamedText>(xbm, xbmByteText(width, height, texts),
                                                             width, height,
                                                             ByteFormat::HorizontalLsb, ones));
            ImageRows rows(picture);
            RowsToOutputs written(rows, outputs);
            OutputLines lines(written, layout);
            const std::size_t lineBytes = horizontal ? static_cast<std::size_t>(rowByteCount(width))
                                                     : static_cast<std::size_t>(width);
            std::vector<std::uint8_t> line(lineBytes), expected(lineBytes);
            const std::int32_t count = horizontal ? height : (height + 7) / 8;
            for (std::int32_t i = 0; i < count; ++i) {
                lines.next(line.data());
                if (horizontal)
                    formRowBytes(picture, i, expected.data());
                else
                    formBandBytes(picture, i, expected.data());
                EXPECT_EQ(line, expected) << width << "x" << height << " line " << i;
            }
            for (const std::unique_ptr<StreamedText>& output : outputs)
                output->finish();
            EXPECT_EQ(test::fileText(header), cHeaderText(picture, format, texts, {ones}))
                << width << "x" << height;
            EXPECT_EQ(test::fileText(xbm), xbmText(picture, texts, ones)) << width << "x" << height;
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
