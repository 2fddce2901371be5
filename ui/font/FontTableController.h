#pragma once

#include "settings/FontSetup.h"

#include <QObject>

#include <optional>
#include <string>

class Dialogs;
class PictureDocument;
class QWidget;

namespace dm {
class ProfileFile;
}

// What Font to Table is shown over.
struct FontTableControls {
    QWidget* window; // parent of the dialog
};

// Image > Font to Table: runs the dialog, puts its glyph sheet in place of the
// document's picture when asked (one undoable step), and keeps the dialog's
// choices in the "Font" section of the settings file once the dialog was used
// to put a sheet in the picture or to export a header.
class FontTableController : public QObject {
    Q_OBJECT
public:
    FontTableController(const FontTableControls& controls, Dialogs& dialogs,
                        PictureDocument& document);

    // Takes the choices of the file's "Font" section, if it has one.
    void load(const dm::ProfileFile& file);
    // Runs the dialog; files and exports start in `folder`. A font file given
    // (dropped on the window) is the dialog's font.
    void run(const std::string& folder, const std::optional<std::string>& fontFile);
    // Writes the choices at the close, when the file had them or the dialog was used.
    void save(dm::ProfileFile& file) const;

    const dm::FontSetup& setup() const { return setup_; }

private:
    FontTableControls c_;
    Dialogs& dialogs_;
    PictureDocument& document_;
    dm::FontSetup setup_;
    bool keep_ = false;
};
