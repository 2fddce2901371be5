#pragma once

#include "editor/Paste.h"
#include "ui/paste/Clipboard.h"

#include <QPoint>

class PasteBox;
class QAction;
class TImageForm;

// The main window's Edit menu: cut and copy of the selection to the system
// clipboard, the watch that keeps "&Paste" enabled exactly while the
// clipboard holds a picture, and the paste box that floats a pasted picture
// over Image1 until the next press on the picture stamps it.
class PasteController {
public:
    explicit PasteController(TImageForm& form);
    ~PasteController();

    PasteBox& box() { return *box_; }
    Clipboard& clipboard() { return clipboard_; }
    bool pasteActive() const { return paste_.active(); }

    // The Edit menu opens, or one of its shortcuts is pressed.
    void editMenuOpening();
    // A shortcut of an Edit item: acts only if the item is enabled once the
    // menu's items are brought up to date.
    void shortcutPressed(QAction* item);

    void copySelection(bool cut);
    void paste();
    void commitPaste();
    void clipboardChanged();

    void boxMouseDown(Qt::MouseButton button, QPoint at);
    void boxMouseMove(QPoint at);
    void boxMouseUp();

private:
    // Brings the box's place, size and painting up to date and repaints it.
    void showBox();
    void syncCursor();

    TImageForm& form_;
    PasteBox* box_; // a child of Image1, which owns it
    Clipboard clipboard_;
    dm::FloatingPaste paste_;
    bool cursorForced_ = false;
};
