#pragma once

#include "editor/Canvas.h"

#include <QIcon>

// The small pictures on the speed buttons, drawn in code.
namespace glyphs {

enum class Tool { Select, Line, Rectangle, Freehand, Ellipse, RoundRect, Fill };

QIcon tool(Tool kind);
QIcon pen(dm::PenStyle style);
QIcon brush(dm::BrushStyle style);

// The program's icon: an LCD module showing a few set dots (as data/dotmason.svg).
QIcon program();

} // namespace glyphs
