#include "ui/window/ImageWin.h"

#include "ui/conversion/ConversionController.h"
#include "ui/conversion/OutputFormat.h"
#include "ui/document/DocumentController.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"
#include "ui/editor/EditorController.h"
#include "ui/link/LinkController.h"
#include "ui/link/ViewLog.h"
#include "ui/paste/PasteBox.h"
#include "ui/paste/PasteController.h"
#include "ui/window/AboutBox.h"
#include "ui/window/Dialogs.h"
#include "ui/window/StartUp.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Room kept right of and below a picture area that has grown past the client area.
constexpr int kScrollMargin = 8;

} // namespace

TImageForm::TImageForm(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), guard_(dialogs, this) {
    setObjectName(QStringLiteral("ImageForm"));
    createMenu();
    createControls();
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    document_ = std::make_unique<DocumentController>(*this);
    conversion_ = std::make_unique<ConversionController>(*this);
    outputFormat_ = std::make_unique<OutputFormat>(*this);
    link_ = std::make_unique<LinkController>(*this);
    editor_ = std::make_unique<EditorController>(*this);
    paste_ = std::make_unique<PasteController>(*this);
    wireControls();
    wireLink();
    wireEditor();
    wirePaste();
    wireLog();

    FormCreate();
}

TImageForm::~TImageForm() = default;

void TImageForm::wireControls() {
    const ErrorGuard& g = guard_;
    g.connect(btnOpen, &QPushButton::clicked, [this] { btnOpenClick(); });
    g.connect(btnBMPNew, &QPushButton::clicked, [this] { btnBMPNewClick(); });
    g.connect(btnAbout, &QPushButton::clicked, [this] { btnAboutClick(); });
    g.connect(btnBMPSave, &QPushButton::clicked, [this] { btnBMPSaveClick(); });
    g.connect(btnClear, &QPushButton::clicked, [this] { btnClearClick(); });
    g.connect(btnZoom, &QPushButton::clicked, [this] { btnZoomClick(); });
    g.connect(btnExit, &QPushButton::clicked, [this] { btnExitClick(); });

    g.connect(New1, &QAction::triggered, [this] { New1Click(); });
    g.connect(Open1, &QAction::triggered, [this] { Open1Click(); });
    g.connect(mmiSaveFile, &QAction::triggered, [this] { mmiSaveFileClick(); });
    g.connect(Exit1, &QAction::triggered, [this] { Exit1Click(); });
    g.connect(About, &QAction::triggered, [this] { AboutClick(); });

    g.connect(ConvertBtn, &QPushButton::clicked, [this] { ConvertBtnClick(); });
    g.connect(Button1, &QPushButton::clicked, [this] { Button1Click(); });

    g.connect(edLineHdr, &QLineEdit::textChanged, [this] { edLineHdrChange(); });
    g.connect(edLineTrlr, &QLineEdit::textChanged, [this] { edLineTrlrChange(); });
    g.connect(edFrmt, &QLineEdit::textChanged, [this] { edFrmtChange(); });
    g.connect(edNumSep, &QLineEdit::textChanged, [this] { edNumSepChange(); });
    g.connect(edExt, &QLineEdit::textChanged, [this] { edExtChange(); });
}

void TImageForm::FormCreate() {
    setWindowTitle(QStringLiteral("DOTMASON Ver 1.6 for BMP images"));
    Memo1->clear();
    state_.StartDir = startDirectory();
    ImageModified = false;
    document_->createStartPicture();
    state_.PanelNormalWidth = Panel1->width();
    state_.PanelNormalHeight = Panel1->height();
    guard_.run([this] { outputFormat_->load(); });
}

void TImageForm::FormShow() {
    if (EepromLog)
        EepromLog->loadLog();
}

void TImageForm::FormCloseQuery(bool& canClose) {
    canClose = false;
    if (!saveChangesPrompt())
        return;
    canClose = outputFormat_->saveForClose();
}

void TImageForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        guard_.run([this] { FormShow(); });
    }
}

void TImageForm::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    guard_.run([&] { FormCloseQuery(canClose); });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TImageForm::btnExitClick() {
    close();
}
void TImageForm::Exit1Click() {
    btnExit->click();
}
void TImageForm::btnAboutClick() {
    AboutBox->showInFront();
}
void TImageForm::AboutClick() {
    btnAbout->click();
}
void TImageForm::New1Click() {
    btnBMPNew->click();
}
void TImageForm::Open1Click() {
    btnOpen->click();
}
void TImageForm::mmiSaveFileClick() {
    btnBMPSave->click();
}

void TImageForm::btnBMPNewClick() {
    document_->newPicture();
}
void TImageForm::btnOpenClick() {
    document_->open();
}
void TImageForm::btnBMPSaveClick() {
    document_->save();
}
void TImageForm::btnClearClick() {
    document_->clear();
}
void TImageForm::btnZoomClick() {
    document_->zoom();
}

void TImageForm::wireLink() {
    const ErrorGuard& g = guard_;
    g.connect(btnComSetup, &QPushButton::clicked, [this] { btnComSetupClick(); });
    g.connect(btnComOpen, &QPushButton::clicked, [this] { btnComOpenClick(); });
    g.connect(btnCommSave, &QPushButton::clicked, [this] { btnCommSaveClick(); });
    g.connect(Button3, &QPushButton::clicked, [this] { Button3Click(); });
    g.connect(btnWrLCD, &QPushButton::clicked, [this] { btnWrLCDClick(); });
    g.connect(btnEepSave, &QPushButton::clicked, [this] { btnEepSaveClick(); });
    g.connect(btnEepReead, &QPushButton::clicked, [this] { btnEepReeadClick(); });
}
void TImageForm::btnComSetupClick() {
    link_->setup();
}
void TImageForm::btnComOpenClick() {
    link_->openOrClose();
}
void TImageForm::btnCommSaveClick() {
    link_->store();
}
void TImageForm::Button3Click() {
    link_->load();
}
void TImageForm::btnWrLCDClick() {
    link_->writeLcd();
}
void TImageForm::btnEepSaveClick() {
    link_->writeEeprom();
}
void TImageForm::btnEepReeadClick() {
    link_->eepromToLcd();
}

void TImageForm::wireLog() {
    guard_.connect(btnViewLog, &QPushButton::clicked, [this] { btnViewLogClick(); });
}
void TImageForm::btnViewLogClick() {
    if (EepromLog)
        EepromLog->showLog();
}

void TImageForm::wireEditor() {
    const ErrorGuard& g = guard_;
    EditorController& e = *editor_;
    for (QToolButton* b : {LineButton, RectangleButton, EllipseButton, RoundRectButton, EditSelect,
                           PenButton, FloodFill})
        g.connect(b, &QToolButton::clicked, [&e, b] { e.toolButtonClicked(b); });
    for (QToolButton* b : {SolidPen, DashPen, DotPen, DashDotPen, DashDotDotPen, ClearPen})
        g.connect(b, &QToolButton::clicked, [this, b] { SetPenStyle(b); });
    for (QToolButton* b : {SolidBrush, ClearBrush, HorizontalBrush, VerticalBrush, FDiagonalBrush,
                           BDiagonalBrush, CrossBrush, DiagCrossBrush})
        g.connect(b, &QToolButton::clicked, [this, b] { SetBrushStyle(b); });
    g.connect(PenSize, &QLineEdit::textChanged, [&e] { e.penSizeEdited(); });
    g.connect(PenWidth, &QScrollBar::valueChanged, [&e](int v) { e.penWidthMoved(v); });
    g.connect(cbInk, &QCheckBox::clicked, [this] { cbInkClick(); });
    g.connect(btnFont, &QPushButton::clicked, [this] { btnFontClick(); });
    g.connect(TextButton, &QToolButton::clicked, [this] { TextButtonClick(); });
    g.connect(
        Image1, &PictureView::mouseDown,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Image1MouseDown(b, m, p); });
    g.connect(Image1, &PictureView::mouseMove,
              [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) {
                  Image1MouseMove(b, m, p);
              });
    g.connect(
        Image1, &PictureView::mouseUp,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Image1MouseUp(b, m, p); });
    g.connect(Image1, &PictureView::clicked, [this] { Image1Click(); });
    g.connect(Image1, &PictureView::pictureReplaced, [&e] { e.pictureReplaced(); });
}
void TImageForm::LineButtonClick(QToolButton* Sender) {
    editor_->LineButtonClick(Sender);
}
void TImageForm::EditSelectClick() {
    editor_->EditSelectClick();
}
void TImageForm::Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                 QPoint Position) {
    editor_->Image1MouseDown(Button, Shift, Position);
}
void TImageForm::Image1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift,
                                 QPoint Position) {
    editor_->Image1MouseMove(Buttons, Shift, Position);
}
void TImageForm::Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                               QPoint Position) {
    editor_->Image1MouseUp(Button, Shift, Position);
}
void TImageForm::Image1Click() {
    editor_->Image1Click();
}
void TImageForm::SetPenStyle(QToolButton* Sender) {
    editor_->SetPenStyle(Sender);
}
void TImageForm::SetBrushStyle(QToolButton* Sender) {
    editor_->SetBrushStyle(Sender);
}
void TImageForm::PenSizeChange() {
    editor_->PenSizeChange();
}
void TImageForm::cbInkClick() {
    editor_->cbInkClick();
}
void TImageForm::btnFontClick() {
    editor_->btnFontClick();
}
void TImageForm::FontDialog1Apply() {
    editor_->FontDialog1Apply();
}
void TImageForm::TextButtonClick() {
    editor_->TextButtonClick();
}
void TImageForm::PaintShape(dm::Point From, dm::Point To, dm::PenMode Mode) {
    editor_->PaintShape(From, To, Mode);
}
void TImageForm::ApplyToolStyle() {
    editor_->ApplyToolStyle();
}
void TImageForm::EraseSelectionFrame() {
    editor_->EraseSelectionFrame();
}
void TImageForm::ApplyBrushButtons() {
    editor_->ApplyBrushButtons();
}

void TImageForm::wirePaste() {
    const ErrorGuard& g = guard_;
    PasteController& p = *paste_;
    g.connect(mmiEdit, &QMenu::aboutToShow, [this] { mmiEditClick(); });
    g.connect(mmiCut, &QAction::triggered, [this] { mmiCutClick(); });
    g.connect(mmiCopy, &QAction::triggered, [this] { mmiCopyClick(); });
    g.connect(mmiPaste, &QAction::triggered, [this] { mmiPasteClick(); });
    // A disabled item ignores its own shortcut, and Cut and Copy are only
    // brought up to date when the menu opens; these keys update them first.
    for (QAction* item : {mmiCut, mmiCopy, mmiPaste}) {
        item->setShortcutContext(Qt::WidgetShortcut);
        auto* key = new QShortcut(item->shortcut(), this);
        g.connect(key, &QShortcut::activated, [&p, item] { p.shortcutPressed(item); });
    }
    g.connect(&p.box(), &PasteBox::mouseDown,
              [this](Qt::MouseButton b, QPoint at) { pbPasteBoxMouseDown(b, at); });
    g.connect(&p.box(), &PasteBox::mouseMove, [this](QPoint at) { pbPasteBoxMouseMove(at); });
    g.connect(&p.box(), &PasteBox::mouseUp,
              [this](Qt::MouseButton b, QPoint at) { pbPasteBoxMouseUp(b, at); });
    g.connect(&p.clipboard(), &Clipboard::changed, [this] { WMDrawClipboard(); });
    editor_->setCommitPaste([this] { CommitPaste(); });
}
void TImageForm::mmiEditClick() {
    paste_->editMenuOpening();
}
void TImageForm::mmiCutClick() {
    CopySelection(true);
}
void TImageForm::mmiCopyClick() {
    CopySelection(false);
}
void TImageForm::mmiPasteClick() {
    paste_->paste();
}
void TImageForm::CopySelection(bool Cut) {
    paste_->copySelection(Cut);
}
void TImageForm::CommitPaste() {
    paste_->commitPaste();
}
void TImageForm::pbPasteBoxMouseDown(Qt::MouseButton Button, QPoint Position) {
    paste_->boxMouseDown(Button, Position);
}
void TImageForm::pbPasteBoxMouseMove(QPoint Position) {
    paste_->boxMouseMove(Position);
}
void TImageForm::pbPasteBoxMouseUp(Qt::MouseButton, QPoint) {
    paste_->boxMouseUp();
}
void TImageForm::WMDrawClipboard() {
    paste_->clipboardChanged();
}

void TImageForm::ConvertBtnClick() {
    ConvertVertical();
    conversion_->showUnits();
}
void TImageForm::Button1Click() {
    ConvertHorizontal();
    conversion_->showUnits();
}
void TImageForm::ConvertVertical() {
    conversion_->convert(dm::Layout::Vertical);
}
void TImageForm::ConvertHorizontal() {
    conversion_->convert(dm::Layout::Horizontal);
}

void TImageForm::edLineHdrChange() {
    outputFormat_->changed(OutputFormat::Field::LineHdr);
}
void TImageForm::edLineTrlrChange() {
    outputFormat_->changed(OutputFormat::Field::LineTrlr);
}
void TImageForm::edFrmtChange() {
    outputFormat_->changed(OutputFormat::Field::Frmt);
}
void TImageForm::edNumSepChange() {
    outputFormat_->changed(OutputFormat::Field::NumSep);
}
void TImageForm::edExtChange() {
    outputFormat_->changed(OutputFormat::Field::Ext);
}

bool TImageForm::saveChangesPrompt() {
    return document_->saveChangesPrompt();
}

void TImageForm::setPanelSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    Panel1->resize(width, height);
    if (auto* bevel = Panel1->findChild<QFrame*>(QStringLiteral("Panel1Bevel")))
        bevel->setGeometry(1, 1, std::max(width - 2, 0), std::max(height - 2, 0));
    Image1->setGeometry(2, 2, std::max(width - 4, 0), std::max(height - 4, 0));
    const QRect panel = Panel1->geometry();
    const int wide = panel.right() + 1 + kScrollMargin;
    const int tall = panel.bottom() + 1 + kScrollMargin;
    // The room is measured without scroll bars, as the viewport shrinks while
    // they show. A bar along one edge takes its thickness from the other
    // direction, and the client fills exactly what is left, so a bar appears
    // only where something lies beyond the room.
    const int roomWidth = kClientWidth;
    const int roomHeight = kClientHeight - kStatusHeight;
    const int barHeight = ClientScroll->horizontalScrollBar()->sizeHint().height();
    const int barWidth = ClientScroll->verticalScrollBar()->sizeHint().width();
    bool across = wide > roomWidth;
    bool down = tall > roomHeight - (across ? barHeight : 0);
    across = wide > roomWidth - (down ? barWidth : 0);
    Client->resize(std::max(roomWidth - (down ? barWidth : 0), wide),
                   std::max(roomHeight - (across ? barHeight : 0), tall));
}
