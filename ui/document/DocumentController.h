#pragma once

#include <QString>

class TImageForm;
class TNewBmp;

// The image document: new, open, save, clear and the zoomed view, and the
// save-changes prompt that guards the picture.
class DocumentController {
public:
    // Sides of a new picture; the picture area shows 4 pixels less each way.
    static constexpr int kMinNewSide = 5;
    static constexpr int kMaxNewSide = 4096;

    explicit DocumentController(TImageForm& form);

    // The white 256 x 128 start-up picture.
    void createStartPicture();

    bool saveChangesPrompt();
    void newPicture();
    void acceptNewPicture(TNewBmp& dialog);
    void open();
    void save();
    void clear();
    void zoom();

private:
    TImageForm& form_;
    QString openName_;
    QString saveName_;
};
