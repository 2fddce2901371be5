#pragma once

#include "editor/Canvas.h"
#include "editor/DrawingTools.h"
#include "editor/Geometry.h"
#include "picture/Image.h"

namespace dm {

// The selection is the box that the select tool's drag from origin to point
// spans. Its frame is drawn on the picture itself, on the box's outermost
// columns and rows, so what is copied is the inside of the frame.

// Cut and Copy have something to act on: the select tool is current and the
// box has width and height.
bool selectionCopyable(ToolKind tool, Point origin, Point point);

// The inside of the frame; empty when the box is under three pixels wide or high.
Rect selectionInside(Point origin, Point point);

// A bitmap of the box's size holding the inside of the frame stretched over
// all of it. An empty inside gives a white bitmap.
Image copySelection(const Image& picture, Point origin, Point point);

// Paints the inside of the frame with the brush turned white; the brush gets
// its colour back afterwards (a clear brush is then solid white, a hatch
// brush has only whitened its lines).
void cutSelection(Canvas& canvas, Point origin, Point point);

} // namespace dm
