#include "ui/conversion/ConversionController.h"

#include "ui/common/ControlText.h"
#include "ui/document/PictureView.h"
#include "ui/window/ImageWin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <vector>

namespace {

// The edits as the conversion asks for them, and Memo1 as it fills it. The
// memo takes its lines in one go when the conversion ends, also when it
// fails, which is much faster than a line at a time for tall pictures.
class WindowInput : public dm::ConversionInput {
public:
    explicit WindowInput(TImageForm& form) : form_(form) {}
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;
    ~WindowInput() override { flushMemo(); }

    std::string lineHeader() override { return latin1Text(form_.edLineHdr); }
    std::string valuePrefix() override { return latin1Text(form_.edFrmt); }
    std::string separator() override { return latin1Text(form_.edNumSep); }
    std::string lineTrailer() override { return latin1Text(form_.edLineTrlr); }
    std::string extension() override { return latin1Text(form_.edExt); }
    bool lineEnds() override { return form_.cbLF->isChecked(); }
    std::string bufferSize() override { return latin1Text(form_.edMCUBuff); }
    std::string delimiter() override { return latin1Text(form_.edTxDelim); }

    void clearMemo() override {
        form_.Memo1->clear();
        lines_.clear();
        cleared_ = true;
    }
    void addMemoLine(std::string_view line) override { lines_.emplace_back(line); }

private:
    void flushMemo() {
        if (!cleared_)
            return;
        QString all;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0)
                all += QLatin1Char('\n');
            all += QString::fromLatin1(lines_[i]);
        }
        form_.Memo1->setPlainText(all);
    }

    TImageForm& form_;
    std::vector<std::string> lines_;
    bool cleared_ = false;
};

} // namespace

ConversionController::ConversionController(TImageForm& form) : form_(form) {}

void ConversionController::convert(dm::Layout layout) {
    dm::ConversionOutcome outcome;
    {
        WindowInput input(form_);
        outcome = dm::convertPicture(layout, form_.Image1->image(), form_.state().DocumentPath,
                                     input, form_.state().Conversion);
    }
    form_.btnEepSave->setEnabled(true);
    form_.btnWrLCD->setEnabled(true);
    form_.lbSize->setText(QString::fromStdString(outcome.sizeText));
    last_ = std::move(outcome);
}

void ConversionController::showUnits() {
    form_.lblYu->setText(QString::fromStdString(last_.unitY));
    form_.lblXu->setText(QString::fromStdString(last_.unitX));
}
