#pragma once

#include "editor/DrawingTools.h"

#include <functional>

// What the drawing editor lets the selection's clipboard and the paste box
// do with the picture it draws on.
class EditedPicture {
public:
    // The canvas over the shown picture; after drawing through it, call
    // repaintChanged().
    virtual dm::Canvas& canvas() = 0;
    // The current tool and the corners of the last drag (the selection while
    // the select tool is current).
    virtual const dm::DrawingTools& tools() const = 0;
    // Shows what was drawn through canvas() since the last repaint.
    virtual void repaintChanged() = 0;
    // Takes a shown selection frame away.
    virtual void eraseSelectionFrame() = 0;
    // Runs `use` while a shown selection frame is out of the pixels.
    virtual void withoutSelectionFrame(const std::function<void()>& use) = 0;
    // A drag is under way or the text tool waits for its press: the picture
    // is in the middle of a change.
    virtual bool midChange() const = 0;

protected:
    ~EditedPicture() = default;
};
