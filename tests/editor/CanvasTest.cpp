/*
 * Drives a Canvas over in-memory pictures and compares the pixels it leaves with sets, counts or
 * values worked out by hand. A canvas paints straight into the Image it was built on and carries
 * pen, brush, font and pen position from call to call, so a test sets that state first and then
 * draws. The order of the setters matters, because brush colour and brush style change each other.
 * Helpers turn a picture into the set of its non-background pixels or the lengths of its runs, and
 * FixedGlyphs replaces a font with glyphs of known shape.
 */
#include "editor/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dm {
namespace {

using Pixels = std::set<std::pair<std::int32_t, std::int32_t>>;

// Every pixel that differs from the background.
Pixels changed(const Image& image, Color background = kWhite) {
    Pixels out;
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                out.insert({x, y});
    return out;
}

// The mt19937 sequence is fixed by the standard, so the same start gives the same picture
// everywhere. The mask keeps the colour within 24 bits.
Image noise(std::int32_t w, std::int32_t h, unsigned start) {
    Image image(w, h);
    std::mt19937 gen(start);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            image.setPixel(x, y, gen() & 0xFFFFFF);
    return image;
}

// Later tests lean on these values: with the white solid brush, a figure on a white picture shows
// up in changed() as its outline alone.
TEST(CanvasTest, FreshCanvasHasTheNewPictureDefaults) {
    Image image(4, 4);
    Canvas c(image);
    EXPECT_EQ(c.penColor(), kBlack);
    EXPECT_EQ(c.penStyle(), PenStyle::Solid);
    EXPECT_EQ(c.penWidth(), 1);
    EXPECT_EQ(c.penMode(), PenMode::Copy);
    EXPECT_EQ(c.brushColor(), kWhite);
    EXPECT_EQ(c.brushStyle(), BrushStyle::Solid);
    EXPECT_EQ(c.font().face, "MS Sans Serif");
    EXPECT_EQ(c.font().height, 11);
}

TEST(CanvasTest, BrushColourAndStyleAreCoupled) {
    Image image(4, 4);
    Canvas c(image);
    c.setBrushColor(kBlack);
    // Clear also resets the colour to white, so a colour chosen before it is lost.
    c.setBrushStyle(BrushStyle::Clear);
    EXPECT_EQ(c.brushColor(), kWhite);
    // Giving a clear brush a colour makes it solid; a hatch, as below, keeps its style.
    c.setBrushColor(0x123456);
    EXPECT_EQ(c.brushStyle(), BrushStyle::Solid);
    EXPECT_EQ(c.brushColor(), 0x123456u);
    c.setBrushStyle(BrushStyle::Cross);
    c.setBrushColor(kBlack);
    EXPECT_EQ(c.brushStyle(), BrushStyle::Cross);
}

// A line covers its start but not its end, so lines drawn one after another paint the joint
// between them once.
TEST(CanvasTest, OnePixelLinePaintsEveryPixelButItsEnd) {
    struct Case {
        Point from, to;
    };
    const Case cases[] = {{{2, 2}, {9, 2}},   {{9, 2}, {2, 2}},  {{3, 1}, {3, 10}},
                          {{1, 1}, {10, 10}}, {{10, 1}, {1, 7}}, {{0, 0}, {11, 3}}};
    for (const Case& k : cases) {
        Image image(12, 12);
        Canvas c(image);
        c.moveTo(k.from.x, k.from.y);
        c.lineTo(k.to.x, k.to.y);
        const Pixels p = changed(image);
        // The longer axis sets the count: from (10, 1) to (1, 7) the distances are 9 and 6, which
        // gives 9 pixels.
        const auto steps = std::max(std::abs(k.to.x - k.from.x), std::abs(k.to.y - k.from.y));
        EXPECT_EQ(p.size(), static_cast<std::size_t>(steps)) << k.from.x << "," << k.from.y;
        EXPECT_TRUE(p.count({k.from.x, k.from.y}));
        EXPECT_FALSE(p.count({k.to.x, k.to.y}));
        EXPECT_EQ(c.penPos(), k.to);
    }
    Image image(5, 5);
    Canvas c(image);
    // With no distance, the start is also the excluded end, so nothing is painted.
    c.moveTo(2, 2);
    c.lineTo(2, 2);
    EXPECT_TRUE(changed(image).empty());
}

TEST(CanvasTest, LinesFarOutsideThePictureAreClipped) {
    Image image(10, 10);
    Canvas c(image);
    c.moveTo(-2000000000, 5);
    // The ends lie 4000000000 apart, more than a signed 32-bit value can hold, yet just the 10
    // pixels of row 5 appear.
    c.lineTo(2000000000, 5);
    EXPECT_EQ(changed(image).size(), 10u);
    c.setPenWidth(3);
    c.moveTo(5, -1000000);
    c.lineTo(5, 1000000);
    // Width 3 covers columns 4 to 6 over 10 rows, 30 pixels, of which 3 on row 5 are black
    // already.
    EXPECT_EQ(changed(image).size(), 10u + 27u);
}

TEST(CanvasTest, FiguresWithFarCornersShowTheirSidesInThePicture) {
    Image image(10, 10);
    Canvas c(image);
    c.setBrushStyle(BrushStyle::Clear);
    c.rectangle(INT32_MIN, 3, INT32_MAX, INT32_MAX);
    EXPECT_EQ(image.pixel(0, 3), kBlack);
    EXPECT_EQ(image.pixel(9, 3), kBlack);
    EXPECT_EQ(image.pixel(5, 4), kWhite);
    c.ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    // Left and right are swapped, and the corner width INT32_MIN has a magnitude no signed 32-bit
    // value holds. The rounding ends far from the picture, so row 5 is the straight top side.
    c.roundRect(INT32_MAX, 5, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX);
    EXPECT_EQ(image.pixel(5, 5), kBlack);
}

TEST(CanvasTest, RectangleCoversTheBoxWhicheverCornerComesFirst) {
    Image a(30, 20);
    Canvas ca(a);
    ca.setBrushStyle(BrushStyle::Clear);
    ca.rectangle(10, 10, 20, 15);
    Image b(30, 20);
    Canvas cb(b);
    cb.setBrushStyle(BrushStyle::Clear);
    cb.rectangle(20, 15, 10, 10);
    EXPECT_EQ(a, b);
    // Right and bottom are exclusive: the outline runs on columns 10 and 19 and rows 10 and 14.
    Pixels expected;
    for (std::int32_t x = 10; x <= 19; ++x)
        expected.insert({x, 10}), expected.insert({x, 14});
    for (std::int32_t y = 10; y <= 14; ++y)
        expected.insert({10, y}), expected.insert({19, y});
    EXPECT_EQ(changed(a), expected);

    // A solid brush fills the inside and nothing beyond the box.
    ca.setBrushColor(0x0000FF);
    // The colour just set turned the clear brush solid, so drawing the same box again fills
    // columns 11 to 18 of rows 11 to 13.
    ca.rectangle(10, 10, 20, 15);
    EXPECT_EQ(a.pixel(15, 12), 0x0000FFu);
    EXPECT_EQ(a.pixel(10, 12), kBlack);
    EXPECT_EQ(a.pixel(20, 12), kWhite);
    EXPECT_EQ(a.pixel(15, 15), kWhite);
}

// A box without width or height has to stay empty even under a 4-pixel pen, which would otherwise
// spread around it, and must not be noted as a changed area either.
TEST(CanvasTest, EmptyBoxesDrawNothing) {
    Image image(10, 10, 0x808080);
    Canvas c(image);
    c.setPenWidth(4);
    c.rectangle(3, 3, 3, 8);
    c.ellipse(3, 3, 8, 3);
    c.roundRect(5, 5, 5, 5, 2, 2);
    EXPECT_TRUE(changed(image, 0x808080).empty());
    EXPECT_TRUE(c.takeChanged().empty());
}

TEST(CanvasTest, EllipseTouchesEverySideOfItsBoxAndIsSymmetric) {
    for (const Rect box : {Rect{2, 3, 22, 13}, Rect{1, 1, 4, 20}, Rect{0, 0, 25, 25},
                           Rect{5, 5, 7, 7}, Rect{3, 3, 30, 5}, Rect{0, 0, 5, 5}}) {
        Image image(32, 32);
        Canvas c(image);
        c.ellipse(box.left, box.top, box.right, box.bottom);
        const Pixels p = changed(image);
        std::int32_t minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (const auto& [x, y] : p) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            // The mirror of column x in the half-open box is left + right - 1 - x: for 2 to 22,
            // column 2 pairs with 21.
            EXPECT_TRUE(p.count({box.left + box.right - 1 - x, y}));
            EXPECT_TRUE(p.count({x, box.top + box.bottom - 1 - y}));
        }
        EXPECT_EQ(minX, box.left);
        EXPECT_EQ(maxX, box.right - 1);
        EXPECT_EQ(minY, box.top);
        EXPECT_EQ(maxY, box.bottom - 1);
        // Boxes narrower or lower than 4 pixels leave too little room for rounding, so their
        // corners go unchecked.
        if (box.width() >= 4 && box.height() >= 4) {
            // Round, not a box with its corners painted.
            EXPECT_FALSE(p.count({box.left, box.top}));
            EXPECT_FALSE(p.count({box.right - 1, box.bottom - 1}));
        }
    }
}

TEST(CanvasTest, RoundedCornersAreQuartersOfTheCornerEllipse) {
    // A rounded rectangle over (0,0)-(21,11) with 10 x 5 corners: its top-left
    // corner follows the ellipse inscribed in (0,0)-(10,5).
    Image rounded(24, 14);
    Canvas cr(rounded);
    cr.setBrushStyle(BrushStyle::Clear);
    // The corner sizes count by magnitude; negative ones must work like 10 and 5.
    cr.roundRect(0, 0, 21, 11, -10, -5);
    Image corner(24, 14);
    Canvas cc(corner);
    cc.setBrushColor(kBlack);
    cc.ellipse(0, 0, 10, 5);
    auto firstInk = [](const Image& image, std::int32_t y) {
        for (std::int32_t x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kBlack)
                return x;
        return -1;
    };
    // The corner ellipse is 5 rows high, so rows 0 to 2 are its upper half with the middle row.
    // Past them the ellipse turns inward again while the rectangle runs straight down.
    for (std::int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(firstInk(rounded, y), firstInk(corner, y)) << y;
    // Also excludes -1, which two blank rows would have agreed on.
    EXPECT_GT(firstInk(rounded, 0), 0);
    EXPECT_EQ(rounded.pixel(0, 5), kBlack);
    EXPECT_EQ(rounded.pixel(20, 5), kBlack);
    EXPECT_EQ(rounded.pixel(10, 0), kBlack);
    EXPECT_EQ(rounded.pixel(10, 10), kBlack);
    EXPECT_EQ(rounded.pixel(0, 0), kWhite);
    EXPECT_EQ(rounded.pixel(20, 10), kWhite);
}

TEST(CanvasTest, WidePenIsCentredOnTheOutline) {
    Image image(30, 30);
    Canvas c(image);
    c.setBrushStyle(BrushStyle::Clear);
    c.setPenWidth(3);
    c.rectangle(10, 10, 21, 21);
    // The one-pixel outline would sit on columns 10 and 20.
    for (const std::int32_t x : {9, 10, 11, 19, 20, 21})
        EXPECT_EQ(image.pixel(x, 15), kBlack) << x;
    for (const std::int32_t x : {8, 12, 18, 22})
        EXPECT_EQ(image.pixel(x, 15), kWhite) << x;
    EXPECT_EQ(image.pixel(9, 9), kBlack);
    EXPECT_EQ(image.pixel(21, 21), kBlack);
}

enum class Figure { Line, Rectangle, Ellipse, RoundRect };

void drawFigure(Canvas& c, Figure f, Rect r) {
    switch (f) {
    case Figure::Line:
        c.moveTo(r.left, r.top);
        c.lineTo(r.right, r.bottom);
        break;
    case Figure::Rectangle:
        c.rectangle(r.left, r.top, r.right, r.bottom);
        break;
    case Figure::Ellipse:
        c.ellipse(r.left, r.top, r.right, r.bottom);
        break;
    case Figure::RoundRect:
        // Half the box with the sign of left - right: box (3, 4, 30, 25) gives -13 and -10, the
        // swapped box (35, 2, 2, 28) gives 16 and -13, so both signs are tried.
        c.roundRect(r.left, r.top, r.right, r.bottom, (r.left - r.right) / 2,
                    (r.top - r.bottom) / 2);
        break;
    }
}

// NotXor sets a pixel to the complement of pixel xor colour, so a second equal pass cancels the
// first. That needs both passes to touch the same pixels with the same colours, including dashes
// that start at the same place.
TEST(CanvasTest, NotXorFigureDrawnTwiceRestoresEveryPixel) {
    const Image original = noise(40, 30, 7);
    const Rect boxes[] = {{3, 4, 30, 25}, {-10, -5, 20, 50}, {35, 2, 2, 28}, {5, 5, 7, 9}};
    const PenStyle pens[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::DashDotDot,
                             PenStyle::Clear};
    const BrushStyle brushes[] = {BrushStyle::Solid, BrushStyle::Clear, BrushStyle::DiagCross};
    for (const Figure f : {Figure::Line, Figure::Rectangle, Figure::Ellipse, Figure::RoundRect})
        for (const Rect& box : boxes)
            for (const PenStyle pen : pens)
                for (const BrushStyle brush : brushes)
                    for (const std::int32_t width : {1, 2, 5}) {
                        Image image = original;
                        Canvas c(image);
                        c.setPenMode(PenMode::NotXor);
                        c.setPenStyle(pen);
                        c.setPenWidth(width);
                        c.setBrushStyle(brush);
                        // White leaves a pixel as it is under NotXor, so the default brush would
                        // paint nothing visible; green does. A clear brush is skipped, since a
                        // colour would make it solid.
                        if (brush != BrushStyle::Clear)
                            c.setBrushColor(0x00FF00);
                        drawFigure(c, f, box);
                        const bool drawsSomething =
                            pen != PenStyle::Clear ||
                            (f != Figure::Line && brush != BrushStyle::Clear);
                        EXPECT_EQ(image != original, drawsSomething);
                        drawFigure(c, f, box);
                        EXPECT_EQ(image, original)
                            << int(f) << " pen " << int(pen) << " brush " << int(brush) << " w "
                            << width << " box " << box.left << "," << box.top;
                    }
}

TEST(CanvasTest, NotXorWorksOnThe24BitValue) {
    Image image(3, 1, 0x123456);
    Canvas c(image);
    c.setPenMode(PenMode::NotXor);
    c.moveTo(0, 0);
    c.lineTo(3, 0);
    // Black gives the plain complement: 0x12, 0x34, 0x56 become 0xED, 0xCB, 0xA9, with the byte
    // above them left 0.
    EXPECT_EQ(image.pixel(0, 0), 0xEDCBA9u);
    c.setPenColor(kWhite);
    c.moveTo(0, 0);
    c.lineTo(3, 0);
    EXPECT_EQ(image.pixel(1, 0), 0xEDCBA9u);
}

TEST(CanvasTest, PatternGapsTakeTheBrushColourOnlyWhileItIsSolid) {
    for (const PenStyle style :
         {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot}) {
        for (const bool solid : {true, false}) {
            Image image(60, 20, 0x808080);
            Canvas c(image);
            c.setPenStyle(style);
            if (solid)
                c.setBrushColor(0x0000FF);
            else
                c.setBrushStyle(BrushStyle::Clear);
            c.moveTo(0, 3);
            c.lineTo(60, 3);
            c.rectangle(2, 6, 50, 18);
            std::size_t ink = 0, gaps = 0, untouched = 0;
            for (std::int32_t x = 0; x < 60; ++x) {
                const Color p = image.pixel(x, 3);
                ink += p == kBlack;
                gaps += p == 0x0000FF;
                untouched += p == 0x808080;
            }
            EXPECT_GT(ink, 0u);
            // Ink and the expected gap colour must add up to all 60 columns, so no third colour
            // can appear in the line.
            EXPECT_EQ(solid ? gaps : untouched, 60u - ink) << int(style);
            // The rectangle's outline is patterned too, its inside brushed.
            std::size_t outlineInk = 0, outlineGap = 0;
            for (std::int32_t x = 2; x < 50; ++x) {
                outlineInk += image.pixel(x, 6) == kBlack;
                outlineGap += image.pixel(x, 6) == (solid ? 0x0000FF : 0x808080);
            }
            EXPECT_GT(outlineInk, 0u);
            EXPECT_GT(outlineGap, 0u);
            EXPECT_EQ(image.pixel(25, 12), solid ? 0x0000FFu : 0x808080u);
        }
    }
}

// The lengths of the painted runs along row y, the last one left out when
// the row ends inside it.
std::vector<std::int32_t> inkRuns(const Image& image, std::int32_t y) {
    std::vector<std::int32_t> runs;
    std::int32_t run = 0;
    for (std::int32_t x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == kBlack) {
            ++run;
        } else if (run > 0) {
            // A run is stored when it ends, so black, black, white, black gives just 2.
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

TEST(CanvasTest, EachPenStyleRepeatsItsOwnDashesAndDots) {
    const auto runsOf = [](PenStyle style) {
        Image image(120, 1);
        Canvas c(image);
        c.setPenStyle(style);
        c.setBrushStyle(BrushStyle::Clear);
        c.moveTo(0, 0);
        c.lineTo(120, 0);
        return inkRuns(image, 0);
    };
    const std::vector<std::int32_t> dots = runsOf(PenStyle::Dot);
    ASSERT_GE(dots.size(), 3u);
    const std::int32_t dot = dots.front();
    // Runs as letters: 'd' a dot, 'D' a dash, longer than a dot.
    const auto shapeOf = [dot](const std::vector<std::int32_t>& runs) {
        std::string shape;
        for (const std::int32_t n : runs)
            shape += n == dot ? 'd' : n > dot ? 'D' : '?';
        return shape;
    };
    const std::pair<PenStyle, std::string> cases[] = {
        {PenStyle::Dot, "d"},
        {PenStyle::Dash, "D"},
        {PenStyle::DashDot, "Dd"},
        {PenStyle::DashDotDot, "Ddd"},
    };
    for (const auto& [style, unit] : cases) {
        const std::string shape = shapeOf(runsOf(style));
        ASSERT_GE(shape.size(), 2 * unit.size()) << int(style);
        // Position i must match the unit at i modulo its length: for Ddd, run 3 is a dash again.
        // This also fixes that the pattern starts with its dash.
        for (std::size_t i = 0; i < shape.size(); ++i)
            EXPECT_EQ(shape[i], unit[i % unit.size()]) << int(style) << " " << shape;
    }
}

TEST(CanvasTest, ClearPenDrawsNoOutline) {
    Image image(20, 20);
    Canvas c(image);
    c.setPenStyle(PenStyle::Clear);
    c.moveTo(0, 0);
    c.lineTo(19, 19);
    c.setBrushStyle(BrushStyle::Clear);
    c.ellipse(2, 2, 18, 18);
    EXPECT_TRUE(changed(image).empty());
    // The colour makes the brush solid again. Without an outline the fill reaches the edge of the
    // box: 4 x 4 = 16 pixels.
    c.setBrushColor(0x00FF00);
    c.rectangle(2, 2, 6, 6);
    EXPECT_EQ(changed(image).size(), 16u);
    EXPECT_EQ(image.pixel(2, 2), 0x00FF00u);
}

TEST(CanvasTest, HatchesAreOnePixelLinesRepeatingEvery8PixelsFromTheTopLeft) {
    struct Case {
        BrushStyle style;
        // Painted pixels in one 8 x 8 tile: the two lines of Cross share one pixel, 8 + 8 - 1 =
        // 15, while the two diagonals of DiagCross share none.
        std::size_t perTile;
        std::function<bool(std::int32_t, std::int32_t)> sameLine; // two painted pixels
    };
    const Case cases[] = {
        {BrushStyle::Horizontal, 8, [](auto, auto y) { return y == 0; }},
        {BrushStyle::Vertical, 8, [](auto x, auto) { return x == 0; }},
        {BrushStyle::FDiagonal, 8, [](auto x, auto y) { return x == y; }},
        {BrushStyle::BDiagonal, 8, [](auto x, auto y) { return x == -y; }},
        {BrushStyle::Cross, 15, nullptr},
        {BrushStyle::DiagCross, 16, nullptr},
    };
    for (const Case& k : cases) {
        Image whole(24, 24);
        Canvas c(whole);
        c.setBrushStyle(k.style);
        c.setBrushColor(kBlack);
        c.fillRect({0, 0, 24, 24});
        for (std::int32_t y = 0; y < 16; ++y)
            for (std::int32_t x = 0; x < 16; ++x) {
                EXPECT_EQ(whole.pixel(x, y), whole.pixel(x + 8, y));
                EXPECT_EQ(whole.pixel(x, y), whole.pixel(x, y + 8));
            }
        std::size_t tile = 0;
        std::vector<Point> painted;
        for (std::int32_t y = 0; y < 8; ++y)
            for (std::int32_t x = 0; x < 8; ++x)
                if (whole.pixel(x, y) == kBlack)
                    ++tile, painted.push_back({x, y});
        EXPECT_EQ(tile, k.perTile) << int(k.style);
        // Offsets are taken from the first painted pixel, so a horizontal line may sit on any row
        // of the tile as long as it is one unbroken line. The two crossed styles have no such
        // rule.
        if (k.sameLine) {
            for (const Point& p : painted)
                EXPECT_TRUE(k.sameLine(p.x - painted[0].x, p.y - painted[0].y)) << int(k.style);
        }

        // A part filled on its own lines up with the whole picture's hatch.
        Image part(24, 24);
        Canvas cp(part);
        cp.setBrushStyle(k.style);
        cp.setBrushColor(kBlack);
        // The rectangle starts at (3, 5), off the 8-pixel grid, so a hatch counted from its own
        // corner would be shifted.
        cp.fillRect({3, 5, 13, 19});
        for (std::int32_t y = 0; y < 24; ++y)
            for (std::int32_t x = 0; x < 24; ++x) {
                const bool inPart = Rect{3, 5, 13, 19}.contains({x, y});
                EXPECT_EQ(part.pixel(x, y), inPart ? whole.pixel(x, y) : kWhite);
            }
    }
}

TEST(CanvasTest, HatchedFigureLeavesThePixelsBetweenTheLines) {
    Image image(20, 20, 0x808080);
    Canvas c(image);
    c.setBrushStyle(BrushStyle::Horizontal);
    c.setBrushColor(0x0000FF);
    c.rectangle(0, 0, 20, 20);
    EXPECT_EQ(image.pixel(5, 8), 0x0000FFu);
    EXPECT_EQ(image.pixel(5, 9), 0x808080u);
}

TEST(CanvasTest, FloodFillStopsAtTheBorderColourThroughFourNeighbours) {
    // A diamond of one-pixel diagonal lines holds the fill.
    Image image(21, 21);
    Canvas c(image);
    // Each line leaves out its end, and the next one starts there, so the diamond closes without a
    // gap.
    c.moveTo(10, 2);
    c.lineTo(18, 10);
    c.lineTo(10, 18);
    c.lineTo(2, 10);
    c.lineTo(10, 2);
    const Image outline = image;
    c.setBrushColor(kBlack);
    // Diagonal neighbours in the outline touch only at their corners; a fill that also stepped
    // diagonally would leak out between them.
    c.floodFill(10, 10, kBlack);
    for (std::int32_t y = 0; y < 21; ++y)
        for (std::int32_t x = 0; x < 21; ++x) {
            const bool inside = std::abs(x - 10) + std::abs(y - 10) < 8;
            EXPECT_EQ(image.pixel(x, y), inside ? kBlack : outline.pixel(x, y)) << x << "," << y;
        }
}

TEST(CanvasTest, FloodFillFromABorderPixelOrOutsidePaintsNothing) {
    Image image(8, 8);
    Canvas c(image);
    c.setBrushColor(kBlack);
    c.floodFill(3, 3, kWhite);
    c.floodFill(-1, 3, kBlack);
    c.floodFill(8, 0, kBlack);
    EXPECT_TRUE(changed(image).empty());
    // White ink on black inside white: the black turns white.
    Image island(8, 8);
    Canvas ci(island);
    ci.setBrushColor(kBlack);
    ci.fillRect({2, 2, 6, 6});
    ci.setBrushColor(kWhite);
    ci.floodFill(3, 3, kWhite);
    EXPECT_TRUE(changed(island).empty());
}

TEST(CanvasTest, HatchedFloodFillOfItsOwnColourEnds) {
    Image image(32, 32);
    Canvas c(image);
    c.setBrushStyle(BrushStyle::Cross);
    // Painted and skipped pixels both stay white, so the fill cannot tell from the picture where
    // it has been and needs its own record to end.
    c.floodFill(5, 5, kBlack); // white hatch on white: nothing visible changes
    EXPECT_TRUE(changed(image).empty());
    c.setBrushColor(0x00FF00);
    c.setBrushStyle(BrushStyle::Cross);
    c.floodFill(5, 5, kBlack);
    EXPECT_EQ(image.pixel(8, 3), 0x00FF00u);
    EXPECT_EQ(image.pixel(3, 3), kWhite);
}

TEST(CanvasTest, FloodFillOfALargePictureNeedsNoDeepStack) {
    Image image(4096, 4096);
    Canvas c(image);
    // Vertical walls with alternating gaps make one long serpentine region.
    c.setBrushColor(kBlack);
    // Walls stand on the even columns from 2. Where x / 2 is odd the gap is at row 0, otherwise at
    // row 4095, so the way runs down one corridor and up the next.
    for (std::int32_t x = 2; x < 4096; x += 2)
        c.fillRect({x, (x / 2) % 2 ? 1 : 0, x + 1, (x / 2) % 2 ? 4096 : 4095});
    c.setBrushColor(0x0000FF);
    // The region holds over 8 million pixels in one path; one nested call per pixel would exhaust
    // the stack.
    c.floodFill(0, 0, kBlack);
    EXPECT_EQ(image.pixel(4095, 4095), 0x0000FFu);
    EXPECT_EQ(image.pixel(1, 2000), 0x0000FFu);
    EXPECT_EQ(image.pixel(2, 2000), kBlack);
}

// Stands in for a font with cells of known ink. It records how often it was asked and for which
// columns, so tests can see what textOut() requests; the fields are mutable because render() is
// const.
class FixedGlyphs : public GlyphSource {
public:
    // Each character is a 3 x 4 cell with ink in its left column.
    GlyphRun render(const Font&, const std::string& text, std::int32_t from,
                    std::int32_t to) const override {
        ++calls;
        asked = {from, to};
        const auto cells = static_cast<std::int32_t>(3 * text.size());
        // Columns count from the start of the text and the range is half-open, cut at the end of
        // the text: for "ab" and 0 to 9 it gives 6 columns.
        GlyphRun run{from, std::min(cells, to) - from, 4, {}};
        if (run.width <= 0)
            return {};
        run.ink.resize(static_cast<std::size_t>(run.width * run.height));
        for (std::int32_t y = 0; y < run.height; ++y)
            for (std::int32_t x = 0; x < run.width; ++x)
                run.ink[static_cast<std::size_t>(y * run.width + x)] = (from + x) % 3 == 0;
        return run;
    }
    mutable int calls = 0;
    mutable std::pair<std::int32_t, std::int32_t> asked;
};

TEST(CanvasTest, TextCellsTakeTheBrushOnlyWhileItIsSolid) {
    FixedGlyphs glyphs;
    Image image(10, 6, 0x808080);
    Canvas c(image);
    Font f = c.font();
    f.color = 0x0000FF;
    c.setFont(f);
    c.textOut(1, 1, "ab", glyphs);
    EXPECT_EQ(image.pixel(1, 1), 0x0000FFu);
    EXPECT_EQ(image.pixel(4, 4), 0x0000FFu);
    EXPECT_EQ(image.pixel(2, 1), kWhite);
    EXPECT_EQ(image.pixel(0, 1), 0x808080u);
    EXPECT_EQ(image.pixel(1, 5), 0x808080u);

    Image bare(10, 6, 0x808080);
    Canvas cb(bare);
    cb.setBrushStyle(BrushStyle::Clear);
    cb.textOut(8, -1, "abc", glyphs); // clipped at the right and top edges
    EXPECT_EQ(bare.pixel(8, 0), kBlack);
    EXPECT_EQ(bare.pixel(9, 0), 0x808080u);
    // Of the ink columns 8, 11 and 14 just 8 is in the picture, and rows -1 to 2 leave 3 of 4.
    EXPECT_EQ(changed(bare, 0x808080).size(), 3u);
    const int before = glyphs.calls;
    cb.textOut(0, 0, "", glyphs);
    cb.textOut(10, 0, "abc", glyphs);
    EXPECT_EQ(glyphs.calls, before);
}

TEST(CanvasTest, TextIsRenderedOnlyWhereItCanShow) {
    // A line far longer than the picture, starting left of it: only the
    // columns over the picture are asked for, and they land in place.
    FixedGlyphs glyphs;
    Image image(10, 6, 0x808080);
    Canvas c(image);
    c.setBrushStyle(BrushStyle::Clear);
    c.textOut(-4, 0, std::string(100000, 'w'), glyphs);
    // The picture's columns 0 to 10 lie 4 further on in the text, hence 4 to 14 out of 300000.
    EXPECT_EQ(glyphs.asked, (std::pair<std::int32_t, std::int32_t>{4, 14}));
    // Ink columns of the cells are 0, 3, 6, ...: 6, 9 and 12 at 2, 5 and 8.
    for (std::int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(image.pixel(x, 1), x % 3 == 2 ? kBlack : 0x808080u) << x;
}

TEST(CanvasTest, CopyRectStretchesByRepeatingPixelsAndIgnoresThePenMode) {
    Image src(2, 2);
    src.setPixel(0, 0, 0x000001);
    src.setPixel(1, 0, 0x000002);
    src.setPixel(0, 1, 0x000003);
    src.setPixel(1, 1, 0x000004);
    Image image(5, 5, 0x808080);
    Canvas c(image);
    c.setPenMode(PenMode::NotXor);
    // Each source pixel becomes a 2 x 2 block: columns 1 and 2 take source column 0, columns 3 and
    // 4 take 1.
    c.copyRect({1, 1, 5, 5}, src, {0, 0, 2, 2});
    for (std::int32_t y = 1; y < 5; ++y)
        for (std::int32_t x = 1; x < 5; ++x)
            EXPECT_EQ(image.pixel(x, y), src.pixel((x - 1) / 2, (y - 1) / 2));
    EXPECT_EQ(image.pixel(0, 0), 0x808080u);

    // Partly outside: only the part over the picture lands.
    Image edge(3, 3, 0x808080);
    Canvas ce(edge);
    ce.copyRect({-1, 2, 1, 4}, src, {0, 0, 2, 2});
    // Column -1 and row 3 fall outside, so what lands at (0, 2) is source pixel (1, 0).
    EXPECT_EQ(edge.pixel(0, 2), 0x000002u);
    EXPECT_EQ(changed(edge, 0x808080).size(), 1u);
}

TEST(CanvasTest, CopyRectWithinOnePictureReadsTheOldPixels) {
    Image image(6, 1);
    for (std::int32_t x = 0; x < 6; ++x)
        image.setPixel(x, 0, static_cast<Color>(x));
    Canvas c(image);
    // Source and target overlap, shifted by one column; copying in place from the left would carry
    // pixel 0 through the whole row.
    c.copyRect({1, 0, 6, 1}, image, {0, 0, 5, 1});
    for (std::int32_t x = 1; x < 6; ++x)
        EXPECT_EQ(image.pixel(x, 0), static_cast<Color>(x - 1));
}

TEST(CanvasTest, FillRectUsesTheBrushAndExcludesRightAndBottom) {
    Image image(6, 6, 0x808080);
    Canvas c(image);
    c.setBrushStyle(BrushStyle::Clear);
    c.fillRect({0, 0, 6, 6});
    EXPECT_TRUE(changed(image, 0x808080).empty());
    c.setBrushColor(kBlack);
    c.setPenMode(PenMode::NotXor);
    // Columns 1 and 2 by rows 2 to 4 make 6 pixels. NotXor would turn the grey into 0x7F7F7F, so
    // the black shows that fillRect() copies.
    c.fillRect({1, 2, 3, 5});
    EXPECT_EQ(changed(image, 0x808080).size(), 6u);
    EXPECT_EQ(image.pixel(2, 4), kBlack);
}

TEST(CanvasTest, ChangedAreasHoldEveryPaintedPixelAndLittleMore) {
    Image image(1024, 1024);
    Canvas c(image);
    c.setBrushStyle(BrushStyle::Clear);
    c.setPenWidth(6);
    c.ellipse(10, 12, 1000, 1010);
    c.moveTo(0, 0);
    c.lineTo(1023, 1023);
    const std::vector<Rect> areas = c.takeChanged();
    // Overlapping areas count twice, so this is an upper bound on the pixels held. One rectangle
    // around both figures would fill nearly the whole picture and miss the limit of a third.
    std::int64_t covered = 0;
    for (const Rect& r : areas)
        covered += std::int64_t{r.width()} * r.height();
    for (const auto& [x, y] : changed(image)) {
        const bool held = std::any_of(areas.begin(), areas.end(), [&](const Rect& r) {
            return r.contains({x, y});
        });
        EXPECT_TRUE(held) << x << "," << y;
    }
    // A thin outline across the picture is not the whole picture.
    EXPECT_LT(covered, std::int64_t{1024} * 1024 / 3);
    EXPECT_TRUE(c.takeChanged().empty());
}

} // namespace
} // namespace dm
