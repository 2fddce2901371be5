/*
 * Drives DrawingTools with mouse presses, moves and releases on small in-memory pictures and
 * checks the pixels left behind. Most tests compare exactly: one image goes through the whole
 * drag, a second copy gets the finished figure from applyToolStyle and paintShape, and the two
 * must be equal. That works because a rubber band is drawn by inverting pixels and removed by
 * inverting them again, so a band left over or erased with other settings shows as a difference.
 * The tools object holds the drag, selection and text state between calls, while pen, brush and
 * pen mode live in the canvas and outlast a change of tool.
 */
#include "editor/DrawingTools.h"
#include "picture/Bmp.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace dm {
namespace {

// The fixed seed gives the same picture on each run, so a failure can be repeated. An inverted
// 24-bit colour never equals the original one, so on this picture even one band pixel left behind
// breaks the equality with the original.
Image noise(std::int32_t w, std::int32_t h) {
    Image image(w, h);
    std::mt19937 gen(11);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            image.setPixel(x, y, gen() & 0xFFFFFF);
    return image;
}

// Adds the result of each comparison as 0 or 1.
std::size_t countOf(const Image& image, Color c) {
    std::size_t n = 0;
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == c;
    return n;
}

// The path needs at least one point, since front() and back() of an empty vector are undefined.
// The last point is sent twice, first as a move and then as the release, so the band already lies
// where the final figure goes.
void drag(DrawingTools& tools, Canvas& canvas, const std::vector<Point>& path) {
    tools.mouseDown(canvas, path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        tools.mouseMove(canvas, path[i]);
    tools.mouseUp(canvas, path.back());
}

TEST(DrawingToolsTest, ADragLeavesOnlyTheFinalFigure) {
    const Image original = noise(40, 30);
    // The picture is 40 by 30, so {45, 40} and {-3, 12} lie outside it. Bands that are cut off at
    // the edge must be taken back as exactly as those wholly inside.
    const std::vector<Point> path = {{5, 5}, {9, 7}, {30, 2}, {45, 40}, {-3, 12}, {25, 22}};
    for (const ToolKind kind :
         {ToolKind::Line, ToolKind::Rectangle, ToolKind::Ellipse, ToolKind::RoundRect}) {
        for (const bool black : {true, false}) {
            Image image = original;
            Canvas canvas(image);
            DrawingTools tools;
            tools.chooseTool(canvas, kind, black);
            drag(tools, canvas, path);

            // The reference shows only the first and last point of the path, painted in Copy mode.
            // The intermediate points must leave no trace.
            Image expected = original;
            Canvas direct(expected);
            tools.applyToolStyle(direct, black);
            tools.paintShape(direct, path.front(), path.back(), PenMode::Copy);
            EXPECT_EQ(image, expected) << int(kind);
            EXPECT_NE(image, original);
            EXPECT_EQ(canvas.penMode(), PenMode::Copy);
            EXPECT_FALSE(tools.mouseDrawing());
        }
    }
}

// The second press arrives while the band from {3, 4} to {30, 20} is showing. It is noted as the
// last click, but the finished figure still starts at {3, 4}, and the second release must add
// nothing.
TEST(DrawingToolsTest, ASecondButtonPressedDuringADragLeavesNoBandBehind) {
    const Image original = noise(40, 30);
    for (const ToolKind kind : {ToolKind::Line, ToolKind::Ellipse, ToolKind::Select}) {
        Image image = original;
        Canvas canvas(image);
        DrawingTools tools;
        tools.chooseTool(canvas, kind, true);
        tools.mouseDown(canvas, {3, 4});
        tools.mouseMove(canvas, {30, 20});
        tools.mouseDown(canvas, {30, 20});
        EXPECT_EQ(tools.lastClick(), (Point{30, 20}));
        tools.mouseUp(canvas, {30, 20});
        tools.mouseUp(canvas, {30, 20});
        // Takes away the frame that the select tool leaves standing. For the line and the ellipse
        // there is no frame, and the call must not touch the figure.
        tools.eraseSelectionFrame(canvas);

        Image expected = original;
        // A selection paints no figure, so for Select the expected picture is the untouched
        // original.
        if (kind != ToolKind::Select) {
            Canvas direct(expected);
            tools.applyToolStyle(direct, true);
            tools.paintShape(direct, {3, 4}, {30, 20}, PenMode::Copy);
        }
        EXPECT_EQ(image, expected) << int(kind);
    }
}

// The band is drawn in NotXor mode, where black ink inverts what lies below and white ink leaves
// it as it is. On a black picture a black line therefore shows white during the drag and vanishes
// at the release.
TEST(DrawingToolsTest, RubberBandShowsInvertedWhileDragging) {
    Image image(20, 20, kBlack);
    Canvas canvas(image);
    DrawingTools tools;
    tools.chooseTool(canvas, ToolKind::Line, true);
    tools.mouseDown(canvas, {2, 5});
    tools.mouseMove(canvas, {12, 5});
    EXPECT_EQ(image.pixel(6, 5), kWhite);
    // A line leaves out its end point: from x = 2 to x = 12 it covers 2 to 11, which is 10 pixels.
    EXPECT_EQ(countOf(image, kWhite), 10u);
    tools.mouseUp(canvas, {12, 5});
    EXPECT_EQ(countOf(image, kWhite), 0u);

    // White ink: the band changes nothing, the final figure is white.
    tools.setInk(canvas, false);
    tools.mouseDown(canvas, {2, 8});
    tools.mouseMove(canvas, {12, 8});
    EXPECT_EQ(countOf(image, kWhite), 0u);
    tools.mouseUp(canvas, {12, 8});
    EXPECT_EQ(countOf(image, kWhite), 10u);
}

// The last band reaches {18, 15}, but the button comes up at {5, 8} with no move in between. The
// band has to be erased with the point it was drawn to and the figure painted to the release
// point; using one point for both would leave pieces of the band.
TEST(DrawingToolsTest, ReleaseAwayFromTheLastMoveLeavesOnlyTheFinalFigure) {
    const Image original = noise(20, 20);
    for (const ToolKind kind : {ToolKind::Line, ToolKind::Ellipse}) {
        Image image = original;
        Canvas canvas(image);
        DrawingTools tools;
        tools.chooseTool(canvas, kind, true);
        tools.mouseDown(canvas, {0, 3});
        tools.mouseMove(canvas, {18, 15});
        tools.mouseUp(canvas, {5, 8});
        // The release does not update the drag point, which still holds the last move.
        EXPECT_EQ(tools.dragPoint(), (Point{18, 15}));

        Image expected = original;
        Canvas direct(expected);
        tools.applyToolStyle(direct, true);
        tools.paintShape(direct, {0, 3}, {5, 8}, PenMode::Copy);
        EXPECT_EQ(image, expected) << int(kind);
    }
}

// Runs over the tool values 0 to 5. With press and release on the same point, the 100 white pixels
// of the 10 by 10 picture must all stay white, although the ink is black.
TEST(DrawingToolsTest, AClickWithoutMovementDrawsNothing) {
    for (std::uint8_t k = 0; k <= 5; ++k) {
        Image image(10, 10);
        Canvas canvas(image);
        DrawingTools tools;
        // The select tool has its own entry, chooseSelect, which also sets the dotted pen.
        if (static_cast<ToolKind>(k) == ToolKind::Select)
            tools.chooseSelect(canvas, true);
        else
            tools.chooseTool(canvas, static_cast<ToolKind>(k), true);
        tools.mouseDown(canvas, {4, 4});
        tools.mouseUp(canvas, {4, 4});
        EXPECT_EQ(countOf(image, kWhite), 100u) << int(k);
    }
}

// Follows one frame through its life: empty at the press, drawn by the move, kept after the
// release, replaced by the next press and removed when another tool is chosen.
TEST(DrawingToolsTest, SelectFrameStaysAfterTheReleaseAndLeavesWithTheTool) {
    const Image original = noise(30, 30);
    Image image = original;
    Canvas canvas(image);
    DrawingTools tools;
    tools.chooseSelect(canvas, true);
    EXPECT_EQ(canvas.penStyle(), PenStyle::Dot);

    tools.mouseDown(canvas, {20, 20});
    EXPECT_TRUE(tools.selectionVisible());
    EXPECT_EQ(tools.dragOrigin(), tools.dragPoint());
    // Origin and drag point are equal here, so the selection counts as visible although its frame
    // covers no pixels yet.
    EXPECT_EQ(image, original);
    tools.mouseMove(canvas, {8, 6});
    tools.mouseUp(canvas, {8, 6});
    EXPECT_TRUE(tools.selectionVisible());
    EXPECT_NE(image, original);
    const Image framed = image;

    // Clicking the select tool again keeps the frame; a new press replaces it.
    tools.chooseSelect(canvas, true);
    EXPECT_EQ(image, framed);
    tools.mouseDown(canvas, {1, 1});
    EXPECT_EQ(image, original);
    tools.mouseMove(canvas, {10, 12});
    tools.mouseUp(canvas, {10, 12});

    tools.chooseTool(canvas, ToolKind::Ellipse, true);
    EXPECT_EQ(image, original);
    EXPECT_FALSE(tools.selectionVisible());
    // Erasing means drawing the frame once more, so doing it with no frame on show would put one
    // on the picture instead of removing it.
    tools.chooseTool(canvas, ToolKind::Line, true); // no frame: nothing drawn
    EXPECT_EQ(image, original);
}

// Inverting twice restores the picture only if both passes touch the same pixels in the same way.
// The pen, brush or ink may change between them, so the erase has to use the settings the frame
// was drawn with, not the current ones.
TEST(DrawingToolsTest, SelectFrameIsErasedExactlyAfterPenBrushOrInkChanges) {
    const Image original = noise(30, 30);
    // The last change sets the pen width directly on the canvas, so DrawingTools gets no call that
    // would tell it of the change.
    const std::function<void(DrawingTools&, Canvas&)> changes[] = {
        [](DrawingTools& t, Canvas& c) { t.setBrushButton(c, BrushStyle::Solid); },
        [](DrawingTools& t, Canvas& c) { t.setBrushButton(c, BrushStyle::Cross); },
        [](DrawingTools& t, Canvas& c) { t.setInk(c, false); },
        [](DrawingTools& t, Canvas& c) { t.setPenStyle(c, PenStyle::Clear); },
        [](DrawingTools&, Canvas& c) { c.setPenWidth(7); },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        for (const bool leaveTool : {true, false}) {
            Image image = original;
            Canvas canvas(image);
            DrawingTools tools;
            tools.chooseSelect(canvas, true);
            drag(tools, canvas, {{4, 4}, {12, 9}, {25, 20}});
            // Without a frame on the picture, the later comparison with the original would pass
            // and prove nothing.
            ASSERT_NE(image, original);
            changes[k](tools, canvas);
            // Read after the change, because erasing the frame on a new press may borrow other
            // settings but must put the user's new pen colour and brush style back.
            const Color pen = canvas.penColor();
            const BrushStyle brush = canvas.brushStyle();
            if (leaveTool) {
                tools.chooseTool(canvas, ToolKind::Line, true);
            } else {
                // A new selection starts by taking the old frame away.
                tools.mouseDown(canvas, {0, 0});
                EXPECT_EQ(canvas.penColor(), pen) << k;
                EXPECT_EQ(canvas.brushStyle(), brush) << k;
            }
            EXPECT_EQ(image, original) << k << " " << leaveTool;
        }
    }
}

// With a solid brush the selection covers its inside too, so the erase has to invert the whole
// area and not just the outline.
TEST(DrawingToolsTest, SelectWithASolidBrushInvertsTheInsideAndRestoresIt) {
    const Image original = noise(20, 20);
    Image image = original;
    Canvas canvas(image);
    DrawingTools tools;
    tools.chooseSelect(canvas, true);
    tools.setBrushButton(canvas, BrushStyle::Solid);
    drag(tools, canvas, {{2, 2}, {9, 9}, {12, 14}});
    // The point (6, 8) lies well inside the final box from (2, 2) to (12, 14). The mask removes
    // the bits above the 24 colour bits, which ~ would set.
    EXPECT_EQ(image.pixel(6, 8), ~original.pixel(6, 8) & 0xFFFFFF);
    tools.chooseTool(canvas, ToolKind::Line, true);
    EXPECT_EQ(image, original);
}

// The callback given to mouseDown runs inside the call, between two state changes: the selection
// is already visible, but the drag has not begun. Moving the callback earlier or later in
// mouseDown breaks one of the two checks inside it.
TEST(DrawingToolsTest, CommitPasteRunsAfterTheSelectionAndBeforeTheDrag) {
    Image image(10, 10);
    Canvas canvas(image);
    DrawingTools tools;
    tools.chooseSelect(canvas, true);
    bool ran = false;
    tools.mouseDown(canvas, {3, 4}, [&] {
        ran = true;
        EXPECT_TRUE(tools.selectionVisible());
        EXPECT_FALSE(tools.mouseDrawing());
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(tools.mouseDrawing());
    EXPECT_EQ(tools.dragOrigin(), (Point{3, 4}));
}

// Each segment paints its start and leaves out its end, which the next segment then paints as its
// own start. Nothing follows the last point, so it stays unpainted.
TEST(DrawingToolsTest, FreehandJoinsEveryReportedPointButTheLast) {
    Image image(20, 20);
    Canvas canvas(image);
    DrawingTools tools;
    tools.chooseTool(canvas, ToolKind::Freehand, true);
    drag(tools, canvas, {{2, 2}, {6, 2}, {6, 9}, {15, 9}});
    // The segments cover x 2 to 5 on row 2, y 2 to 8 in column 6 and x 6 to 14 on row 9: 4 + 7 + 9
    // = 20 pixels, with no corner counted twice.
    EXPECT_EQ(countOf(image, kBlack), 4u + 7u + 9u);
    for (const Point p : {Point{2, 2}, Point{6, 2}, Point{6, 9}, Point{14, 9}})
        EXPECT_EQ(image.pixel(p.x, p.y), kBlack);
    EXPECT_EQ(image.pixel(15, 9), kWhite);
    EXPECT_EQ(tools.freehandLast(), (Point{15, 9}));
}

TEST(DrawingToolsTest, FreehandAfterASelectDragPaintsTheInk) {
    // The select drag leaves the canvas in NotXor mode; a stroke still paints.
    for (const bool black : {true, false}) {
        // Grey tells the modes apart for both inks: in NotXor mode black would give 0x7F7F7F and
        // white would leave 0x808080, while painting gives pure black or white.
        Image image(20, 20, 0x808080);
        Canvas canvas(image);
        DrawingTools tools;
        tools.chooseSelect(canvas, black);
        drag(tools, canvas, {{1, 1}, {5, 5}});
        tools.chooseTool(canvas, ToolKind::Freehand, black);
        // Choosing the tool does not reset the pen mode, so the stroke itself has to switch to
        // painting.
        EXPECT_EQ(canvas.penMode(), PenMode::NotXor);
        tools.mouseDown(canvas, {2, 10});
        tools.mouseMove(canvas, {12, 10});
        // Checked before the release as well, because a freehand stroke paints for good while the
        // mouse moves; there is no band to replace at the end.
        EXPECT_EQ(image.pixel(5, 10), black ? kBlack : kWhite);
        tools.mouseUp(canvas, {12, 10});
        EXPECT_EQ(image.pixel(5, 10), black ? kBlack : kWhite);
    }
}

// The left half of the picture is grey and the right half white, both in the three-colour table.
// Bands may bring in other colours for a while, but what stays after the drags has to fit the
// table, or the 4-bit save could not give the same pixels back.
TEST(DrawingToolsTest, InkOnAPictureWithAColourTableKeepsItsColoursThroughASave) {
    Image image(24, 12);
    PictureForm form;
    form.header = PictureForm::Header::Info40;
    form.bitCount = 4;
    form.palette = {kBlack, 0x808080, kWhite};
    image.setForm(form);
    for (std::int32_t x = 0; x < 12; ++x)
        for (std::int32_t y = 0; y < 12; ++y)
            image.setPixel(x, y, 0x808080);
    const Image grey = image;
    Canvas canvas(image);
    DrawingTools tools;

    // The rubber band inverts the grey to a colour the table lacks, and
    // takes it back exactly.
    tools.chooseTool(canvas, ToolKind::Rectangle, true);
    tools.mouseDown(canvas, {1, 1});
    tools.mouseMove(canvas, {20, 10});
    EXPECT_GT(countOf(image, 0x7F7F7F), 0u);
    // Moving back to the start shrinks the rectangle to nothing, so the release paints no figure
    // and the grey picture must be whole again.
    tools.mouseMove(canvas, {1, 1});
    tools.mouseUp(canvas, {1, 1});
    EXPECT_EQ(image, grey);

    drag(tools, canvas, {{2, 2}, {15, 8}, {22, 10}});
    tools.chooseTool(canvas, ToolKind::Line, false);
    drag(tools, canvas, {{0, 5}, {24, 5}});
    // The rectangle's right and bottom edges are exclusive: dragged to {22, 10}, its last corner
    // pixel is (21, 9). The white line on row 5 then crosses its left side at (2, 5).
    EXPECT_EQ(image.pixel(2, 2), kBlack);
    EXPECT_EQ(image.pixel(21, 9), kBlack);
    EXPECT_EQ(image.pixel(2, 5), kWhite);
    // The three table colours together must account for the 288 pixels, so no inverted colour is
    // left.
    EXPECT_EQ(countOf(image, kBlack) + countOf(image, kWhite) + countOf(image, 0x808080),
              24u * 12u);
    const Image back = readBmp(writeBmp(image));
    for (std::int32_t y = 0; y < 12; ++y)
        for (std::int32_t x = 0; x < 24; ++x)
            EXPECT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

// Walks the text tool through its states: armed, pressed, waiting for the text, and back to normal
// drawing once the text is placed. In between, the mouse calls must not start a drag or draw.
TEST(DrawingToolsTest, TextToolStates) {
    // Stands in for real font rendering with a fixed 2 by 2 block of set pixels, so the result
    // does not depend on installed fonts.
    struct Glyphs : GlyphSource {
        GlyphRun render(const Font&, const std::string&, std::int32_t,
                        std::int32_t) const override {
            return {0, 2, 2, {1, 1, 1, 1}};
        }
    } glyphs;
    Image image(10, 10);
    Canvas canvas(image);
    DrawingTools tools;
    EXPECT_TRUE(tools.armText());
    // Arming again while already armed is refused; it succeeds once more after the text has been
    // placed.
    EXPECT_FALSE(tools.armText());
    EXPECT_EQ(tools.mouseDown(canvas, {3, 3}), TextStep::Pressed);
    EXPECT_EQ(tools.lastClick(), (Point{3, 3}));
    EXPECT_FALSE(tools.mouseDrawing());
    EXPECT_FALSE(tools.mouseMove(canvas, {6, 6}));
    EXPECT_EQ(tools.mouseUp(canvas, {6, 6}), TextStep::PlaceText);
    EXPECT_TRUE(tools.textPlacing());
    Font font;
    font.color = 0x0000FF;
    tools.placeText(canvas, {6, 6}, font, "x", glyphs);
    EXPECT_FALSE(tools.textPlacing());
    // The block starts at (6, 6), so (7, 7) is its far corner. Four pixels take the font colour,
    // which leaves 96 of 100 white.
    EXPECT_EQ(image.pixel(7, 7), 0x0000FFu);
    EXPECT_EQ(canvas.font(), font);
    EXPECT_EQ(countOf(image, kWhite), 96u);
    EXPECT_TRUE(tools.mouseMove(canvas, {1, 1}));
    EXPECT_TRUE(tools.armText());
}

// A brush button and a later fill can give different brushes. The table holds both results for
// each button, with white ink set beforehand.
TEST(DrawingToolsTest, BrushButtonsAndTheFillBrush) {
    struct Case {
        BrushStyle button;
        BrushStyle style;
        Color color;
        BrushStyle fillStyle; // with white ink, right after the click
        Color fillColor;
    };
    const Case cases[] = {
        {BrushStyle::Solid, BrushStyle::Solid, kBlack, BrushStyle::Solid, kWhite},
        {BrushStyle::Clear, BrushStyle::Solid, kWhite, BrushStyle::Solid, kWhite},
        {BrushStyle::Horizontal, BrushStyle::Horizontal, kBlack, BrushStyle::Horizontal, kBlack},
        {BrushStyle::DiagCross, BrushStyle::DiagCross, kBlack, BrushStyle::DiagCross, kBlack},
    };
    for (const Case& k : cases) {
        Image image(4, 4);
        Canvas canvas(image);
        DrawingTools tools;
        tools.setInk(canvas, false);
        tools.setBrushButton(canvas, k.button);
        // The button click also sets the pen to black, although white ink was chosen just before.
        EXPECT_EQ(canvas.penColor(), kBlack);
        EXPECT_EQ(canvas.brushStyle(), k.style);
        EXPECT_EQ(canvas.brushColor(), k.color);
        DrawingTools::applyBrushButtons(canvas, k.button, false);
        EXPECT_EQ(canvas.brushStyle(), k.fillStyle);
        EXPECT_EQ(canvas.brushColor(), k.fillColor);
    }
    // After a change of tool a hatch fill paints white lines.
    Image image(16, 16, kBlack);
    Canvas canvas(image);
    DrawingTools tools;
    tools.setBrushButton(canvas, BrushStyle::Vertical);
    tools.chooseTool(canvas, ToolKind::Line, false);
    // This click draws nothing and only sets the point where the fill starts.
    tools.mouseDown(canvas, {3, 3});
    tools.mouseUp(canvas, {3, 3});
    tools.floodFillAtLastClick(canvas, BrushStyle::Vertical, false);
    // The fill reaches the whole black picture, and 32 white pixels equal two full columns of 16.
    EXPECT_EQ(countOf(image, kWhite), 32u);
}

// The pen colour belongs to whichever call wrote it last. The brush button makes it black, but the
// tools still remember the white ink, and setPenStyle writes that back without touching the brush
// style.
TEST(DrawingToolsTest, InkAndPenStyleWriteThePenColour) {
    Image image(4, 4);
    Canvas canvas(image);
    DrawingTools tools;
    tools.setInk(canvas, false);
    tools.setBrushButton(canvas, BrushStyle::Cross);
    EXPECT_EQ(canvas.penColor(), kBlack);
    tools.setPenStyle(canvas, PenStyle::Dash);
    EXPECT_EQ(canvas.penColor(), kWhite);
    EXPECT_EQ(canvas.penStyle(), PenStyle::Dash);
    EXPECT_EQ(canvas.brushStyle(), BrushStyle::Cross);
    tools.setInk(canvas, true);
    EXPECT_EQ(tools.inkColor(), kBlack);
    EXPECT_EQ(canvas.penColor(), kBlack);
}

} // namespace
} // namespace dm
