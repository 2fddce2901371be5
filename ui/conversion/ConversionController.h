#pragma once

#include "convert/ByteFormat.h"
#include "convert/Conversion.h"
#include "convert/ConversionState.h"
#include "ui/conversion/ConversionSize.h"
#include "ui/conversion/ListingBox.h"

#include <QObject>

#include <string>

class PictureView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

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
// shows what they produced. It owns what the last conversion left, which the
// transfers read, and publishes the bytes of each conversion.
class ConversionController : public QObject, public ConversionSize {
    Q_OBJECT
public:
    ConversionController(const ConversionControls& controls, const PictureView& picture);

    // Converts, fills Memo1 and lbSize and tells that the picture is ready to
    // send; the outputs are named after the document's path. An error ends it
    // where it happened; the later steps don't run.
    void convert(dm::Layout layout, const std::string& documentPath);
    // Sets lblXu and lblYu to the units of the last successful conversion.
    void showUnits();

    // What the last conversion left: the stream to send, its path and sizes.
    dm::ConversionState& state() { return state_; }
    const dm::ConversionState& state() const { return state_; }

    std::int32_t conversionWidth() const override { return state_.convWidth; }
    std::int32_t conversionHeight() const override { return state_.convHeight; }
    void setConversionSize(std::int32_t width, std::int32_t height) override;

signals:
    // A conversion succeeded: its stream is there to be sent, and these are
    // its bytes as the display takes them.
    void converted(const dm::PictureBytes& bytes);

private:
    ConversionControls c_;
    const PictureView& picture_;
    dm::ConversionState state_;
    dm::ConversionOutcome last_;
    ListingBox listing_;
};
