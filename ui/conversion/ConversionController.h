#pragma once

#include "convert/Conversion.h"

class TImageForm;

// Runs the conversions on the document picture with the window's edits and
// shows what they produced.
class ConversionController {
public:
    explicit ConversionController(TImageForm& form);

    // Converts, fills Memo1 and lbSize, enables the transfer buttons. An error
    // ends it where it happened; the later steps don't run.
    void convert(dm::Layout layout);
    // Sets lblXu and lblYu to the units of the last successful conversion.
    void showUnits();

private:
    TImageForm& form_;
    dm::ConversionOutcome last_;
};
