#pragma once

#include "editor/Canvas.h"
#include "editor/Geometry.h"
#include "picture/Image.h"

namespace dm {

// A pasted image floating over the picture in a box until it is stamped. The
// box's top-left corner lies over picture pixel (left, top), anywhere, also
// partly or wholly off the picture; its size is the image's. Mouse positions
// handed in are relative to the box's top-left corner.
class FloatingPaste {
public:
    // A new image floats at (0, 0); one that floated already is dropped unstamped.
    void place(Image image);

    bool active() const { return active_; }
    bool dragging() const { return dragging_; }
    const Image& image() const { return image_; }
    Rect box() const { return {left_, top_, left_ + image_.width(), top_ + image_.height()}; }

    // Only the left button picks the box up; any other press lets it go.
    void press(bool leftButton, Point at);
    // Moves the box so that the point it was picked up at stays under the
    // pointer. Returns whether it moved.
    bool move(Point at);
    // Returns whether a drag ended.
    bool release();

    // Copies the image into the picture at the box, without transparency;
    // what lies off the picture is dropped. Nothing floats afterwards.
    void stamp(Canvas& picture);

private:
    Image image_;
    bool active_ = false;
    bool dragging_ = false;
    Point grip_;
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
};

} // namespace dm
