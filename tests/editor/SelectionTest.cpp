/*
 * Checks the rule for when a selection can be copied or cut, and what copying and cutting do to
 * pixels. The two corners may come in either order, and the frame drawn between them takes one
 * pixel on each side, so corners 5 and 15 span 10 pixels but hold only the 8 from 6 to 13. Copying
 * is checked on a picture whose colours encode positions. Cutting is checked against the same
 * canvas painting the inside directly.
 */
#include "editor/Selection.h"

#include <gtest/gtest.h>

#include <set>

namespace dm {
namespace {

// Every pixel a colour of its own, so a copied pixel tells where it came from.
Image numbered(std::int32_t width, std::int32_t height) {
    // Red holds x and green holds y, each cut to 8 bits, so colours stay distinct only up to 256
    // pixels a side. The constant blue of 7 keeps every pixel different from pure black and pure
    // white.
    Image image(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.setPixel(x, y,
                           rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
    return image;
}

TEST(SelectionTest, CutAndCopyNeedTheSelectToolAndABoxWithWidthAndHeight) {
    struct Case {
        ToolKind tool;
        Point origin;
        Point point;
        bool copyable;
    };
    // The corners must differ on both axes, in either direction. A drag from (5,5) to (6,6)
    // already counts, although its frame leaves no inside; a drag to (5,15) has no width and does
    // not.
    const Case cases[] = {
        {ToolKind::Select, {5, 5}, {15, 15}, true}, {ToolKind::Select, {15, 15}, {5, 5}, true},
        {ToolKind::Select, {5, 5}, {6, 6}, true},   {ToolKind::Rectangle, {5, 5}, {15, 15}, false},
        {ToolKind::Line, {5, 5}, {15, 15}, false},  {ToolKind::Select, {5, 5}, {5, 15}, false},
        {ToolKind::Select, {5, 5}, {15, 5}, false}, {ToolKind::Select, {5, 5}, {5, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectionCopyable(c.tool, c.origin, c.point), c.copyable)
            << static_cast<int>(c.tool) << " (" << c.origin.x << "," << c.origin.y << ")-("
            << c.point.x << "," << c.point.y << ")";
}

TEST(SelectionTest, CopyStretchesTheInsideOfTheFrameOverTheWholeBitmap) {
    const Image picture = numbered(20, 20);
    for (const auto& [origin, point] :
         {std::pair{Point{5, 5}, Point{15, 15}}, std::pair{Point{15, 15}, Point{5, 5}}}) {
        const Image bitmap = copySelection(picture, origin, point);
        ASSERT_EQ(bitmap.width(), 10);
        ASSERT_EQ(bitmap.height(), 10);
        // Eight source columns fill ten, so some repeat. The sets prove that each inside column
        // and row survives the stretch and that no frame colour, such as 5 or 14, gets in.
        std::set<int> columns;
        std::set<int> rows;
        for (std::int32_t y = 0; y < 10; ++y)
            for (std::int32_t x = 0; x < 10; ++x) {
                columns.insert(redOf(bitmap.pixel(x, y)));
                rows.insert(greenOf(bitmap.pixel(x, y)));
            }
        EXPECT_EQ(columns, (std::set<int>{6, 7, 8, 9, 10, 11, 12, 13}));
        EXPECT_EQ(rows, (std::set<int>{6, 7, 8, 9, 10, 11, 12, 13}));
        EXPECT_EQ(bitmap.pixel(0, 0), picture.pixel(6, 6));
        EXPECT_EQ(bitmap.pixel(9, 9), picture.pixel(13, 13));
    }
}

TEST(SelectionTest, ASelectionWithNoInsideCopiesWhiteAndCutsNothing) {
    const Image picture = numbered(8, 8);
    // From (2,2) these give boxes of 1 x 4, 2 x 4 and 4 x 1 pixels. The frame's two sides use up a
    // width or height of 1 or 2, so nothing is left inside, yet the copy still has the full size
    // of the box.
    for (const Point point : {Point{3, 6}, Point{4, 6}, Point{6, 3}}) {
        const Image bitmap = copySelection(picture, {2, 2}, point);
        EXPECT_EQ(bitmap, Image(std::abs(point.x - 2), std::abs(point.y - 2), kWhite));
        Image cut = picture;
        Canvas canvas(cut);
        // Black occurs nowhere in the numbered picture, so a stray stroke of this brush would show
        // in the comparison.
        canvas.setBrushColor(kBlack);
        cutSelection(canvas, {2, 2}, point);
        EXPECT_EQ(cut, picture);
    }
}

// Cut whitens exactly the inside of the frame as the brush would paint it in
// white, leaves the frame and everything around it, and hands the brush back.
TEST(SelectionTest, CutPaintsTheInsideWhiteWithEachKindOfBrush) {
    struct Case {
        const char* name;
        BrushStyle style;
        Color color;
        BrushStyle styleAfter;
        Color colorAfter;
    };
    // A clear brush would paint nothing, so the cut has to fill solid for it, and the brush then
    // stays solid white. The other brushes get both style and colour back.
    const Case cases[] = {
        {"solid black", BrushStyle::Solid, kBlack, BrushStyle::Solid, kBlack},
        {"clear", BrushStyle::Clear, kWhite, BrushStyle::Solid, kWhite},
        {"horizontal hatch", BrushStyle::Horizontal, kBlack, BrushStyle::Horizontal, kBlack},
        {"cross hatch", BrushStyle::DiagCross, kBlack, BrushStyle::DiagCross, kBlack},
    };
    const Rect inside{6, 6, 14, 14};
    for (const Case& c : cases) {
        Image picture(20, 20, kBlack);
        Canvas canvas(picture);
        canvas.setBrushColor(c.color);
        canvas.setBrushStyle(c.style);
        cutSelection(canvas, {15, 5}, {5, 15});

        // The expected picture comes from the canvas's own fill, so a hatch has to match line for
        // line and not just in its amount of white.
        Image expected(20, 20, kBlack);
        Canvas reference(expected);
        reference.setBrushColor(kWhite);
        reference.setBrushStyle(c.style == BrushStyle::Clear ? BrushStyle::Solid : c.style);
        reference.fillRect(inside);
        EXPECT_EQ(picture, expected) << c.name;

        // This count does not rely on the reference fill: 8 x 8 gives 64 white pixels for a full
        // fill, while a hatch must whiten some of them but not all.
        int whitened = 0;
        for (std::int32_t y = 0; y < 20; ++y)
            for (std::int32_t x = 0; x < 20; ++x)
                if (picture.pixel(x, y) == kWhite) {
                    ++whitened;
                    EXPECT_TRUE(inside.contains({x, y})) << c.name << " at " << x << "," << y;
                }
        if (c.style == BrushStyle::Solid || c.style == BrushStyle::Clear)
            EXPECT_EQ(whitened, 64) << c.name;
        else
            EXPECT_TRUE(whitened > 0 && whitened < 64) << c.name << ": " << whitened;
        EXPECT_EQ(canvas.brushStyle(), c.styleAfter) << c.name;
        EXPECT_EQ(canvas.brushColor(), c.colorAfter) << c.name;
    }
}

} // namespace
} // namespace dm
