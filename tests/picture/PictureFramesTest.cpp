// Every frame of an animation and every page of a TIFF, through Qt's readers.

#include "picture/qt/QtPictureDecoder.h"

#include "base/Error.h"
#include "picture/Bmp.h"
#include "picture/PictureDecoder.h"
#include "tests/support/GifWriter.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TiffWriter.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

using Frames = std::vector<PictureDecoder::Frame>;

Image filled(std::int32_t width, std::int32_t height, Color colour) {
    return Image(width, height, colour);
}

// Takes the picture by value, so the caller's own is left as it was and calls can be nested around
// a temporary.
Image withDot(Image picture, std::int32_t x, std::int32_t y, Color colour) {
    picture.setPixel(x, y, colour);
    return picture;
}

class PictureFramesTest : public ScratchDirTest {
protected:
    // Reads the file twice on purpose, once for the frames and once for their number alone, and
    // expects the two counts and the frames handed over to agree. Each test that goes through here
    // checks that agreement too.
    Frames framesOf(const std::string& name, const std::string& contents) {
        const std::string path = (dir_ / name).string();
        writeFile(path, contents);
        Frames frames;
        // The callback may move the frame out because it gets a reference it can change; the
        // frames are collected in the order of the calls.
        const std::size_t count = readPictureFrames(
            path, decoder_, [&](PictureDecoder::Frame& f) { frames.push_back(std::move(f)); });
        EXPECT_EQ(count, frames.size());
        EXPECT_EQ(pictureFrameCount(path, decoder_), frames.size());
        return frames;
    }

    QtPictureDecoder decoder_;
};

// A later frame that covers part of the screen is shown over what the one
// before left there.
TEST_F(PictureFramesTest, GifFramesComeWholeWithTheirDelays) {
    const Image first = withDot(filled(8, 4, kWhite), 0, 0, kBlack);
    const Image second = filled(8, 4, kBlack);
    // Delays are given in hundredths of a second, as GIF stores them, and come back in
    // milliseconds: 10 becomes 100. The third frame is 2 x 2 at (3, 1), so it covers columns 3 and
    // 4 of rows 1 and 2.
    const std::string gif = test::gifFile(
        8, 4, {{first, 0, 0, 10}, {second, 0, 0, 25}, {filled(2, 2, kWhite), 3, 1, 7}});
    const Frames frames = framesOf("anim.gif", gif);
    ASSERT_EQ(frames.size(), 3u);
    // Starts from the second frame since its black must remain around the small white patch.
    Image third = second;
    for (std::int32_t y = 1; y < 3; ++y)
        for (std::int32_t x = 3; x < 5; ++x)
            third.setPixel(x, y, kWhite);
    const Image expected[] = {first, second, third};
    const int delays[] = {100, 250, 70};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].picture, expected[i]);
        EXPECT_EQ(frames[i].delayMs, std::optional<std::int32_t>(delays[i]));
    }
    // Opening the file as one picture still gives its first frame.
    EXPECT_EQ(readPictureFile((dir_ / "anim.gif").string(), decoder_), first);
}

TEST_F(PictureFramesTest, TiffPagesComeInOrderWithoutDelays) {
    // The pages differ in size, so one that was fitted to the first page's size would not compare
    // equal, and their content differs so that a wrong order shows.
    const std::vector<Image> pages = {withDot(filled(8, 4, kWhite), 7, 3, kBlack),
                                      filled(6, 3, kBlack),
                                      withDot(filled(3, 5, kWhite), 1, 4, kBlack)};
    const Frames frames = framesOf("pages.tif", test::tiffFile(pages));
    ASSERT_EQ(frames.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(frames[i].picture, pages[i]) << i;
        // A missing delay is an empty optional, which is not the same as a delay of zero.
        EXPECT_FALSE(frames[i].delayMs) << i;
    }
}

TEST_F(PictureFramesTest, PicturesOfOneFrameGiveThatFrame) {
    const Image picture = withDot(filled(5, 3, kWhite), 2, 1, kBlack);
    // BMP goes through the same frame reading as the animated formats, so a caller needs no
    // special case for it.
    const std::vector<std::uint8_t> bmp = writeBmp(picture);
    const Frames fromBmp = framesOf("one.bmp", std::string(bmp.begin(), bmp.end()));
    ASSERT_EQ(fromBmp.size(), 1u);
    EXPECT_TRUE(test::samePixels(fromBmp[0].picture, picture));
    const Frames fromGif = framesOf("one.gif", test::gifFile(5, 3, {{picture, 0, 0, 5}}));
    ASSERT_EQ(fromGif.size(), 1u);
    EXPECT_EQ(fromGif[0].picture, picture);
}

TEST_F(PictureFramesTest, AFileCutShortIsRefusedNamingIt) {
    const std::string gif =
        test::gifFile(8, 4, {{filled(8, 4, kWhite), 0, 0, 10}, {filled(8, 4, kBlack), 0, 0, 10}});
    const std::string path = (dir_ / "cut.gif").string();
    // Forty bytes keep the start of the file and lose the rest of the first frame, so there is no
    // complete frame to return.
    writeFile(path, gif.substr(0, 40));
    try {
        readPictureFrames(path, decoder_, [](PictureDecoder::Frame&) {});
        // Recording a failure throws nothing, so the handler below does not mistake it for the
        // expected error.
        ADD_FAILURE() << "a GIF cut inside its first frame was read";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("cut.gif"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace dm
