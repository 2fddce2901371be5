#pragma once

#include "editor/History.h"
#include "picture/Image.h"

#include <QString>

#include <string>

// The document as the concerns that take or replace the whole picture see
// it: Prepare for Display, the exports, Import Bytes and the undo history.
class PictureDocument {
public:
    // The picture as it is: no unfinished drag, no selection frame drawn into it.
    virtual const dm::Image& picture() = 0;
    // The file of the picture: a full path after Open, a bare name after New,
    // empty for the start-up picture (UTF-8).
    virtual const std::string& path() const = 0;
    // Whether the picture is the one Open read from path(), unchanged since
    // (an undo back to it counts as unchanged; a save does not).
    virtual bool asOpened() const = 0;
    // Replaces the picture by one made from it or read from bytes: the panel
    // and the conversion size follow its size, and it counts as changed. The
    // path and the caption stay. It is one step called `stepName`.
    virtual void replacePicture(dm::Image picture, const QString& stepName) = 0;
    // The sizes that go with the picture's (the picture area's and the
    // conversion's), which a step that changes the picture's size changes too.
    virtual dm::History::Attachment pictureFrame() const = 0;
    virtual void restorePictureFrame(const dm::History::Attachment& frame) = 0;

protected:
    ~PictureDocument() = default;
};
