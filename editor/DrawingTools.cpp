/*
 * Turns tool choices and mouse events into drawing on a Canvas. A press fixes the drag's origin,
 * moves replace a rubber band painted in NotXor mode, and the release paints the final figure in
 * Copy mode; Freehand paints for good during the moves instead. A finished Select drag leaves its
 * frame in the picture's own pixels, so it has to be taken out before other code reads or changes
 * them. Undoing a band means painting it again exactly, which relies on the tool, both drag points
 * and band_ being unchanged since it was drawn.
 */
#include "editor/DrawingTools.h"

namespace dm {

void DrawingTools::paintShape(Canvas& canvas, Point from, Point to, PenMode mode) const {
    canvas.setPenMode(mode);
    switch (toolKind_) {
    case ToolKind::Line:
        canvas.moveTo(from.x, from.y);
        canvas.lineTo(to.x, to.y);
        break;
    case ToolKind::Rectangle:
    case ToolKind::Select:
        canvas.rectangle(from.x, from.y, to.x, to.y);
        break;
    case ToolKind::Ellipse:
        canvas.ellipse(from.x, from.y, to.x, to.y);
        break;
    case ToolKind::RoundRect: {
        // The halves are taken on 64 bits and truncated toward zero.
        const auto w = static_cast<std::int32_t>((std::int64_t{from.x} - to.x) / 2);
        const auto h = static_cast<std::int32_t>((std::int64_t{from.y} - to.y) / 2);
        // Dragging from x 10 to x 21 gives w = -11 / 2 = -5; roundRect uses |w|, so the opposite
        // drag gives the same corners.
        canvas.roundRect(from.x, from.y, to.x, to.y, w, h);
        break;
    }
    // Strokes are painted in mouseMove, so only the pen mode set above takes effect here.
    case ToolKind::Freehand:
        break;
    }
}

void DrawingTools::applyToolStyle(Canvas& canvas, bool inkChecked) {
    inkColor_ = inkChecked ? kBlack : kWhite;
    canvas.setBrushStyle(BrushStyle::Clear);
    if (toolKind_ == ToolKind::Select) {
        canvas.setPenStyle(PenStyle::Dot);
        // In NotXor mode black inverts what it covers, while white would leave it unchanged and
        // the frame invisible.
        canvas.setPenColor(kBlack);
    } else {
        canvas.setPenStyle(PenStyle::Solid);
        canvas.setPenColor(inkColor_);
    }
}

DrawingTools::BandStyle DrawingTools::styleOf(const Canvas& canvas) {
    return {canvas.penColor(), canvas.penStyle(), canvas.penWidth(), canvas.brushColor(),
            canvas.brushStyle()};
}

void DrawingTools::applyStyle(Canvas& canvas, const BandStyle& style) {
    canvas.setPenColor(style.penColor);
    canvas.setPenStyle(style.penStyle);
    canvas.setPenWidth(style.penWidth);
    canvas.setBrushStyle(style.brushStyle);
    // Setting a colour under a clear style would turn the brush solid.
    if (style.brushStyle != BrushStyle::Clear)
        canvas.setBrushColor(style.brushColor);
}

// Paints or removes the band, as NotXor undoes itself: black over white gives NOT(0 XOR FFFFFF) =
// 0, and again NOT(0 XOR 0) = FFFFFF. The canvas gets its pen and brush back, but its pen mode
// stays NotXor.
void DrawingTools::redrawBand(Canvas& canvas) const {
    const BandStyle now = styleOf(canvas);
    applyStyle(canvas, band_);
    paintShape(canvas, dragOrigin_, dragPoint_, PenMode::NotXor);
    applyStyle(canvas, now);
}

void DrawingTools::eraseSelectionFrame(Canvas& canvas) {
    if (!selectionVisible_)
        return;
    redrawBand(canvas);
    selectionVisible_ = false;
}

void DrawingTools::withoutSelectionFrame(Canvas& canvas, const std::function<void()>& use) const {
    // Decided once, so that both redraws happen or neither does, whatever use() does to the flags.
    const bool shown = selectionVisible_ && !mouseDrawing_ && !committingPaste_;
    if (shown)
        redrawBand(canvas);
    use();
    if (shown)
        redrawBand(canvas);
}

void DrawingTools::chooseTool(Canvas& canvas, ToolKind kind, bool inkChecked) {
    // Must come before the tool changes, because paintShape picks the band's shape by toolKind_.
    if (toolKind_ == ToolKind::Select)
        eraseSelectionFrame(canvas);
    toolKind_ = kind;
    applyToolStyle(canvas, inkChecked);
}

void DrawingTools::chooseSelect(Canvas& canvas, bool inkChecked) {
    toolKind_ = ToolKind::Select;
    applyToolStyle(canvas, inkChecked);
}

void DrawingTools::setInk(Canvas& canvas, bool black) {
    inkColor_ = black ? kBlack : kWhite;
    canvas.setPenColor(inkColor_);
}

void DrawingTools::setPenStyle(Canvas& canvas, PenStyle style) const {
    // Select and setBrushButton leave the pen black, so the chosen ink is put back here.
    canvas.setPenColor(inkColor_);
    canvas.setPenStyle(style);
}

void DrawingTools::setBrushButton(Canvas& canvas, BrushStyle button) const {
    canvas.setPenColor(kBlack);
    canvas.setBrushColor(kBlack);
    if (button == BrushStyle::Clear) {
        canvas.setBrushStyle(BrushStyle::Clear);
        // A colour set under a clear style makes it solid, so this button ends with a solid white
        // brush.
        canvas.setBrushColor(kWhite);
    } else {
        canvas.setBrushStyle(button);
    }
}

void DrawingTools::applyBrushButtons(Canvas& canvas, BrushStyle down, bool inkChecked) {
    const Color c = inkChecked ? kBlack : kWhite;
    if (down == BrushStyle::Clear || down == BrushStyle::Solid) {
        canvas.setBrushStyle(BrushStyle::Solid);
        canvas.setBrushColor(c);
    } else {
        canvas.setBrushStyle(down);
    }
}

void DrawingTools::floodFillAtLastClick(Canvas& canvas, BrushStyle down, bool inkChecked) const {
    applyBrushButtons(canvas, down, inkChecked);
    // The ink is also the border: the fill spreads up to pixels of that colour, and a click on one
    // fills nothing.
    canvas.floodFill(lastClick_.x, lastClick_.y, inkChecked ? kBlack : kWhite);
}

bool DrawingTools::armText() {
    if (textPlacing_)
        return false;
    textPlacing_ = true;
    return true;
}

TextStep DrawingTools::mouseDown(Canvas& canvas, Point p,
                                 const std::function<void()>& commitPaste) {
    lastClick_ = p;
    if (textPlacing_)
        return TextStep::Pressed;
    // Another button pressed during a drag joins it: starting afresh here
    // would leave the rubber band in the picture for good.
    if (mouseDrawing_)
        return TextStep::None;
    if (toolKind_ == ToolKind::Select) {
        // Needs the old drag points and band_, which are overwritten below.
        eraseSelectionFrame(canvas);
        selectionVisible_ = true;
    }
    if (commitPaste) {
        // The new frame counts as shown, but none is in the pixels yet.
        committingPaste_ = true;
        commitPaste();
        committingPaste_ = false;
    }
    mouseDrawing_ = true;
    dragOrigin_ = dragPoint_ = freehandLast_ = p;
    band_ = styleOf(canvas);
    return TextStep::None;
}

bool DrawingTools::mouseMove(Canvas& canvas, Point p) {
    if (textPlacing_)
        return false;
    if (!mouseDrawing_)
        return true;
    if (toolKind_ == ToolKind::Freehand) {
        // A select drag or an erased frame leaves NotXor set, in which a
        // stroke would invert black ink's pixels and paint nothing in white.
        canvas.setPenMode(PenMode::Copy);
        canvas.moveTo(freehandLast_.x, freehandLast_.y);
        canvas.lineTo(p.x, p.y);
        freehandLast_ = p;
    } else {
        // Removes the old band before dragPoint_ and band_ move on; a style changed during the
        // drag shows from the next band.
        redrawBand(canvas);
        dragPoint_ = p;
        band_ = styleOf(canvas);
        paintShape(canvas, dragOrigin_, dragPoint_, PenMode::NotXor);
    }
    return true;
}

TextStep DrawingTools::mouseUp(Canvas& canvas, Point p) {
    if (textPlacing_)
        return TextStep::PlaceText;
    if (mouseDrawing_ && toolKind_ != ToolKind::Select) {
        // A figure ending elsewhere than the last band would not cover it all.
        if (p != dragPoint_)
            redrawBand(canvas);
        paintShape(canvas, dragOrigin_, p, PenMode::Copy);
    }
    mouseDrawing_ = false;
    return TextStep::None;
}

void DrawingTools::placeText(Canvas& canvas, Point p, const Font& font, const std::string& utf8Text,
                             const GlyphSource& glyphs) {
    canvas.setFont(font);
    canvas.textOut(p.x, p.y, utf8Text, glyphs);
    textPlacing_ = false;
}

} // namespace dm
