#pragma once

#include "settings/OutputSetup.h"

#include <functional>

class Dialogs;
class QLineEdit;
class QWidget;
class SettingsFile;

// The five output-format edits, and the window their questions belong to.
struct OutputFormatControls {
    QWidget* window;
    QLineEdit* edLineHdr;
    QLineEdit* edLineTrlr;
    QLineEdit* edFrmt;
    QLineEdit* edNumSep;
    QLineEdit* edExt;
};

namespace dm {
class ProfileFile;
}

// The five output-format edits and the settings file that keeps them from one
// run to the next: loaded at start-up, followed on every change, written when
// the main window's close goes ahead.
class OutputFormat {
public:
    enum class Field { LineHdr, LineTrlr, Frmt, NumSep, Ext };

    OutputFormat(const OutputFormatControls& controls, Dialogs& dialogs, SettingsFile& settings);

    // Reads the settings file, or takes the defaults, and fills the edits.
    void load();
    // One of the edits changed: its field takes the edit's text in stored form.
    void changed(Field field);
    // Writes the settings at the close. When they cannot be written the error
    // is shown and the user chooses between closing without them and staying;
    // returns whether the close may go on. `alsoWrite` writes the other
    // sections of the same file, with the same answer to a failure. The file
    // is released once written.
    bool saveForClose(const std::function<void(dm::ProfileFile&)>& alsoWrite = {});

    // The five format edits in their stored form.
    const dm::TSetup& setup() const { return setup_; }

private:
    OutputFormatControls c_;
    Dialogs& dialogs_;
    SettingsFile& settings_;
    dm::TSetup setup_;
};
