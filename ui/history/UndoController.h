#pragma once

#include "editor/Geometry.h"
#include "editor/History.h"

#include <QObject>
#include <QString>

class EditedPicture;
class PictureDocument;
class PictureView;
class QAction;

// The Edit menu's Undo and Redo items, made by the main window.
struct UndoControls {
    QAction* mmiUndo;
    QAction* mmiRedo;
    PictureView* Image1; // holds the picture the history is of
};

// Undo and redo of every change to the picture: the concerns that change it
// tell each finished step here; Undo and Redo put the picture back, pixel for
// pixel and at its size.
class UndoController : public QObject {
    Q_OBJECT
public:
    // The document keeps the sizes that go with the picture's (the picture
    // area's and the conversion's), which the history keeps with each state.
    UndoController(const UndoControls& controls, EditedPicture& editor, PictureDocument& document);

    // A step changed the pixels inside `area` (picture pixels).
    void record(const QString& name, const dm::Rect& area);
    // A step replaced the picture, perhaps with one of another size; `before`
    // is the frame it had.
    void recordPicture(const QString& name, const dm::History::Attachment& before);
    // A picture was started: the history is empty and this is the saved state.
    void restart();
    // The picture was saved in its current state.
    void markSaved();

    void undo();
    void redo();
    // Brings the items' captions and enabling up to date.
    void refresh();

signals:
    // Before Undo or Redo changes the picture: a floating paste box goes.
    void aboutToRestore();
    // Undo or Redo arrived at the saved state (false) or at another (true).
    void modifiedChanged(bool modified);

private:
    void restore(bool undoing);

    UndoControls c_;
    EditedPicture& editor_;
    PictureDocument& document_;
    dm::History history_;
};
