#pragma once

#include "editor/Geometry.h"
#include "editor/Paste.h"
#include "ui/paste/Clipboard.h"

#include <QObject>
#include <QPoint>
#include <QString>

class EditedPicture;
class PasteBox;
class QAction;

// The Edit menu's items and the paste box, made by the main window.
struct PasteControls {
    QAction* mmiCut;
    QAction* mmiCopy;
    QAction* mmiPaste;
    PasteBox* pbPasteBox; // a child of the picture control
};

// The main window's Edit menu: cut and copy of the selection to the system
// clipboard, the watch that keeps "&Paste" enabled exactly while the
// clipboard holds a picture, and the paste box that floats a pasted picture
// over Image1 until the next press on the picture stamps it.
class PasteController : public QObject {
    Q_OBJECT
public:
    PasteController(const PasteControls& controls, EditedPicture& picture);
    ~PasteController() override;

    PasteBox& box() { return *c_.pbPasteBox; }
    Clipboard& clipboard() { return clipboard_; }
    bool pasteActive() const { return paste_.active(); }

    // The Edit menu opens, or one of its shortcuts is pressed.
    void editMenuOpening();

    void copySelection(bool cut);
    void paste();
    void commitPaste();
    // A floating paste box that was not stamped goes, leaving the picture as it is.
    void dropPaste();
    void clipboardChanged();

    void boxMouseDown(Qt::MouseButton button, QPoint at);
    void boxMouseMove(QPoint at);
    void boxMouseUp();

signals:
    // A cut took the selection out of the picture.
    void pictureEdited();
    // A cut or a stamp of the paste box changed pixels only inside `area`.
    void stepFinished(const QString& name, const dm::Rect& area);

private:
    // Brings the box's place, size and painting up to date and repaints it.
    void showBox();
    void syncCursor();

    PasteControls c_;
    EditedPicture& picture_;
    Clipboard clipboard_;
    dm::FloatingPaste paste_;
    bool cursorForced_ = false;
};
