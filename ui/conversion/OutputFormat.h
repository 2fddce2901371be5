#pragma once

class TImageForm;

// The five output-format edits and the settings file that keeps them from one
// run to the next: loaded at start-up, followed on every change, written when
// the main window's close goes ahead.
class OutputFormat {
public:
    enum class Field { LineHdr, LineTrlr, Frmt, NumSep, Ext };

    explicit OutputFormat(TImageForm& form);

    // Reads StartDir + "dotmason.ini", or takes the defaults, and fills the edits.
    void load();
    // One of the edits changed: its field takes the edit's text in stored form.
    void changed(Field field);
    // Writes the settings at the close. When they cannot be written the error
    // is shown and the user chooses between closing without them and staying;
    // returns whether the close may go on.
    bool saveForClose();

private:
    TImageForm& form_;
};
