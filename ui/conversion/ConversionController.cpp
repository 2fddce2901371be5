/*
 * Runs a conversion of the document picture and spreads its results over the listing, the size
 * label and the state kept for the transfers. convert() wraps the window's edits in an input
 * object, from which the core pulls its settings and into which it pushes the listing lines; it
 * then publishes the display bytes and keeps the outcome. showUnits() reads that kept outcome, so
 * it belongs after convert().
 */
#include "ui/conversion/ConversionController.h"

#include "ui/common/ControlText.h"
#include "ui/document/PictureView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <vector>

namespace {

// The edits as the conversion asks for them, and Memo1 as it fills it. The
// memo is given its lines when the conversion ends, also when it fails, which
// is much faster than a line at a time for tall pictures.
class WindowInput : public dm::ConversionInput {
public:
    WindowInput(const ConversionControls& controls, ListingBox& listing)
        : c_(controls), listing_(listing) {}
    // The destructor fills the memo, so a copy would fill it a second time.
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;
    ~WindowInput() override { flushMemo(); }

    std::string lineHeader() override { return latin1Text(c_.edLineHdr); }
    std::string valuePrefix() override { return latin1Text(c_.edFrmt); }
    std::string separator() override { return latin1Text(c_.edNumSep); }
    std::string lineTrailer() override { return latin1Text(c_.edLineTrlr); }
    std::string extension() override { return latin1Text(c_.edExt); }
    bool lineEnds() override { return c_.cbLF->isChecked(); }
    std::string bufferSize() override { return latin1Text(c_.edMCUBuff); }
    std::string delimiter() override { return latin1Text(c_.edTxDelim); }

    void clearMemo() override {
        // The old listing disappears at once, and lines gathered before the clear are dropped.
        listing_.show({});
        lines_.clear();
        cleared_ = true;
    }
    void addMemoLine(std::string_view line) override { lines_.emplace_back(line); }

private:
    void flushMemo() {
        // A conversion that fails before clearing the memo leaves the previous listing in place.
        if (cleared_)
            listing_.show(std::move(lines_));
    }

    const ConversionControls& c_;
    ListingBox& listing_;
    std::vector<std::string> lines_;
    bool cleared_ = false;
};

} // namespace

ConversionController::ConversionController(const ConversionControls& controls,
                                           const PictureView& picture)
    : c_(controls), picture_(picture), listing_(controls.Memo1) {}

void ConversionController::setConversionSize(std::int32_t width, std::int32_t height) {
    state_.convWidth = width;
    state_.convHeight = height;
}

void ConversionController::convert(dm::Layout layout, const std::string& documentPath) {
    dm::ConversionOutcome outcome;
    const dm::Image& picture = picture_.image();
    {
        // The block destroys the input, and so hands over the listing, before the signal goes out.
        WindowInput input(c_, listing_);
        outcome = dm::convertPicture(layout, picture, documentPath, input, state_);
    }
    const dm::ByteFormat format = dm::formatOfLayout(layout);
    emit converted({dm::pictureBytes(picture, format), format, picture.width(), picture.height()});
    c_.lbSize->setText(QString::fromStdString(outcome.sizeText));
    // Stored last: sizeText has been read before the move, and an exception further up leaves the
    // previous units for showUnits().
    last_ = std::move(outcome);
}

void ConversionController::showUnits() {
    c_.lblYu->setText(QString::fromStdString(last_.unitY));
    c_.lblXu->setText(QString::fromStdString(last_.unitX));
}
