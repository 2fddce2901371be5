/*
 * Turns a selection drag's two corners into the area inside its frame, then copies or whitens that
 * area.
 */
#include "editor/Selection.h"

namespace dm {

bool selectionCopyable(ToolKind tool, Point origin, Point point) {
    return tool == ToolKind::Select && origin.x != point.x && origin.y != point.y;
}

Rect selectionInside(Point origin, Point point) {
    const Rect box = boxOf(origin, point);
    // Columns 10 to 13 span pixels 10..12, leaving only pixel 11 inside.
    return {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
}

Image copySelection(const Image& picture, Point origin, Point point) {
    const Rect box = boxOf(origin, point);
    Image bitmap(box.width(), box.height(), kWhite);
    const Rect inside = selectionInside(origin, point);
    if (!inside.empty()) {
        Canvas target(bitmap);
        // The target is two pixels wider and higher than the source, so the inside is stretched.
        target.copyRect({0, 0, box.width(), box.height()}, picture, inside);
    }
    return bitmap;
}

void cutSelection(Canvas& canvas, Point origin, Point point) {
    const Rect inside = selectionInside(origin, point);
    if (inside.empty())
        return;
    const Color kept = canvas.brushColor();
    canvas.setBrushColor(kWhite);
    canvas.fillRect(inside);
    canvas.setBrushColor(kept);
}

} // namespace dm
