/*
 * Checks that History can step a picture back and forth without losing a pixel. The calling order
 * is fixed: reset takes the starting picture, the caller then changes the picture itself and calls
 * record, and undo and redo write the neighbouring state into the picture passed to them. A step
 * stores just the 64 by 64 tiles that changed, and the oldest steps are dropped when a bound on
 * steps or bytes is passed. Names, attachments and the saved mark travel with the steps.
 */
#include "editor/History.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dm {
namespace {

// Right and bottom are exclusive, so {0, 0, 1, 1} is a single pixel.
void paint(Image& image, Rect r, Color c) {
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
            image.setPixel(x, y, c);
}

// A picture that is not uniform, so a tile put back in the wrong place shows.
Image numbered(std::int32_t width, std::int32_t height) {
    Image image(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.setPixel(x, y,
                           rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                               static_cast<std::uint8_t>(x ^ y)));
    return image;
}

TEST(HistoryTest, UndoAndRedoGiveBackEveryStateExactly) {
    // The flag picks the form of record: with it the whole picture is compared, without it the
    // caller names the area that may have changed.
    struct Change {
        std::string name;
        std::function<void(Image&)> apply;
        bool wholePicture;
    };
    // Steps across tile borders, at the picture's edges, one pixel, and one
    // that changes the size.
    const std::vector<Change> changes = {
        {"Rectangle",
         [](Image& p) {
             // Covers 60 to 69 on both axes and so crosses the tile border at 64, touching four
             // tiles.
             paint(p, {60, 60, 70, 70}, kBlack);
         },
         false},
        {"Line",
         [](Image& p) {
             // Row 129 is the last row of the picture, in a tile row only two pixels high (130 =
             // 64 + 64 + 2).
             paint(p, {0, 129, 150, 130}, 0x123456);
         },
         false},
        {"Freehand", [](Image& p) { p.setPixel(149, 99, kBlack); }, false},
        {"Fill",
         [](Image& p) {
             paint(p, {0, 0, 150, 100}, kWhite);
         },
         true},
        {"Prepare",
         [](Image& p) {
             // Here the size changes too, so undo has to bring back the old width and height along
             // with the pixels.
             Image smaller = numbered(33, 17);
             p = smaller;
         },
         true},
        {"Text",
         [](Image& p) {
             paint(p, {1, 1, 5, 5}, kBlack);
         },
         false},
    };
    // Neither side is a multiple of 64, so the right and bottom tiles are cut short.
    Image picture = numbered(150, 130);
    History history;
    history.reset(picture);
    // Entry i is the picture before change i, so there is one more state than there are changes.
    std::vector<Image> states{picture};
    for (const Change& change : changes) {
        change.apply(picture);
        // By the time of the "Text" step the picture is just 33 by 17, so the named area reaches
        // beyond it and has to be accepted.
        const bool recorded = change.wholePicture
                                  ? history.record(picture, change.name)
                                  : history.record(picture, {0, 0, 150, 130}, change.name);
        ASSERT_TRUE(recorded) << change.name;
        states.push_back(picture);
    }
    for (std::size_t i = changes.size(); i > 0; --i) {
        EXPECT_EQ(history.undoName(), changes[i - 1].name);
        history.undo(picture);
        // Stops at the first mismatch, since each further undo builds on the picture this one
        // left.
        ASSERT_EQ(picture, states[i - 1]) << "after undoing " << changes[i - 1].name;
    }
    EXPECT_FALSE(history.canUndo());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(history.redoName(), changes[i].name);
        history.redo(picture);
        ASSERT_EQ(picture, states[i + 1]) << "after redoing " << changes[i].name;
    }
    EXPECT_FALSE(history.canRedo());
}

// An attachment is a small value that belongs to a state of the picture. record gets the one from
// before the step, and undo and redo exchange the caller's current one for that of the state they
// arrive at.
TEST(HistoryTest, UndoAndRedoGiveBackTheAttachmentOfEachState) {
    Image picture(10, 10);
    History history;
    history.reset(picture);
    History::Attachment attachment{10, 10, 6, 6};
    const History::Attachment before = attachment;
    picture = Image(20, 5);
    attachment = {20, 5, 20, 5};
    // The picture and its attachment have both changed by now, so the old attachment has to be
    // handed over from the saved copy.
    history.record(picture, "Prepare", before);
    paint(picture, {0, 0, 1, 1}, kBlack);
    history.record(picture, "Line", attachment);
    history.undo(picture, attachment);
    // The "Line" step did not change the attachment, so undoing it gives the same value back.
    EXPECT_EQ(attachment, (History::Attachment{20, 5, 20, 5}));
    history.undo(picture, attachment);
    EXPECT_EQ(attachment, before);
    EXPECT_EQ(picture.width(), 10);
    history.redo(picture, attachment);
    // The first record was given just the value from before; the value from after it must still
    // come back on redo.
    EXPECT_EQ(attachment, (History::Attachment{20, 5, 20, 5}));
}

TEST(HistoryTest, KeepsOnlyChangedTilesAndNothingForNoChange) {
    Image picture(4096, 4096);
    History history;
    history.reset(picture);
    // record compares pixels, so a call with nothing changed adds no step and returns false.
    EXPECT_FALSE(history.record(picture, "Fill"));
    paint(picture, {100, 100, 200, 200}, kBlack);
    ASSERT_TRUE(history.record(picture, {100, 100, 200, 200}, "Rectangle"));
    // 100..199 spans tiles 1..3 on each axis.
    EXPECT_EQ(history.bytes(), std::size_t{9} * 64 * 64 * sizeof(Color));
}

// Recording after an undo cuts off the undone step. The black square of the dropped "Line" must
// not return, so one undo leads straight to the empty start.
TEST(HistoryTest, ANewStepAfterUndoDropsTheRedoSteps) {
    Image picture(10, 10);
    History history;
    history.reset(picture);
    paint(picture, {0, 0, 2, 2}, kBlack);
    history.record(picture, "Line");
    history.undo(picture);
    paint(picture, {5, 5, 6, 6}, kBlack);
    history.record(picture, "Ellipse");
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoName(), "Ellipse");
    history.undo(picture);
    EXPECT_EQ(picture, Image(10, 10));
    EXPECT_FALSE(history.canUndo());
}

// The old and new steps touch overlapping tiles, so content kept from the dropped steps would show
// up in the comparisons of the later undos and redos.
TEST(HistoryTest, ANewStepAfterSeveralUndosDropsEveryRedoStep) {
    // Undo, undo, record, undo to the start, redo all.
    Image picture = numbered(70, 70);
    History history;
    history.reset(picture);
    std::vector<Image> states{picture};
    // A 70 by 70 picture has four tiles. The places lie in the first tile, in the last one, and in
    // a strip across two.
    const Rect places[] = {{0, 0, 3, 3}, {65, 65, 70, 70}, {30, 0, 40, 70}};
    for (const Rect& place : places) {
        paint(picture, place, kBlack);
        ASSERT_TRUE(history.record(picture, "Rectangle"));
        states.push_back(picture);
    }
    history.undo(picture);
    history.undo(picture);
    ASSERT_EQ(picture, states[1]);
    paint(picture, {10, 60, 70, 62}, 0x00FF00);
    ASSERT_TRUE(history.record(picture, "Line"));
    const Image last = picture;
    EXPECT_FALSE(history.canRedo());
    // One old step survived the two undos, and the new one makes two.
    EXPECT_EQ(history.stepCount(), 2u);

    history.undo(picture);
    EXPECT_EQ(picture, states[1]);
    history.undo(picture);
    EXPECT_EQ(picture, states[0]);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoName(), "Rectangle");
    history.redo(picture);
    EXPECT_EQ(history.redoName(), "Line");
    history.redo(picture);
    EXPECT_EQ(picture, last);
    EXPECT_FALSE(history.canRedo());
}

TEST(HistoryTest, TheStepBoundDropsTheOldestSteps) {
    Image picture(64, 64);
    History history;
    history.reset(picture);
    for (std::size_t i = 0; i < History::kMaxSteps + 3; ++i) {
        // Each step paints a pixel not painted before; a repeated pixel would change nothing and
        // record no step.
        picture.setPixel(static_cast<std::int32_t>(i % 64), static_cast<std::int32_t>(i / 64),
                         kBlack);
        history.record(picture, "Freehand " + std::to_string(i));
    }
    EXPECT_EQ(history.stepCount(), History::kMaxSteps);
    std::size_t undone = 0;
    while (history.canUndo()) {
        history.undo(picture);
        ++undone;
    }
    EXPECT_EQ(undone, History::kMaxSteps);
    // The three oldest pixels stay: their steps were dropped.
    EXPECT_EQ(picture.pixel(2, 0), kBlack);
    // Steps 0, 1 and 2 were dropped, so the oldest one that can still be undone is step 3, which
    // painted (3, 0).
    EXPECT_EQ(picture.pixel(3, 0), kWhite);
}

// The bound is three tiles. Four steps of one tile each push out the first, and a later step
// larger than the whole bound is still kept, at the price of the others.
TEST(HistoryTest, TheByteBoundDropsTheOldestButKeepsALargeStepAlone) {
    const std::size_t tileBytes = 64 * 64 * sizeof(Color);
    Image picture(256, 64); // four tiles side by side
    History history(History::kMaxSteps, 3 * tileBytes);
    history.reset(picture);
    for (std::int32_t i = 0; i < 4; ++i) {
        picture.setPixel(i * 64, 0, kBlack);
        history.record(picture, "Freehand");
    }
    EXPECT_EQ(history.stepCount(), 3u);
    EXPECT_EQ(history.bytes(), 3 * tileBytes);
    // This row crosses four tiles, one more than the bound allows, so the step stays alone.
    paint(picture, {0, 10, 256, 11}, kBlack);
    history.record(picture, "Line");
    EXPECT_EQ(history.stepCount(), 1u);
    history.undo(picture);
    EXPECT_EQ(picture.pixel(100, 10), kWhite);
    // The step that painted this pixel was dropped, so its ink can no longer be undone.
    EXPECT_EQ(picture.pixel(64, 0), kBlack);
    EXPECT_FALSE(history.canUndo());
}

// The saved mark belongs to a place in the history and not to the look of the picture. Undo and
// redo may leave that place and reach it again.
TEST(HistoryTest, TheSavedStateIsKnownAgainAfterUndoAndRedo) {
    Image picture(8, 8);
    History history;
    history.reset(picture);
    EXPECT_TRUE(history.atSavedState());
    paint(picture, {0, 0, 1, 1}, kBlack);
    history.record(picture, "Line");
    EXPECT_FALSE(history.atSavedState());
    history.markSaved();
    paint(picture, {2, 2, 3, 3}, kBlack);
    history.record(picture, "Line");
    history.undo(picture);
    EXPECT_TRUE(history.atSavedState());
    history.undo(picture);
    EXPECT_FALSE(history.atSavedState());
    history.redo(picture);
    EXPECT_TRUE(history.atSavedState());
    // A new branch never arrives at the saved state by chance.
    history.undo(picture);
    // Paints the same pixel as the saved step did. The picture looks as it did when saved, but the
    // saved step was dropped with the redo steps, so the state counts as unsaved.
    paint(picture, {0, 0, 1, 1}, kBlack);
    history.record(picture, "Line");
    EXPECT_EQ(picture.pixel(0, 0), kBlack);
    EXPECT_FALSE(history.atSavedState());
    // Reset starts a new history whose start is the saved state.
    history.reset(picture);
    EXPECT_TRUE(history.atSavedState());
    EXPECT_FALSE(history.canUndo());
}

} // namespace
} // namespace dm
