#pragma once

#include "editor/Canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace dm {

// The tool kinds in the order of their buttons' tags.
enum class ToolKind : std::uint8_t { Line, Rectangle, Ellipse, RoundRect, Select, Freehand };

// What the window does after a mouse event on the picture.
enum class TextStep {
    None,      // nothing for the text tool
    Pressed,   // the armed text tool was pressed: show the I-beam
    PlaceText, // the armed text tool was released: ask for the text, then placeText()
};

// The drawing tools over the picture's canvas: the current tool, the drag,
// the select tool's frame and the text tool, and the control actions that
// write the pen and brush. Every figure and rubber band is drawn straight
// into the picture; the rubber band in NotXor mode, so drawing it again
// removes it.
class DrawingTools {
public:
    ToolKind toolKind() const { return toolKind_; }
    bool mouseDrawing() const { return mouseDrawing_; }
    Point dragOrigin() const { return dragOrigin_; }
    Point dragPoint() const { return dragPoint_; }
    Point freehandLast() const { return freehandLast_; }
    Point lastClick() const { return lastClick_; }
    bool selectionVisible() const { return selectionVisible_; }
    Color inkColor() const { return inkColor_; }
    bool textPlacing() const { return textPlacing_; }

    // Draws the current tool's figure from one point to another in the mode
    // given, which stays set. Freehand draws nothing.
    void paintShape(Canvas& canvas, Point from, Point to, PenMode mode) const;
    // Pen and brush for the current tool and ink: a clear brush, a dotted
    // black pen for the select tool, a solid pen in the ink colour otherwise.
    void applyToolStyle(Canvas& canvas, bool inkChecked);
    // Removes a shown selection frame by drawing it once more, with the pen
    // and brush it was drawn with; the canvas keeps its own pen and brush.
    void eraseSelectionFrame(Canvas& canvas);
    // Runs `use` on the picture without a shown selection frame: the frame is
    // drawn away before and drawn again after, so its inverted pixels are
    // never taken for part of the picture.
    void withoutSelectionFrame(Canvas& canvas, const std::function<void()>& use) const;

    // A tool button other than the select tool was clicked.
    void chooseTool(Canvas& canvas, ToolKind kind, bool inkChecked);
    // The select tool was clicked; the window then sets the pen width to 1.
    // A frame already shown stays until the next press on the picture.
    void chooseSelect(Canvas& canvas, bool inkChecked);

    void setInk(Canvas& canvas, bool black);
    void setPenStyle(Canvas& canvas, PenStyle style) const;
    // Each brush-style button is named by the brush style it chooses.
    void setBrushButton(Canvas& canvas, BrushStyle button) const;
    // The brush a flood fill paints with, from the brush-style button that is down.
    static void applyBrushButtons(Canvas& canvas, BrushStyle down, bool inkChecked);
    // Fills the region round the last press up to pixels of the ink colour.
    void floodFillAtLastClick(Canvas& canvas, BrushStyle down, bool inkChecked) const;

    // The picture was replaced: a selection frame and a drag's rubber band
    // went with the old one, so there is nothing left to erase and no drag to
    // go on with. The tool and the drag's corners stay.
    void pictureReplaced() { selectionVisible_ = mouseDrawing_ = false; }

    // Arms the text tool; false when it already was.
    bool armText();
    // Disarms it; false when it was not armed.
    bool disarmText() { return std::exchange(textPlacing_, false); }

    // The mouse on the picture, positions in picture pixels. commitPaste runs
    // between the selection handling and the start of the drag. A press
    // during a drag only records where it was; the first release ends the drag.
    TextStep mouseDown(Canvas& canvas, Point p, const std::function<void()>& commitPaste = {});
    // False while the text tool is armed: then nothing happens at all, and
    // the position read-out stays as it is.
    bool mouseMove(Canvas& canvas, Point p);
    TextStep mouseUp(Canvas& canvas, Point p);
    // Ends the text tool: the text (empty after Cancel draws nothing) goes
    // at the release point in the font given.
    void placeText(Canvas& canvas, Point p, const Font& font, const std::string& utf8Text,
                   const GlyphSource& glyphs);

private:
    // The pen and brush a rubber band was drawn with: a pen, brush or ink
    // chosen while it shows must not change how it is drawn away.
    struct BandStyle {
        Color penColor = kBlack;
        PenStyle penStyle = PenStyle::Solid;
        std::int32_t penWidth = 1;
        Color brushColor = kWhite;
        BrushStyle brushStyle = BrushStyle::Solid;
    };
    static BandStyle styleOf(const Canvas& canvas);
    static void applyStyle(Canvas& canvas, const BandStyle& style);
    // Draws the rubber band at dragOrigin..dragPoint once more with its own style.
    void redrawBand(Canvas& canvas) const;

    ToolKind toolKind_ = ToolKind::Line;
    bool mouseDrawing_ = false;
    Point dragOrigin_;
    Point dragPoint_;
    Point freehandLast_;
    Point lastClick_;
    bool selectionVisible_ = false;
    Color inkColor_ = kBlack;
    bool textPlacing_ = false;
    bool committingPaste_ = false;
    BandStyle band_;
};

} // namespace dm
