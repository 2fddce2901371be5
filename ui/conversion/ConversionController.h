#pragma once

#include "convert/Conversion.h"
#include "ui/conversion/ListingBox.h"

#include <QObject>

class PictureView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct ModuleState;

// What a conversion shows its results in, and the edits it reads: the output
// format, and the buffer size and delimiter of "MCU Params".
struct ConversionControls {
    QPlainTextEdit* Memo1;
    QLabel* lbSize;
    QLabel* lblXu;
    QLabel* lblYu;
    QLineEdit* edLineHdr;
    QLineEdit* edLineTrlr;
    QLineEdit* edFrmt;
    QLineEdit* edNumSep;
    QLineEdit* edExt;
    QCheckBox* cbLF;
    QLineEdit* edMCUBuff;
    QLineEdit* edTxDelim;
};

// Runs the conversions on the document picture with the window's edits and
// shows what they produced.
class ConversionController : public QObject {
    Q_OBJECT
public:
    ConversionController(const ConversionControls& controls, const PictureView& picture,
                         ModuleState& state);

    // Converts, fills Memo1 and lbSize and tells that the picture is ready to
    // send. An error ends it where it happened; the later steps don't run.
    void convert(dm::Layout layout);
    // Sets lblXu and lblYu to the units of the last successful conversion.
    void showUnits();

signals:
    // A conversion succeeded: its stream is there to be sent.
    void converted();

private:
    ConversionControls c_;
    const PictureView& picture_;
    ModuleState& state_;
    dm::ConversionOutcome last_;
    ListingBox listing_;
};
