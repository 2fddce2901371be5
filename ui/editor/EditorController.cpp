#include "ui/editor/EditorController.h"

#include "ui/document/PictureView.h"
#include "ui/editor/FontDialog.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ImageWin.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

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

EditorController::EditorController(TImageForm& form)
    : form_(form), canvas_(std::make_unique<dm::Canvas>(form.Image1->image())) {
    // PenWidth is a scroll bar standing in for an up-down, whose upper arrow
    // counts up; a scroll bar's upper arrow counts down, so its steps are
    // turned round before they reach its position, and so is the wheel.
    QScrollBar* upDown = form.PenWidth;
    upDown->setInvertedControls(false);
    QObject::connect(upDown, &QAbstractSlider::actionTriggered, upDown, [upDown](int action) {
        if (action == QAbstractSlider::SliderSingleStepAdd)
            upDown->setSliderPosition(upDown->value() - upDown->singleStep());
        else if (action == QAbstractSlider::SliderSingleStepSub)
            upDown->setSliderPosition(upDown->value() + upDown->singleStep());
    });
    form.PenSize->installEventFilter(new StepKeys(upDown, form.PenSize));
}

EditorController::~EditorController() = default;

bool EditorController::inkChecked() const {
    return form_.cbInk->isChecked();
}

void EditorController::repaintChanged() {
    for (const dm::Rect& r : canvas_->takeChanged())
        form_.Image1->updatePicture(QRect(r.left, r.top, r.width(), r.height()));
}

void EditorController::pictureReplaced() {
    canvas_ = std::make_unique<dm::Canvas>(form_.Image1->image());
    tools_.pictureReplaced();
}

void EditorController::toolButtonClicked(QToolButton* sender) {
    if (sender->isChecked()) {
        for (QToolButton* b :
             {form_.LineButton, form_.RectangleButton, form_.EllipseButton, form_.RoundRectButton,
              form_.EditSelect, form_.PenButton, form_.FloodFill})
            if (b != sender)
                b->setChecked(false);
    }
    if (sender == form_.EditSelect)
        form_.EditSelectClick();
    else if (sender != form_.FloodFill)
        form_.LineButtonClick(sender);
}

void EditorController::LineButtonClick(QToolButton* sender) {
    dm::ToolKind kind = dm::ToolKind::Line;
    if (sender == form_.RectangleButton)
        kind = dm::ToolKind::Rectangle;
    else if (sender == form_.EllipseButton)
        kind = dm::ToolKind::Ellipse;
    else if (sender == form_.RoundRectButton)
        kind = dm::ToolKind::RoundRect;
    else if (sender == form_.PenButton)
        kind = dm::ToolKind::Freehand;
    tools_.chooseTool(*canvas_, kind, inkChecked());
    repaintChanged();
}

void EditorController::EditSelectClick() {
    tools_.chooseSelect(*canvas_, inkChecked());
    form_.PenWidth->setValue(1);
    if (form_.PenSize->text() != QStringLiteral("1"))
        form_.PenSize->setText(QStringLiteral("1"));
}

void EditorController::ApplyToolStyle() {
    tools_.applyToolStyle(*canvas_, inkChecked());
}

void EditorController::PaintShape(dm::Point from, dm::Point to, dm::PenMode mode) {
    tools_.paintShape(*canvas_, from, to, mode);
    repaintChanged();
}

void EditorController::EraseSelectionFrame() {
    tools_.eraseSelectionFrame(*canvas_);
    repaintChanged();
}

void EditorController::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint position) {
    form_.ImageModified = true;
    const dm::TextStep step =
        tools_.mouseDown(*canvas_, {position.x(), position.y()}, commitPaste_);
    if (step == dm::TextStep::Pressed)
        QGuiApplication::changeOverrideCursor(Qt::IBeamCursor);
    repaintChanged();
}

void EditorController::Image1MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint position) {
    if (!tools_.mouseMove(*canvas_, {position.x(), position.y()}))
        return;
    repaintChanged();
    form_.StatusPanel0->setText(QStringLiteral("X: %1, Y: %2").arg(position.x()).arg(position.y()));
}

void EditorController::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint position) {
    const dm::Point p{position.x(), position.y()};
    if (tools_.mouseUp(*canvas_, p) == dm::TextStep::PlaceText) {
        const std::optional<QString> text =
            form_.dialogs().inputText(&form_, QStringLiteral("Enter Text"), QString(), QString());
        tools_.placeText(*canvas_, p, dialogFont_, text.value_or(QString()).toStdString(), glyphs_);
        QGuiApplication::restoreOverrideCursor();
    }
    repaintChanged();
}

void EditorController::Image1Click() {
    if (!form_.FloodFill->isChecked())
        return;
    tools_.floodFillAtLastClick(*canvas_, brushButtonDown(), inkChecked());
    repaintChanged();
}

void EditorController::ApplyBrushButtons() {
    dm::DrawingTools::applyBrushButtons(*canvas_, brushButtonDown(), inkChecked());
}

dm::BrushStyle EditorController::brushButtonDown() const {
    using dm::BrushStyle;
    const std::pair<QToolButton*, BrushStyle> order[] = {
        {form_.ClearBrush, BrushStyle::Clear},
        {form_.SolidBrush, BrushStyle::Solid},
        {form_.CrossBrush, BrushStyle::Cross},
        {form_.DiagCrossBrush, BrushStyle::DiagCross},
        {form_.BDiagonalBrush, BrushStyle::BDiagonal},
        {form_.FDiagonalBrush, BrushStyle::FDiagonal},
        {form_.VerticalBrush, BrushStyle::Vertical},
        {form_.HorizontalBrush, BrushStyle::Horizontal},
    };
    for (const auto& [button, kind] : order)
        if (button->isChecked())
            return kind;
    return BrushStyle::Clear;
}

void EditorController::SetPenStyle(QToolButton* sender) {
    using dm::PenStyle;
    const std::pair<QToolButton*, PenStyle> styles[] = {
        {form_.SolidPen, PenStyle::Solid},
        {form_.DashPen, PenStyle::Dash},
        {form_.DotPen, PenStyle::Dot},
        {form_.DashDotPen, PenStyle::DashDot},
        {form_.DashDotDotPen, PenStyle::DashDotDot},
        {form_.ClearPen, PenStyle::Clear},
    };
    for (const auto& [button, style] : styles)
        if (button == sender)
            tools_.setPenStyle(*canvas_, style);
}

void EditorController::SetBrushStyle(QToolButton* sender) {
    using dm::BrushStyle;
    const std::pair<QToolButton*, BrushStyle> buttons[] = {
        {form_.SolidBrush, BrushStyle::Solid},
        {form_.ClearBrush, BrushStyle::Clear},
        {form_.HorizontalBrush, BrushStyle::Horizontal},
        {form_.VerticalBrush, BrushStyle::Vertical},
        {form_.FDiagonalBrush, BrushStyle::FDiagonal},
        {form_.BDiagonalBrush, BrushStyle::BDiagonal},
        {form_.CrossBrush, BrushStyle::Cross},
        {form_.DiagCrossBrush, BrushStyle::DiagCross},
    };
    for (const auto& [button, kind] : buttons)
        if (button == sender)
            tools_.setBrushButton(*canvas_, kind);
}

void EditorController::penSizeEdited() {
    bool ok = false;
    const int n = form_.PenSize->text().toInt(&ok, 10);
    if (ok && n >= form_.PenWidth->minimum() && n <= form_.PenWidth->maximum())
        form_.PenWidth->setValue(n);
    form_.PenSizeChange();
}

void EditorController::penWidthMoved(int position) {
    const QString text = QString::number(position);
    if (form_.PenSize->text() != text)
        form_.PenSize->setText(text);
}

void EditorController::PenSizeChange() {
    canvas_->setPenWidth(form_.PenWidth->value());
}

void EditorController::cbInkClick() {
    const bool black = inkChecked();
    tools_.setInk(*canvas_, black);
    form_.lblInk->setText(black ? QStringLiteral("BLACK") : QStringLiteral("WHITE"));
}

void EditorController::btnFontClick() {
    FontDialog dialog(&form_);
    dialog.setChoice(dialogFont_);
    QObject::connect(&dialog, &FontDialog::applied, &form_,
                     [this] { form_.guard().run([this] { form_.FontDialog1Apply(); }); });
    openFontDialog_ = &dialog;
    struct Closed {
        FontDialog*& open;
        ~Closed() { open = nullptr; }
    } closed{openFontDialog_};
    if (form_.dialogs().runDialog(dialog))
        dialogFont_ = dialog.choice();
}

void EditorController::FontDialog1Apply() {
    if (openFontDialog_)
        dialogFont_ = openFontDialog_->choice();
    canvas_->setFont(dialogFont_);
}

void EditorController::TextButtonClick() {
    if (tools_.armText())
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}
