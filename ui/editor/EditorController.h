#pragma once

#include "editor/DrawingTools.h"
#include "ui/editor/GlyphSource.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

class FontDialog;
class QToolButton;
class TImageForm;

// The drawing editor of the main window: the tool buttons, the pen, brush,
// ink, pen-width, font and text controls, the mouse on the picture and the
// position read-out. It draws through a canvas over the picture shown in
// Image1 and repaints only the part that changed.
class EditorController {
public:
    explicit EditorController(TImageForm& form);
    ~EditorController();

    // --- the window's handlers
    void LineButtonClick(QToolButton* sender);
    void EditSelectClick();
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint position);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void Image1Click();
    void SetPenStyle(QToolButton* sender);
    void SetBrushStyle(QToolButton* sender);
    void PenSizeChange();
    void cbInkClick();
    void btnFontClick();
    void FontDialog1Apply();
    void TextButtonClick();
    void PaintShape(dm::Point from, dm::Point to, dm::PenMode mode);
    void ApplyToolStyle();
    void EraseSelectionFrame();
    void ApplyBrushButtons();

    // A tool button was clicked: it has toggled itself; the other buttons of
    // the tool group go up when it went down.
    void toolButtonClicked(QToolButton* sender);
    // PenSize's text changed: a whole number from 1 to 100 moves PenWidth.
    void penSizeEdited();
    // PenWidth moved: PenSize shows its position.
    void penWidthMoved(int position);
    // Image1 got a new picture: it comes with a fresh canvas.
    void pictureReplaced();

    // --- for the selection and the paste box
    dm::Canvas& canvas() { return *canvas_; }
    const dm::DrawingTools& tools() const { return tools_; }
    bool isSelectTool() const { return tools_.toolKind() == dm::ToolKind::Select; }
    // The rectangle of the last drag (the selection while the select tool is
    // current): columns and rows min..max-1 of DragOrigin and DragPoint.
    dm::Rect selectionRect() const { return dm::boxOf(tools_.dragOrigin(), tools_.dragPoint()); }
    // Runs at every press on the picture between the select frame's
    // handling and the start of the drag (the paste box stamps itself).
    void setCommitPaste(std::function<void()> commit) { commitPaste_ = std::move(commit); }
    // Shows what was drawn through canvas() since the last repaint.
    void repaintChanged();

    // The font the text tool writes with (the font dialog's font).
    const dm::Font& dialogFont() const { return dialogFont_; }

private:
    dm::BrushStyle brushButtonDown() const;
    bool inkChecked() const;

    TImageForm& form_;
    dm::DrawingTools tools_;
    std::unique_ptr<dm::Canvas> canvas_;
    QtGlyphSource glyphs_;
    dm::Font dialogFont_;
    FontDialog* openFontDialog_ = nullptr;
    std::function<void()> commitPaste_;
};
