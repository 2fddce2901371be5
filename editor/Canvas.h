#pragma once

#include "editor/Geometry.h"
#include "picture/Image.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dm {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// Copy: a painted pixel takes the colour. NotXor: a painted pixel p becomes
// NOT (c XOR p) on 24 bits, so painting the same figure twice restores it.
enum class PenMode { Copy, NotXor };

enum class BrushStyle {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

// What pixel() answers outside the picture; no 24-bit colour has this value.
constexpr Color kNoColor = 0xFFFFFFFF;

struct Font {
    std::string face = "MS Sans Serif";
    std::int32_t height = 11; // character height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Color color = kBlack;
    std::int32_t charset = 1; // the default character set

    bool operator==(const Font&) const = default;
};

// Columns left..left+width-1 of one line of text's character cells as a
// mask: width x height, row by row from the top, nonzero where a character
// pixel is.
struct GlyphRun {
    std::int32_t left = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> ink;
};

// Turns text into glyph masks; the window renders with its toolkit, tests
// with a fixed pattern.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Only the columns from..to-1 of the cells (fewer where the line ends
    // sooner): a long line in a large font would not fit in memory whole.
    virtual GlyphRun render(const Font& font, const std::string& utf8Text, std::int32_t from,
                            std::int32_t to) const = 0;
};

// The drawing surface over one picture: pen, brush, font and current
// position, and the operations the drawing tools use. Everything is clipped
// to the picture. A fresh canvas has the defaults of a new picture: black
// solid one-pixel pen in Copy mode, solid white brush, the default font.
class Canvas {
public:
    explicit Canvas(Image& image);

    Image& image() { return image_; }
    const Image& image() const { return image_; }

    Color penColor() const { return penColor_; }
    void setPenColor(Color c) { penColor_ = c & 0xFFFFFF; }
    PenStyle penStyle() const { return penStyle_; }
    void setPenStyle(PenStyle s) { penStyle_ = s; }
    std::int32_t penWidth() const { return penWidth_; }
    void setPenWidth(std::int32_t w); // below 1 counts as 1
    PenMode penMode() const { return penMode_; }
    void setPenMode(PenMode m) { penMode_ = m; }

    // Brush colour and style are coupled: a clear style makes the colour
    // white, and setting a colour while the style is clear makes it solid.
    Color brushColor() const { return brushColor_; }
    void setBrushColor(Color c);
    BrushStyle brushStyle() const { return brushStyle_; }
    void setBrushStyle(BrushStyle s);

    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; }

    // Pen, brush and font as `other` has them: drawing goes on with them on
    // another picture.
    void takeStyle(const Canvas& other);

    Point penPos() const { return penPos_; }
    void moveTo(std::int32_t x, std::int32_t y) { penPos_ = {x, y}; }
    // A one-pixel line paints every pixel of the line but (x, y); the pen
    // position moves to (x, y).
    void lineTo(std::int32_t x, std::int32_t y);

    // Figures cover the box of columns min(x1,x2)..max(x1,x2)-1 and rows
    // min(y1,y2)..max(y1,y2)-1: outline with the pen (a wider pen is centred
    // on it), inside with the brush. An empty box draws nothing.
    void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Corners are quarters of an ellipse |w| wide and |h| high, at most the
    // box's width and height.
    void roundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t w, std::int32_t h);

    // Paints with the brush the region around (x, y) reached through left,
    // right, upper and lower neighbours whose colour is not exactly border.
    void floodFill(std::int32_t x, std::int32_t y, Color border);

    // One line of text with its first cell's top-left at (x, y), characters in
    // the font colour; the cells are filled with the brush while it is solid.
    void textOut(std::int32_t x, std::int32_t y, const std::string& utf8Text,
                 const GlyphSource& glyphs);

    // Plain copy of src's rectangle from into rectangle to of this picture,
    // repeating pixels when to is larger; the pen mode does not apply.
    void copyRect(const Rect& to, const Image& src, const Rect& from);
    // Paints rectangle r with the brush (nothing with a clear brush).
    void fillRect(const Rect& r);

    Color pixel(std::int32_t x, std::int32_t y) const;

    // Rectangles holding every pixel changed since the last call (and maybe a
    // few more), for repainting; they do not overlap.
    std::vector<Rect> takeChanged();

private:
    enum class Shape { Rectangle, Ellipse, RoundRect };

    void drawFigure(Shape shape, const Rect& box, std::int32_t cornerW, std::int32_t cornerH);
    // Clips a span of row y to the picture and marks it changed; false when nothing is left.
    bool clipSpan(std::int32_t y, std::int32_t& x0, std::int32_t& x1);
    void paintSpan(std::int32_t y, std::int32_t x0, std::int32_t x1, Color c, bool useMode);
    void brushSpan(std::int32_t y, std::int32_t x0, std::int32_t x1, bool useMode);
    void markChanged(const Rect& r);
    void resetRows();
    void addSpan(std::int32_t y, std::int32_t x0, std::int32_t x1);
    void stampPen(std::int32_t x, std::int32_t y, bool roundStamp);
    void paintPatternedOutline(const Rect& box);
    template <typename RegionAt, typename InsideAt>
    void drawWideOutline(bool square, std::int32_t top, std::int32_t bottom,
                         const RegionAt& regionAt, const InsideAt& insideAt);
    void paintStampedRows();
    template <bool Marked>
    void scanFill(std::int32_t x, std::int32_t y, Color border, std::uint8_t* seen);

    Image& image_;
    Color penColor_ = kBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    std::int32_t penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = kWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    Font font_;
    Point penPos_;
    std::vector<std::uint8_t> dirty_;     // one per tile
    std::vector<std::uint8_t> dirtyRows_; // one per row of tiles

    // Scratch of the figure being drawn, kept to spare allocations while a
    // rubber band follows the mouse: a wide line's stamps per picture row,
    // a figure's columns and inside per row, a patterned outline's pixels.
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> rows_;
    std::vector<std::pair<std::int32_t, std::int32_t>> region_;
    std::vector<std::pair<std::int32_t, std::int32_t>> inside_;
    std::vector<Point> ordered_;
    std::vector<std::pair<double, std::size_t>> keys_;
};

} // namespace dm
