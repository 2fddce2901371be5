/*
 * Keeps the font choices between runs of the dialog and carries them to and from the settings
 * file. load comes before run, and save writes nothing unless load found choices or a run used
 * them.
 */
#include "ui/font/FontController.h"

#include "base/Error.h"
#include "settings/Profile.h"
#include "ui/document/PictureDocument.h"
#include "ui/font/FontDialog.h"
#include "ui/window/Dialogs.h"

FontController::FontController(const FontControls& controls, Dialogs& dialogs,
                               PictureDocument& document)
    : c_(controls), dialogs_(dialogs), document_(document) {}

void FontController::load(const dm::ProfileFile& file) {
    try {
        if (const std::optional<dm::FontSetup> found = dm::readFontSetup(file.read())) {
            setup_ = *found;
            keep_ = true;
        }
    } catch (const dm::Error&) {
        // Shown once, by the output format's reading of the same file.
    }
}

void FontController::run(const std::string& folder, const std::optional<std::string>& fontFile) {
    // Works on a copy, so cancelling after a font file was given leaves the kept choices alone.
    dm::FontSetup shown = setup_;
    if (fontFile) {
        shown.useFamily = false;
        shown.file = *fontFile;
        shown.face = 0;
    }
    FontDialog dialog(shown, dialogs_, folder, c_.window);
    const bool put = dialogs_.runDialog(dialog);
    // An export counts as use even when the dialog is then closed without putting the sheet.
    if (put || dialog.exported()) {
        setup_ = dialog.setup();
        keep_ = true;
    }
    if (put && dialog.sheet().width() > 0)
        document_.replacePicture(dialog.sheet(), QStringLiteral("Font to Table"));
}

void FontController::save(dm::ProfileFile& file) const {
    if (keep_)
        dm::writeFontSetup(file, setup_);
}
