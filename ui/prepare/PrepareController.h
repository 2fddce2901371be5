#pragma once

#include "picture/Image.h"
#include "settings/PrepareSetup.h"

#include <functional>

class Dialogs;
class QWidget;

namespace dm {
class ProfileFile;
}

// Image > Prepare for Display: runs the dialog on the document's picture,
// gives the result to the document, and keeps the dialog's choices in the
// "Prepare" section of the settings file.
class PrepareController {
public:
    struct Document {
        std::function<const dm::Image&()> picture;
        std::function<void(dm::Image)> replacePicture;
    };

    PrepareController(Dialogs& dialogs, QWidget* parent, Document document);

    // Takes the choices of the file's "Prepare" section, if it has one. A file
    // that cannot be read has been reported by the other settings already and
    // leaves the defaults.
    void load(const dm::ProfileFile& file);
    // Runs the dialog; OK replaces the picture, Cancel changes nothing.
    void run();
    // Writes the choices at the close, when the file had them or the dialog
    // was used; otherwise the file stays without the section.
    void save(dm::ProfileFile& file) const;

    const dm::PrepareSetup& setup() const { return setup_; }

private:
    Dialogs& dialogs_;
    QWidget* parent_;
    Document document_;
    dm::PrepareSetup setup_;
    bool keep_ = false;
};
