#pragma once

#include "editor/DrawingTools.h"
#include "editor/Geometry.h"
#include "ui/editor/EditedPicture.h"
#include "ui/editor/GlyphSource.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class Dialogs;
class ErrorGuard;
class TextFontDialog;
class PictureView;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

// The id of "Fill enclosed area" in the tool group, where the other ids are
// dm::ToolKind values: it is in the group without being a tool kind.
inline constexpr int kFillButtonId = 100;

// The drawing controls, made and laid out by the main window.
struct EditorControls {
    QWidget* window; // parent of the font dialog and the text question
    PictureView* Image1;
    // Not exclusive: all its buttons may be up. Ids: dm::ToolKind values and
    // kFillButtonId.
    QButtonGroup* ToolGroup;
    QButtonGroup* PenStyleGroup;   // ids: dm::PenStyle values
    QButtonGroup* BrushStyleGroup; // ids: dm::BrushStyle values
    QLineEdit* PenSize;
    QScrollBar* PenWidth; // the up-down beside PenSize
    QCheckBox* cbInk;
    QLabel* lblInk;
    QLabel* StatusPanel0; // the mouse position
};

// The drawing editor of the main window: the tool buttons, the pen, brush,
// ink, pen-width, font and text controls, the mouse on the picture and the
// position read-out. It draws through a canvas over the picture shown in
// Image1 and repaints only the part that changed.
class EditorController : public QObject, public EditedPicture {
    Q_OBJECT
public:
    EditorController(const EditorControls& controls, Dialogs& dialogs, const ErrorGuard& guard);
    ~EditorController() override;

    // A button of the tool group went down or up, by whatever means: the
    // others go up when it went down; the figure buttons and the select
    // button choose their tool either way, the fill button none.
    void toolToggled(int id, bool down);
    // A figure tool (not the select tool).
    void chooseTool(dm::ToolKind kind);
    // The select tool, with a pen width of 1.
    void chooseSelect();

    void setPenStyle(dm::PenStyle style);
    void setBrushStyle(dm::BrushStyle style);
    void inkToggled();
    // PenSize's text changed: a whole number from 1 to 100 moves PenWidth,
    // and the pen takes PenWidth's position.
    void penSizeEdited();
    // PenWidth moved: PenSize shows its position.
    void penWidthMoved(int position);
    void applyPenWidth();

    void chooseFont();
    // The font dialog's Apply: the canvas writes with the choice shown.
    void applyFont();
    void armText();

    void mouseDown(QPoint position);
    void mouseMove(QPoint position);
    void mouseUp(QPoint position);
    // A left click inside the picture: the fill button, if down, fills there.
    void clicked();

    // Image1 got a new picture: it comes with a canvas of its own, drawing
    // with the pen, brush and font the old one had.
    void pictureReplaced();
    // A new document (New, Open, the start-up picture): its canvas starts with
    // the defaults of a new picture.
    void documentStarted();
    // Before a dialog that works on the whole picture: an unfinished drag is
    // finished where the mouse was last, an armed text tool is disarmed and
    // a select frame is erased, so the dialog sees the picture as it is.
    void settle();

    // Runs at every press on the picture between the select frame's
    // handling and the start of the drag (the paste box stamps itself).
    void setCommitPaste(std::function<void()> commit) { commitPaste_ = std::move(commit); }

    // EditedPicture
    dm::Canvas& canvas() override { return *canvas_; }
    const dm::DrawingTools& tools() const override { return tools_; }
    void repaintChanged() override;
    void eraseSelectionFrame() override;
    void withoutSelectionFrame(const std::function<void()>& use) override;
    bool midChange() const override;

    bool isSelectTool() const { return tools_.toolKind() == dm::ToolKind::Select; }
    // The rectangle of the last drag (the selection while the select tool is
    // current): columns and rows min..max-1 of DragOrigin and DragPoint.
    dm::Rect selectionRect() const { return dm::boxOf(tools_.dragOrigin(), tools_.dragPoint()); }
    // The font the text tool writes with (the font dialog's font).
    const dm::Font& dialogFont() const { return dialogFont_; }

signals:
    // A press on the picture: it counts as changed from then on.
    void pictureEdited();
    // A figure, a freehand stroke, a fill or a text was finished, changing
    // pixels only inside `area` (picture pixels).
    void stepFinished(const QString& name, const dm::Rect& area);
    // A drag started or ended, or the text tool was armed or used.
    void midChangeToggled();

private:
    dm::BrushStyle brushButtonDown() const;
    bool inkChecked() const;
    // Tells the area drawn since the last step as the step `name`.
    void finishStep(const QString& name);

    EditorControls c_;
    Dialogs& dialogs_;
    const ErrorGuard& guard_;
    dm::DrawingTools tools_;
    std::unique_ptr<dm::Canvas> canvas_;
    QtGlyphSource glyphs_;
    dm::Font dialogFont_;
    TextFontDialog* openFontDialog_ = nullptr;
    std::function<void()> commitPaste_;
    bool raisingOthers_ = false;
    dm::Rect changedSinceStep_;   // what was repainted since the last step
    bool fillDuringDrag_ = false; // a fill waits for the drag's end to be a step
};
