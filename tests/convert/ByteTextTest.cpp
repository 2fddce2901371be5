#include "convert/ByteText.h"
#include "convert/CSource.h"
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
