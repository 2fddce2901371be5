/*
 * Keeps the undo history in step with the picture, and the two menu items in step with the
 * history. Finished changes come in through record or recordPicture, restart begins a new history
 * from the picture shown, and undo and redo share restore, which puts an older or newer state into
 * the view. Steps that move the history end in refresh.
 */
#include "ui/history/UndoController.h"

#include "ui/document/PictureDocument.h"
#include "ui/document/PictureView.h"
#include "ui/editor/EditedPicture.h"

#include <QAction>

UndoController::UndoController(const UndoControls& controls, EditedPicture& editor,
                               PictureDocument& document)
    : c_(controls), editor_(editor), document_(document) {
    restart();
}

void UndoController::record(const QString& name, const dm::Rect& area) {
    // The selection frame is inverted pixels in the picture itself, so the history reads the
    // picture only while the frame is off.
    editor_.withoutSelectionFrame([&] {
        history_.record(c_.Image1->image(), area, name.toStdString(), document_.pictureFrame());
    });
    refresh();
}

void UndoController::recordPicture(const QString& name, const dm::History::Attachment& before) {
    editor_.withoutSelectionFrame(
        [&] { history_.record(c_.Image1->image(), name.toStdString(), before); });
    refresh();
}

void UndoController::restart() {
    history_.reset(c_.Image1->image());
    refresh();
}

void UndoController::markSaved() {
    history_.markSaved();
}

void UndoController::undo() {
    restore(true);
}

void UndoController::redo() {
    restore(false);
}

void UndoController::restore(bool undoing) {
    if (editor_.midChange() || !(undoing ? history_.canUndo() : history_.canRedo()))
        return;
    // The frame is inverted pixels and the box floats over them: neither is
    // part of any state of the history.
    editor_.eraseSelectionFrame();
    emit aboutToRestore();
    // This is a reference to the view's own image, which the history call changes in place. The
    // old size must therefore be read first, to tell a resize from a change of pixels.
    dm::Image& picture = c_.Image1->image();
    const int width = picture.width();
    const int height = picture.height();
    dm::History::Attachment frame = document_.pictureFrame();
    const dm::Rect changed =
        undoing ? history_.undo(picture, frame) : history_.redo(picture, frame);
    if (picture.width() != width || picture.height() != height) {
        c_.Image1->setImage(std::move(picture));
        document_.restorePictureFrame(frame);
    } else {
        // The size is unchanged, so only the rectangle the history reports is redrawn.
        c_.Image1->updatePicture(
            QRect(changed.left, changed.top, changed.width(), changed.height()));
    }
    emit modifiedChanged(!history_.atSavedState());
    refresh();
}

void UndoController::refresh() {
    const bool idle = !editor_.midChange();
    const bool canUndo = idle && history_.canUndo();
    const bool canRedo = idle && history_.canRedo();
    c_.mmiUndo->setEnabled(canUndo);
    c_.mmiRedo->setEnabled(canRedo);
    // A step named "Line" gives "&Undo Line"; with nothing to undo, or in mid-change, the caption
    // is the bare "&Undo".
    const auto caption = [](const QString& verb, bool can, const std::string& name) {
        return can ? verb + QLatin1Char(' ') + QString::fromStdString(name) : verb;
    };
    c_.mmiUndo->setText(caption(QStringLiteral("&Undo"), canUndo, history_.undoName()));
    c_.mmiRedo->setText(caption(QStringLiteral("&Redo"), canRedo, history_.redoName()));
}
