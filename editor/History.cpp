/*
 * Keeps undo and redo as a list of swappable differences between a picture and a private copy of
 * it. Recording compares the painted picture with the copy, stores the old pixels of the tiles
 * that differ and brings the copy up to date. Undo and redo both go through one swap that
 * exchanges a step's pixels with the picture and refreshes the copy again. So reset must come
 * first, and each change must be recorded before the next undo or redo, because the copy has to
 * match the picture then.
 */
#include "editor/History.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dm {

namespace {

const std::string kNoName;

Rect wholeOf(const Image& picture) {
    return {0, 0, picture.width(), picture.height()};
}

std::size_t rowBytes(std::int32_t width) {
    return static_cast<std::size_t>(width) * sizeof(Color);
}

bool tileDiffers(const Image& a, const Image& b, const Rect& tile) {
    for (std::int32_t y = tile.top; y < tile.bottom; ++y)
        if (std::memcmp(a.row(y) + tile.left, b.row(y) + tile.left, rowBytes(tile.width())) != 0)
            return true;
    return false;
}

} // namespace

std::size_t History::Step::bytes() const {
    std::size_t total = 0;
    for (const Tile& tile : tiles)
        total += tile.pixels.size() * sizeof(Color);
    if (resized)
        total += static_cast<std::size_t>(other.width()) *
                 static_cast<std::size_t>(other.height()) * sizeof(Color);
    return total;
}

void History::reset(const Image& picture) {
    copy_ = picture;
    steps_.clear();
    applied_ = 0;
    bytes_ = 0;
    // State numbers are never reused, so a saved state whose step was dropped cannot be mistaken
    // for a later one.
    baseState_ = nextState_++;
    savedState_ = baseState_;
}

bool History::record(const Image& picture, std::string name, Attachment before) {
    return record(picture, wholeOf(picture), std::move(name), before);
}

bool History::record(const Image& picture, Rect area, std::string name, Attachment before) {
    Step step;
    step.name = std::move(name);
    step.attachment = before;
    if (picture.width() != copy_.width() || picture.height() != copy_.height()) {
        step.resized = true;
        // The old picture moves into the step whole, since tiles of two different sizes could not
        // be swapped.
        step.other = std::move(copy_);
        copy_ = picture;
    } else {
        area = area.intersected(wholeOf(picture));
        if (area.empty())
            return false;
        // Rounds down to the tile grid: a left edge of 70 gives 70 / 64 * 64 = 64. Clipping has
        // already made the edges non-negative, so the division cannot round the wrong way.
        const std::int32_t firstX = area.left / kTileSide * kTileSide;
        const std::int32_t firstY = area.top / kTileSide * kTileSide;
        for (std::int32_t top = firstY; top < area.bottom; top += kTileSide) {
            for (std::int32_t left = firstX; left < area.right; left += kTileSide) {
                // Tiles at the right and bottom edges are cut to the picture; at a width of 100
                // the second tile is 36 wide.
                const Rect box = Rect{left, top, left + kTileSide, top + kTileSide}.intersected(
                    wholeOf(picture));
                if (!tileDiffers(picture, copy_, box))
                    continue;
                Tile tile{box.left, box.top, box.width(), box.height(), {}};
                tile.pixels.resize(static_cast<std::size_t>(box.width()) *
                                   static_cast<std::size_t>(box.height()));
                Color* out = tile.pixels.data();
                for (std::int32_t y = box.top; y < box.bottom; ++y, out += box.width()) {
                    // The old pixels must be saved before the next copy overwrites them.
                    std::memcpy(out, copy_.row(y) + box.left, rowBytes(box.width()));
                    std::memcpy(copy_.row(y) + box.left, picture.row(y) + box.left,
                                rowBytes(box.width()));
                }
                step.tiles.push_back(std::move(tile));
            }
        }
        if (step.tiles.empty())
            return false;
    }
    push(std::move(step));
    return true;
}

void History::push(Step step) {
    // A new step forks the history, so undone steps go first, and their bytes with them.
    while (steps_.size() > applied_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
    step.state = nextState_++;
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    applied_ = steps_.size();
    enforceBounds();
}

void History::enforceBounds() {
    // Called only after a push, when every step is applied, so lowering the applied count with
    // each dropped step keeps it right. The newest step always stays.
    while (steps_.size() > 1 && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= steps_.front().bytes();
        // Undoing everything now ends at the state the dropped step arrived at.
        baseState_ = steps_.front().state;
        steps_.pop_front();
        --applied_;
    }
}

const std::string& History::undoName() const {
    return canUndo() ? steps_[applied_ - 1].name : kNoName;
}

const std::string& History::redoName() const {
    return canRedo() ? steps_[applied_].name : kNoName;
}

Rect History::undo(Image& picture) {
    Attachment unused{};
    return undo(picture, unused);
}

Rect History::redo(Image& picture) {
    Attachment unused{};
    return redo(picture, unused);
}

Rect History::undo(Image& picture, Attachment& attachment) {
    if (!canUndo())
        return {};
    --applied_;
    return swapStep(steps_[applied_], picture, attachment);
}

Rect History::redo(Image& picture, Attachment& attachment) {
    if (!canRedo())
        return {};
    ++applied_;
    return swapStep(steps_[applied_ - 1], picture, attachment);
}

// Puts the step's side into the picture and keeps the picture's side in the
// step, so the same call takes it back again.
Rect History::swapStep(Step& step, Image& picture, Attachment& attachment) {
    std::swap(step.attachment, attachment);
    if (step.resized) {
        // The two pictures differ in size, so the byte total is taken out before the swap and
        // added again after it. Tile swaps keep their size.
        bytes_ -= step.bytes();
        std::swap(picture, step.other);
        bytes_ += step.bytes();
        copy_ = picture;
        return wholeOf(picture);
    }
    Rect changed;
    for (Tile& tile : step.tiles) {
        Color* kept = tile.pixels.data();
        for (std::int32_t y = tile.top; y < tile.top + tile.height; ++y, kept += tile.width) {
            Color* row = picture.row(y) + tile.left;
            std::swap_ranges(row, row + tile.width, kept);
            std::memcpy(copy_.row(y) + tile.left, row, rowBytes(tile.width));
        }
        changed =
            changed.united({tile.left, tile.top, tile.left + tile.width, tile.top + tile.height});
    }
    return changed;
}

} // namespace dm
