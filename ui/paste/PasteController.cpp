#include "ui/paste/PasteController.h"

#include "editor/Selection.h"
#include "ui/common/QtImage.h"
#include "ui/editor/EditedPicture.h"
#include "ui/paste/PasteBox.h"

#include <QAction>
#include <QApplication>

PasteController::PasteController(const PasteControls& controls, EditedPicture& picture)
    : c_(controls), picture_(picture) {
    // Whatever the clipboard holds at start-up counts as its first change.
    clipboardChanged();
}

PasteController::~PasteController() {
    if (cursorForced_)
        QApplication::restoreOverrideCursor();
}

void PasteController::editMenuOpening() {
    const dm::DrawingTools& tools = picture_.tools();
    const bool selected =
        dm::selectionCopyable(tools.toolKind(), tools.dragOrigin(), tools.dragPoint());
    c_.mmiCut->setEnabled(selected);
    c_.mmiCopy->setEnabled(selected);
}

void PasteController::copySelection(bool cut) {
    const dm::Point origin = picture_.tools().dragOrigin();
    const dm::Point point = picture_.tools().dragPoint();
    if (origin.x == point.x || origin.y == point.y)
        return;
    dm::Canvas& canvas = picture_.canvas();
    // The clipboard first: when it cannot be written the picture stays as it was.
    clipboard_.putPicture(dm::copySelection(canvas.image(), origin, point));
    if (!cut)
        return;
    dm::cutSelection(canvas, origin, point);
    emit pictureEdited();
    picture_.repaintChanged();
    emit stepFinished(QStringLiteral("Cut"), dm::boxOf(origin, point));
}

void PasteController::paste() {
    // Read before anything changes, so that a clipboard emptied since the last
    // notification leaves the paste, the box and the selection as they were.
    dm::Image image = clipboard_.picture();
    if (picture_.tools().toolKind() == dm::ToolKind::Select)
        picture_.eraseSelectionFrame();
    paste_.place(std::move(image));
    c_.pbPasteBox->setImage(qtimage::toQImage(paste_.image()));
    showBox();
}

void PasteController::commitPaste() {
    if (!paste_.active())
        return;
    const dm::Rect box = paste_.box();
    paste_.stamp(picture_.canvas());
    syncCursor();
    showBox();
    picture_.repaintChanged();
    emit stepFinished(QStringLiteral("Paste"), box);
}

void PasteController::dropPaste() {
    if (!paste_.active())
        return;
    paste_ = dm::FloatingPaste();
    syncCursor();
    showBox();
}

void PasteController::clipboardChanged() {
    c_.mmiPaste->setEnabled(clipboard_.holdsPicture());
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
    c_.pbPasteBox->setGeometry(box.left, box.top, box.width(), box.height());
    c_.pbPasteBox->setFrameOnly(paste_.dragging());
    c_.pbPasteBox->setEnabled(paste_.active());
    c_.pbPasteBox->setVisible(paste_.active());
    if (paste_.active())
        c_.pbPasteBox->raise();
    c_.pbPasteBox->update();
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
