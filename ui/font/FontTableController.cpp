/*
 * Remembers the font dialog's choices from load through each run to save, and passes a finished
 * glyph sheet to the document. keep_ decides whether save touches the file, so settings without
 * font choices stay as they are until the dialog is used.
 */
#include "ui/font/FontTableController.h"

#include "base/Error.h"
#include "settings/Profile.h"
#include "ui/document/PictureDocument.h"
#include "ui/font/FontTableDialog.h"
#include "ui/window/Dialogs.h"

FontTableController::FontTableController(const FontTableControls& controls, Dialogs& dialogs,
                                         PictureDocument& document)
    : c_(controls), dialogs_(dialogs), document_(document) {}

void FontTableController::load(const dm::ProfileFile& file) {
    try {
        if (const std::optional<dm::FontSetup> found = dm::readFontSetup(file.read())) {
            setup_ = *found;
            keep_ = true;
        }
    } catch (const dm::Error&) {
        // Shown once, by the output format's reading of the same file.
    }
}

void FontTableController::run(const std::string& folder,
                              const std::optional<std::string>& fontFile) {
    dm::FontSetup shown = setup_;
    if (fontFile) {
        shown.useFamily = false;
        shown.file = *fontFile;
        // The face number belonged to the previous file and need not exist in this one, so it
        // starts again at the first.
        shown.face = 0;
    }
    FontTableDialog dialog(shown, dialogs_, folder, c_.window);
    const bool put = dialogs_.runDialog(dialog);
    if (put || dialog.exported()) {
        setup_ = dialog.setup();
        keep_ = true;
    }
    // An empty sheet never replaces the picture.
    if (put && dialog.sheet().width() > 0)
        document_.replacePicture(dialog.sheet(), QStringLiteral("Font to Table"));
}

void FontTableController::save(dm::ProfileFile& file) const {
    if (keep_)
        dm::writeFontSetup(file, setup_);
}
