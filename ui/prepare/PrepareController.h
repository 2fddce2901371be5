#pragma once

#include "settings/PrepareSetup.h"

#include <QObject>

class Dialogs;
class PictureDocument;
class QWidget;

namespace dm {
class ProfileFile;
}

// What Prepare for Display is shown over.
struct PrepareControls {
    QWidget* window; // parent of the dialog
};

// Image > Prepare for Display: runs the dialog on the document's picture,
// gives the result to the document, and keeps the dialog's choices in the
// "Prepare" section of the settings file.
class PrepareController : public QObject {
    Q_OBJECT
public:
    PrepareController(const PrepareControls& controls, Dialogs& dialogs, PictureDocument& document);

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
    PrepareControls c_;
    Dialogs& dialogs_;
    PictureDocument& document_;
    dm::PrepareSetup setup_;
    bool keep_ = false;
};
