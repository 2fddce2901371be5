#include "ui/editor/EditorController.h"

#include "ui/document/PictureView.h"
#include "ui/editor/TextFontDialog.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ErrorGuard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The Up and Down keys in an up-down's edit step the up-down.
class StepKeys : public QObject {
public:
    StepKeys(QScrollBar* upDown, QObject* parent) : QObject(parent), upDown_(upDown) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                const int step = key == Qt::Key_Up ? upDown_->singleStep() : -upDown_->singleStep();
                upDown_->setValue(upDown_->value() + step);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollBar* upDown_;
};

} // namespace

EditorController::EditorController(const EditorControls& controls, Dialogs& dialogs,
                                   const ErrorGuard& guard)
    : c_(controls), dialogs_(dialogs), guard_(guard),
      canvas_(std::make_unique<dm::Canvas>(controls.Image1->image())) {
    // PenWidth is a scroll bar standing in for an up-down, whose upper arrow
    // counts up; a scroll bar's upper arrow counts down, so its steps are
    // turned round before they reach its position, and so is the wheel.
    QScrollBar* upDown = c_.PenWidth;
    upDown->setInvertedControls(false);
    QObject::connect(upDown, &QAbstractSlider::actionTriggered, upDown, [upDown](int action) {
        if (action == QAbstractSlider::SliderSingleStepAdd)
            upDown->setSliderPosition(upDown->value() - upDown->singleStep());
        else if (action == QAbstractSlider::SliderSingleStepSub)
            upDown->setSliderPosition(upDown->value() + upDown->singleStep());
    });
    c_.PenSize->installEventFilter(new StepKeys(upDown, c_.PenSize));
}

EditorController::~EditorController() = default;

bool EditorController::inkChecked() const {
    return c_.cbInk->isChecked();
}

void EditorController::repaintChanged() {
    for (const dm::Rect& r : canvas_->takeChanged()) {
        changedSinceStep_ = changedSinceStep_.united(r);
        c_.Image1->updatePicture(QRect(r.left, r.top, r.width(), r.height()));
    }
}

void EditorController::finishStep(const QString& name) {
    const dm::Rect r = changedSinceStep_;
    changedSinceStep_ = {};
    if (!r.empty())
        emit stepFinished(name, r);
}

void EditorController::withoutSelectionFrame(const std::function<void()>& use) {
    tools_.withoutSelectionFrame(*canvas_, use);
    // The frame went and came back: nothing to show.
    canvas_->takeChanged();
}

bool EditorController::midChange() const {
    return tools_.mouseDrawing() || tools_.textPlacing();
}

void EditorController::pictureReplaced() {
    // A step of the same document (Prepare, Import, their undo) leaves the
    // pen, brush, ink and font as the controls show them.
    auto canvas = std::make_unique<dm::Canvas>(c_.Image1->image());
    canvas->takeStyle(*canvas_);
    canvas_ = std::move(canvas);
    tools_.pictureReplaced();
    changedSinceStep_ = {};
}

void EditorController::documentStarted() {
    canvas_ = std::make_unique<dm::Canvas>(c_.Image1->image());
}

void EditorController::settle() {
    // The release that ends a drag goes to the dialog about to open: the
    // figure ends where the mouse was last seen, as its band shows it.
    if (tools_.mouseDrawing()) {
        const dm::Point last = tools_.dragPoint();
        mouseUp(QPoint(last.x, last.y));
    }
    if (tools_.disarmText()) {
        QGuiApplication::restoreOverrideCursor();
        emit midChangeToggled();
    }
    eraseSelectionFrame();
}

void EditorController::toolToggled(int id, bool down) {
    if (raisingOthers_)
        return;
    if (down) {
        raisingOthers_ = true;
        for (QAbstractButton* b : c_.ToolGroup->buttons())
            if (c_.ToolGroup->id(b) != id)
                b->setChecked(false);
        raisingOthers_ = false;
    }
    // A raised button keeps its tool: drawing goes on with it until another
    // is chosen, as "Fill enclosed area" keeps the tool it raised.
    if (id == kFillButtonId)
        return;
    const auto kind = static_cast<dm::ToolKind>(id);
    if (kind == dm::ToolKind::Select)
        chooseSelect();
    else
        chooseTool(kind);
}

void EditorController::chooseTool(dm::ToolKind kind) {
    tools_.chooseTool(*canvas_, kind, inkChecked());
    repaintChanged();
}

void EditorController::chooseSelect() {
    tools_.chooseSelect(*canvas_, inkChecked());
    c_.PenWidth->setValue(1);
    if (c_.PenSize->text() != QStringLiteral("1"))
        c_.PenSize->setText(QStringLiteral("1"));
}

void EditorController::eraseSelectionFrame() {
    tools_.eraseSelectionFrame(*canvas_);
    repaintChanged();
}

void EditorController::mouseDown(QPoint position) {
    // Every press counts as a change, also one that ends up drawing nothing
    // (a select drag, a cancelled text): the close would rather ask once too
    // often than let a drawing go unsaved.
    emit pictureEdited();
    // The picture takes the keyboard focus, so Undo's key reaches the
    // window's history rather than an edit's own.
    c_.Image1->setFocus(Qt::MouseFocusReason);
    const dm::TextStep step =
        tools_.mouseDown(*canvas_, {position.x(), position.y()}, commitPaste_);
    if (step == dm::TextStep::Pressed)
        QGuiApplication::changeOverrideCursor(Qt::IBeamCursor);
    repaintChanged();
    emit midChangeToggled();
}

void EditorController::mouseMove(QPoint position) {
    if (!tools_.mouseMove(*canvas_, {position.x(), position.y()}))
        return;
    repaintChanged();
    c_.StatusPanel0->setText(QStringLiteral("X: %1, Y: %2").arg(position.x()).arg(position.y()));
}

namespace {

// What Undo calls the step a finished drag of each tool made.
QString stepName(dm::ToolKind kind) {
    switch (kind) {
    case dm::ToolKind::Line:
        return QStringLiteral("Line");
    case dm::ToolKind::Rectangle:
        return QStringLiteral("Rectangle");
    case dm::ToolKind::Ellipse:
        return QStringLiteral("Ellipse");
    case dm::ToolKind::RoundRect:
        return QStringLiteral("Rounded Rectangle");
    case dm::ToolKind::Freehand:
        return QStringLiteral("Freehand");
    case dm::ToolKind::Select:
        break;
    }
    return {};
}

} // namespace

void EditorController::mouseUp(QPoint position) {
    const dm::Point p{position.x(), position.y()};
    const bool wasDrawing = tools_.mouseDrawing();
    if (tools_.mouseUp(*canvas_, p) == dm::TextStep::PlaceText) {
        const std::optional<QString> text =
            dialogs_.inputText(c_.window, QStringLiteral("Enter Text"), QString(), QString());
        tools_.placeText(*canvas_, p, dialogFont_, text.value_or(QString()).toStdString(), glyphs_);
        QGuiApplication::restoreOverrideCursor();
        repaintChanged();
        finishStep(QStringLiteral("Text"));
    } else {
        repaintChanged();
        if (wasDrawing && !tools_.mouseDrawing()) {
            // The select tool's frame is no change of the picture.
            if (fillDuringDrag_)
                finishStep(QStringLiteral("Fill"));
            else if (tools_.toolKind() != dm::ToolKind::Select)
                finishStep(stepName(tools_.toolKind()));
            fillDuringDrag_ = false;
        }
    }
    emit midChangeToggled();
}

void EditorController::clicked() {
    if (!c_.ToolGroup->button(kFillButtonId)->isChecked())
        return;
    tools_.floodFillAtLastClick(*canvas_, brushButtonDown(), inkChecked());
    repaintChanged();
    // The click comes before the release that ends the press's drag: the
    // fill is one step with what the release draws.
    if (tools_.mouseDrawing())
        fillDuringDrag_ = true;
    else
        finishStep(QStringLiteral("Fill"));
}

dm::BrushStyle EditorController::brushButtonDown() const {
    // The group is exclusive and starts with a button down, so one always is.
    const int id = c_.BrushStyleGroup->checkedId();
    return id < 0 ? dm::BrushStyle::Clear : static_cast<dm::BrushStyle>(id);
}

void EditorController::setPenStyle(dm::PenStyle style) {
    tools_.setPenStyle(*canvas_, style);
}

void EditorController::setBrushStyle(dm::BrushStyle style) {
    tools_.setBrushButton(*canvas_, style);
}

void EditorController::penSizeEdited() {
    bool ok = false;
    const int n = c_.PenSize->text().toInt(&ok, 10);
    if (ok && n >= c_.PenWidth->minimum() && n <= c_.PenWidth->maximum())
        c_.PenWidth->setValue(n);
    applyPenWidth();
}

void EditorController::penWidthMoved(int position) {
    const QString text = QString::number(position);
    if (c_.PenSize->text() != text)
        c_.PenSize->setText(text);
}

void EditorController::applyPenWidth() {
    canvas_->setPenWidth(c_.PenWidth->value());
}

void EditorController::inkToggled() {
    const bool black = inkChecked();
    tools_.setInk(*canvas_, black);
    c_.lblInk->setText(black ? QStringLiteral("BLACK") : QStringLiteral("WHITE"));
}

void EditorController::chooseFont() {
    TextFontDialog dialog(c_.window);
    dialog.setChoice(dialogFont_);
    QObject::connect(&dialog, &TextFontDialog::applied, this,
                     [this] { guard_.run([this] { applyFont(); }); });
    openFontDialog_ = &dialog;
    struct Closed {
        TextFontDialog*& open;
        ~Closed() { open = nullptr; }
    } closed{openFontDialog_};
    if (dialogs_.runDialog(dialog))
        dialogFont_ = dialog.choice();
}

void EditorController::applyFont() {
    if (openFontDialog_)
        dialogFont_ = openFontDialog_->choice();
    canvas_->setFont(dialogFont_);
}

void EditorController::armText() {
    if (tools_.armText())
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    emit midChangeToggled();
}
