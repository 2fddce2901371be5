#pragma once

#include "picture/Image.h"
#include "picture/qt/QtPictureDecoder.h"

#include "editor/Geometry.h"
#include "editor/History.h"
#include "ui/document/PictureDocument.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <string>

class ConversionSize;
class Dialogs;
class PictureView;
class QFrame;
class QPushButton;
class QScrollArea;
class QWidget;
class TNewBmp;

// The controls of the picture area and the document, made and laid out by
// the main window.
struct DocumentControls {
    QWidget* window; // parent of every question; its title names the open file
    QScrollArea* ClientScroll;
    QWidget* Client;
    QFrame* Panel1;
    PictureView* Image1;
    QPushButton* btnZoom;
    // What the client area shows without scrolling (the status bar below it).
    QSize room;
};

// The image document: new, open, save, clear and the zoomed view, the
// save-changes prompt that guards the picture, the document's path and the
// size of the picture area.
class DocumentController : public QObject, public PictureDocument {
    Q_OBJECT
public:
    // Sides of a new picture; the picture area shows 4 pixels less each way.
    static constexpr int kMinNewSide = 5;
    static constexpr int kMaxNewSide = 4096;

    // `modified` is the window's "picture changed since the last open, new or
    // save" flag, which this document keeps. `startDir` is where the file
    // dialogs start for a picture that has no folder; `conversion` takes the
    // size a new or replaced picture converts at.
    DocumentController(const DocumentControls& controls, Dialogs& dialogs,
                       const std::string& startDir, ConversionSize& conversion, bool& modified);

    // The "New Image Size" dialog: made by `dialog` when first wanted.
    void setNewPictureDialog(std::function<TNewBmp&()> dialog) {
        newPictureDialog_ = std::move(dialog);
    }

    // The white 256 x 128 start-up picture; the panel as laid out now is the
    // one Normal gives back after the zoomed view.
    void createStartPicture();
    // The picture was drawn on, cut from or pasted into.
    void markModified() { modified_ = true; }
    // An undo or redo arrived at the state last saved, opened or made, or
    // at another one.
    void setModified(bool modified) { modified_ = modified; }

    bool saveChangesPrompt();
    void newPicture();
    void acceptNewPicture(TNewBmp& dialog);
    void open();
    // A picture file dropped on the window: the save-changes prompt, then open.
    void openDropped(const QString& name);
    // Opens the picture file of any format; throws dm::Error and changes
    // nothing when it cannot be read.
    void openFile(const QString& name);
    void save();
    void clear();

    // Names the document's file without reading it; the picture stays.
    void setPath(std::string path) { path_ = std::move(path); }
    // The panel's size in the normal (not zoomed) view.
    QSize normalPanelSize() const { return normalPanel_; }

    // PictureDocument: Prepare for Display, Import Bytes, the exports and
    // the history. The next conversion after a replaced picture writes
    // beside the document as before.
    const dm::Image& picture() override;
    const std::string& path() const override { return path_; }
    bool asOpened() const override { return opened_ && !modified_; }
    void replacePicture(dm::Image picture, const QString& stepName) override;
    dm::History::Attachment pictureFrame() const override;
    void restorePictureFrame(const dm::History::Attachment& frame) override;

    void zoom();

    // Resizes Panel1 (the picture area follows, 4 pixels smaller each way) and
    // lets the client area scroll when the panel grows past it.
    void setPanelSize(int width, int height);

    // Where the file dialogs start: the folder of the current document, or the
    // start directory for a picture that has none (new, or the start-up one).
    QString documentFolder() const;
    // A name the dialog returned before, when it lies in that folder; else
    // its file name in that folder.
    QString inDocumentFolder(const QString& remembered) const;

signals:
    // A picture was started (at start-up, by New or by Open): its history
    // begins here.
    void historyStarts();
    // The picture was saved: this state is the saved one.
    void saved();
    // Clear changed the pixels inside `area`.
    void stepFinished(const QString& name, const dm::Rect& area);
    // The picture was replaced as a whole; `before` is the frame it had.
    void pictureStepFinished(const QString& name, const dm::History::Attachment& before);
    // The whole picture is about to be handed on: an unfinished drag or a
    // selection frame drawn into it must be settled first.
    void pictureWanted();

private:
    // Once a file was opened the caption names it with the picture's size,
    // which follows every step that changes it.
    void showCaption();

    DocumentControls c_;
    Dialogs& dialogs_;
    const std::string& startDir_;
    ConversionSize& conversion_;
    bool& modified_;
    std::string path_;    // the last New (bare name) or Open (full path)
    bool opened_ = false; // path_ was opened, and not saved over since
    QSize normalPanel_;
    std::function<TNewBmp&()> newPictureDialog_;
    QtPictureDecoder decoder_;
    QString openName_;
    QString saveName_;
    QString captionName_; // the file the caption names, if any
};
