/*
 * Holds one set of choices between the settings file and the dialog, with a flag that goes on once
 * a load or an accepted dialog has supplied them; until then save() writes nothing.
 */
#include "ui/prepare/PrepareController.h"

#include "base/Error.h"
#include "settings/Profile.h"
#include "ui/document/PictureDocument.h"
#include "ui/prepare/PrepareDialog.h"
#include "ui/window/Dialogs.h"

PrepareController::PrepareController(const PrepareControls& controls, Dialogs& dialogs,
                                     PictureDocument& document)
    : c_(controls), dialogs_(dialogs), document_(document) {}

void PrepareController::load(const dm::ProfileFile& file) {
    try {
        if (const std::optional<dm::PrepareSetup> found = dm::readPrepareSetup(file.read())) {
            setup_ = *found;
            keep_ = true;
        }
    } catch (const dm::Error&) {
        // Shown once, by the output format's reading of the same file.
    }
}

void PrepareController::run() {
    PrepareDialog dialog(document_.picture(), setup_, c_.window);
    if (!dialogs_.runDialog(dialog))
        return;
    // Both setup() and result() work from the dialog's widgets, so they are called while it still
    // exists.
    setup_ = dialog.setup();
    keep_ = true;
    document_.replacePicture(dialog.result(), QStringLiteral("Prepare"));
}

void PrepareController::save(dm::ProfileFile& file) const {
    if (keep_)
        dm::writePrepareSetup(file, setup_);
}
