#include "ui/paste/PasteController.h"

#include "editor/Selection.h"
#include "ui/common/QtImage.h"
#include "ui/document/PictureView.h"
#include "ui/editor/EditorController.h"
#include "ui/paste/PasteBox.h"
#include "ui/window/ImageWin.h"

#include <QAction>
#include <QApplication>

PasteController::PasteController(TImageForm& form) : form_(form), box_(new PasteBox(form.Image1)) {
    form.pbPasteBox = box_;
    // Whatever the clipboard holds at start-up counts as its first change.
    clipboardChanged();
}

PasteController::~PasteController() {
    if (cursorForced_)
        QApplication::restoreOverrideCursor();
}

void PasteController::editMenuOpening() {
    const dm::DrawingTools& tools = form_.editor().tools();
    const bool selected =
        dm::selectionCopyable(tools.toolKind(), tools.dragOrigin(), tools.dragPoint());
    form_.mmiCut->setEnabled(selected);
    form_.mmiCopy->setEnabled(selected);
}

void PasteController::shortcutPressed(QAction* item) {
    form_.mmiEditClick();
    if (item->isEnabled())
        item->trigger();
}

void PasteController::copySelection(bool cut) {
    EditorController& editor = form_.editor();
    const dm::Point origin = editor.tools().dragOrigin();
    const dm::Point point = editor.tools().dragPoint();
    if (origin.x == point.x || origin.y == point.y)
        return;
    dm::Canvas& canvas = editor.canvas();
    // The clipboard first: when it cannot be written the picture stays as it was.
    clipboard_.putPicture(dm::copySelection(canvas.image(), origin, point));
    if (!cut)
        return;
    dm::cutSelection(canvas, origin, point);
    form_.ImageModified = true;
    editor.repaintChanged();
}

void PasteController::paste() {
    // Read before anything changes, so that a clipboard emptied since the last
    // notification leaves the paste, the box and the selection as they were.
    dm::Image image = clipboard_.picture();
    if (form_.editor().isSelectTool())
        form_.editor().EraseSelectionFrame();
    paste_.place(std::move(image));
    box_->setImage(qtimage::toQImage(paste_.image()));
    showBox();
}

void PasteController::commitPaste() {
    if (!paste_.active())
        return;
    paste_.stamp(form_.editor().canvas());
    syncCursor();
    showBox();
    form_.editor().repaintChanged();
}

void PasteController::clipboardChanged() {
    form_.mmiPaste->setEnabled(clipboard_.holdsPicture());
}

void PasteController::boxMouseDown(Qt::MouseButton button, QPoint at) {
    paste_.press(button == Qt::LeftButton, {at.x(), at.y()});
    syncCursor();
    showBox();
}

void PasteController::boxMouseMove(QPoint at) {
    if (paste_.move({at.x(), at.y()}))
        showBox();
}

void PasteController::boxMouseUp() {
    paste_.release();
    syncCursor();
    showBox();
}

void PasteController::showBox() {
    const dm::Rect box = paste_.box();
    box_->setGeometry(box.left, box.top, box.width(), box.height());
    box_->setFrameOnly(paste_.dragging());
    box_->setEnabled(paste_.active());
    box_->setVisible(paste_.active());
    if (paste_.active())
        box_->raise();
    box_->update();
}

// The four-way cursor shows exactly while the box is being dragged, also when
// another button's press ends the drag before the left one is released.
void PasteController::syncCursor() {
    if (paste_.dragging() == cursorForced_)
        return;
    cursorForced_ = paste_.dragging();
    if (cursorForced_)
        QApplication::setOverrideCursor(Qt::SizeAllCursor);
    else
        QApplication::restoreOverrideCursor();
}
