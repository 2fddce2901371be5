/*
 * Carries an image over the picture by press, move and release, until stamping copies it in.
 */
#include "editor/Paste.h"

#include <utility>

namespace dm {

void FloatingPaste::place(Image image) {
    image_ = std::move(image);
    active_ = true;
    left_ = 0;
    top_ = 0;
}

void FloatingPaste::press(bool leftButton, Point at) {
    dragging_ = leftButton;
    if (leftButton)
        grip_ = at;
}

bool FloatingPaste::move(Point at) {
    if (!dragging_ || at == grip_)
        return false;
    // The grip stays unchanged because positions are relative to the box: gripped at 5, a pointer
    // at 8 moves it by 3.
    left_ += at.x - grip_.x;
    top_ += at.y - grip_.y;
    return true;
}

bool FloatingPaste::release() {
    return std::exchange(dragging_, false);
}

void FloatingPaste::stamp(Canvas& picture) {
    if (!active_)
        return;
    picture.copyRect(box(), image_, {0, 0, image_.width(), image_.height()});
    active_ = false;
    dragging_ = false;
}

} // namespace dm
