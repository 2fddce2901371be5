#pragma once

#include "editor/Geometry.h"
#include "picture/Image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace dm {

// The undo and redo history of one picture.
//
// It keeps a copy of the picture as the last step left it. A step is recorded
// after it was painted: the part of the picture it may have touched is
// compared with that copy in square tiles, and only the tiles that differ are
// kept. Undo and redo swap those tiles with the picture, so a step holds the
// pixels of one side only, whichever side the picture is not on. A step that
// changed the picture's size keeps the whole other picture.
class History {
public:
    // The side of a tile in pixels: small enough that a short stroke keeps
    // little, large enough that a whole-picture step has few tiles to visit.
    static constexpr std::int32_t kTileSide = 64;
    // The history keeps at most this many steps and this many bytes of
    // pixels; the oldest steps go first. A single step larger than the byte
    // bound is kept, alone.
    static constexpr std::size_t kMaxSteps = 500;
    static constexpr std::size_t kMaxBytes = std::size_t{256} * 1024 * 1024;

    // A few numbers the owner keeps with each state, such as the size of the
    // area that shows the picture; Undo and Redo give them back with the
    // pixels.
    using Attachment = std::array<std::int32_t, 4>;

    History() = default;
    // A history with other bounds, for a picture program of other means.
    History(std::size_t maxSteps, std::size_t maxBytes)
        : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

    // Starts an empty history at `picture`, which counts as the saved state.
    void reset(const Image& picture);

    // Records the change from the state the last step left to `picture` as
    // one step called `name`, looking only inside `area` (clipped to the
    // picture) when the size stayed. A change that left every pixel as it was
    // records nothing. Drops the steps that could be redone. Returns whether a
    // step was recorded.
    // `before` is the attachment of the state before the step.
    bool record(const Image& picture, Rect area, std::string name, Attachment before = {});
    // The same, looking at the whole picture.
    bool record(const Image& picture, std::string name, Attachment before = {});

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }
    // The name of the step Undo or Redo would take back or do again; empty
    // when there is none.
    const std::string& undoName() const;
    const std::string& redoName() const;

    // Takes the last step back, or does the next one again, in `picture`.
    // Returns the area that changed (the whole picture when the size changed);
    // empty when there was nothing to do.
    // `attachment` is that of the current state, and becomes that of the
    // state arrived at.
    Rect undo(Image& picture, Attachment& attachment);
    Rect redo(Image& picture, Attachment& attachment);
    Rect undo(Image& picture);
    Rect redo(Image& picture);

    // The current state counts as the saved one from now on.
    void markSaved() { savedState_ = currentState(); }
    // Whether the picture is in the state that was last marked saved.
    bool atSavedState() const { return savedState_ == currentState(); }

    std::size_t stepCount() const { return steps_.size(); }
    // The bytes of pixels the steps keep (not counting the copy of the
    // picture).
    std::size_t bytes() const { return bytes_; }

private:
    struct Tile {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::vector<Color> pixels;
    };
    struct Step {
        std::string name;
        std::uint64_t state = 0; // the state this step arrives at
        std::vector<Tile> tiles;
        Image other; // set when the step changed the size
        bool resized = false;
        Attachment attachment{}; // that of the side the picture is not on
        std::size_t bytes() const;
    };

    std::uint64_t currentState() const {
        return applied_ == 0 ? baseState_ : steps_[applied_ - 1].state;
    }
    Rect swapStep(Step& step, Image& picture, Attachment& attachment);
    void push(Step step);
    void enforceBounds();

    std::size_t maxSteps_ = kMaxSteps;
    std::size_t maxBytes_ = kMaxBytes;
    Image copy_;
    std::deque<Step> steps_;
    std::size_t applied_ = 0;
    std::size_t bytes_ = 0;
    std::uint64_t nextState_ = 1;
    std::uint64_t baseState_ = 0; // the state before the oldest step kept
    std::uint64_t savedState_ = 0;
};

} // namespace dm
