/*
 * Tests an image that floats above the picture until it is stamped. place starts it at the top
 * left, press, move and release shift its box, and stamp copies it into the canvas and ends the
 * floating state. The picture stays untouched until the stamp, so results are checked against a
 * simple pixel-by-pixel copy.
 */
#include "editor/Paste.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

Image filled(std::int32_t width, std::int32_t height, Color color) {
    return Image(width, height, color);
}

// The picture with the image copied in at (left, top), pixel by pixel.
Image expectedStamp(Image picture, const Image& image, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            if (picture.contains(left + x, top + y))
                picture.setPixel(left + x, top + y, image.pixel(x, y));
    return picture;
}

// Red grows with x and green with y, so a shifted or mirrored copy does not match.
Image pattern(std::int32_t width, std::int32_t height) {
    Image image(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.setPixel(
                x, y, rgb(static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y), 0));
    return image;
}

TEST(PasteTest, APasteStampedAtOnceLandsAtTheTopLeft) {
    Image picture = filled(8, 6, kWhite);
    Canvas canvas(picture);
    FloatingPaste paste;
    paste.place(pattern(3, 2));
    EXPECT_TRUE(paste.active());
    EXPECT_EQ(paste.box(), (Rect{0, 0, 3, 2}));
    paste.stamp(canvas);
    EXPECT_FALSE(paste.active());
    EXPECT_EQ(picture, expectedStamp(filled(8, 6, kWhite), pattern(3, 2), 0, 0));
}

// Each move shifts the box by the difference between the reported point and the grip point. With
// the grip at {3, 2}, {13, 7} shifts by (10, 5). The next point, {1, 0}, is measured from the
// moved box and shifts it by (-2, -2), from (10, 5) to (8, 3).
TEST(PasteTest, TheGripPointStaysUnderThePointerWhileDragging) {
    FloatingPaste paste;
    paste.place(pattern(4, 4));
    paste.press(true, {3, 2});
    EXPECT_TRUE(paste.dragging());
    // Positions come relative to the box, which has moved after each step.
    EXPECT_TRUE(paste.move({13, 7}));
    EXPECT_EQ(paste.box(), (Rect{10, 5, 14, 9}));
    EXPECT_TRUE(paste.move({1, 0}));
    EXPECT_EQ(paste.box(), (Rect{8, 3, 12, 7}));
    // release returns true when it ends a drag; moves after it are refused and leave the box where
    // it is.
    EXPECT_TRUE(paste.release());
    EXPECT_FALSE(paste.move({0, 0}));
    EXPECT_EQ(paste.box(), (Rect{8, 3, 12, 7}));
}

// The first argument of press tells whether the button is the one that drags. With false, no drag
// starts, so move and release both return false, but the image keeps floating.
TEST(PasteTest, AnotherButtonNeitherPicksUpNorKeepsADrag) {
    FloatingPaste paste;
    paste.place(pattern(4, 4));
    paste.press(false, {1, 1});
    EXPECT_FALSE(paste.move({3, 3}));
    EXPECT_FALSE(paste.release());
    EXPECT_EQ(paste.box(), (Rect{0, 0, 4, 4}));
    EXPECT_TRUE(paste.active());
}

TEST(PasteTest, StampingDropsWhatLiesOffThePicture) {
    struct Case {
        const char* name;
        std::int32_t width, height; // of the pasted image
        Point drag;                 // how far the box is dragged from (0, 0)
    };
    const Case cases[] = {
        {"larger than the picture", 9, 7, {0, 0}},
        {"over the left and top edges", 3, 3, {-1, -2}},
        {"over the right and bottom edges", 3, 3, {4, 3}},
        {"wholly off the picture", 2, 2, {-5, 10}},
    };
    for (const Case& c : cases) {
        const Image before = pattern(6, 5);
        Image picture = before;
        Canvas canvas(picture);
        FloatingPaste paste;
        const Image image = filled(c.width, c.height, rgb(1, 2, 3));
        paste.place(image);
        // Gripping at {0, 0} makes the point given to move equal to the shift of the box.
        paste.press(true, {0, 0});
        paste.move(c.drag);
        paste.release();
        paste.stamp(canvas);
        EXPECT_EQ(picture, expectedStamp(before, image, c.drag.x, c.drag.y)) << c.name;
    }
}

// Placing a new image discards the floating one without stamping it, so no black from the first
// paste may appear. The new box also forgets the earlier shift.
TEST(PasteTest, ASecondPasteReplacesTheFirstAndStartsAtTheTopLeft) {
    Image picture = filled(6, 6, kWhite);
    Canvas canvas(picture);
    FloatingPaste paste;
    paste.place(filled(5, 5, kBlack));
    paste.press(true, {0, 0});
    paste.move({1, 1});
    paste.release();
    paste.place(pattern(2, 2));
    EXPECT_EQ(paste.box(), (Rect{0, 0, 2, 2}));
    paste.stamp(canvas);
    EXPECT_EQ(picture, expectedStamp(filled(6, 6, kWhite), pattern(2, 2), 0, 0));

    // A second stamp that still painted would turn this pixel back into the pattern's first
    // colour.
    picture.setPixel(0, 0, kBlack);
    paste.stamp(canvas);
    EXPECT_EQ(picture.pixel(0, 0), kBlack) << "a stamped image floats no more";
}

} // namespace
} // namespace dm
