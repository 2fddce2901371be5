#pragma once

#include <QIcon>

// The small pictures on the speed buttons, drawn in code.
namespace glyphs {

enum class Tool { Select, Line, Rectangle, Freehand, Ellipse, RoundRect, Fill };
enum class Pen { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class Brush { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

QIcon tool(Tool kind);
QIcon pen(Pen style);
QIcon brush(Brush style);

// The program's icon: an LCD module showing a few set dots (as data/dotmason.svg).
QIcon program();

} // namespace glyphs
