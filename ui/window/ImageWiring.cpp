// Which controller owns which of the main window's controls, and the
// connections from the controls to the window's handlers.
#include "ui/window/ImageWin.h"

#include "ui/conversion/ConversionController.h"
#include "ui/conversion/OutputFormat.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"
#include "ui/editor/EditorController.h"
#include "ui/export/ExportController.h"
#include "ui/font/FontTableController.h"
#include "ui/history/UndoController.h"
#include "ui/link/LinkController.h"
#include "ui/paste/PasteBox.h"
#include "ui/paste/PasteController.h"
#include "ui/prepare/PrepareController.h"
#include "ui/preview/LcdPreviewWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

namespace {

// A disabled item ignores its own shortcut, and some items are only brought
// up to date when their menu opens: the item's keys run `update` first, when
// the window looks for the owner of a key (an edit with the focus takes the
// key before and keeps it for its own use). The item stays the keys' one
// owner: a second owner of the same keys would make them ambiguous, and
// then neither acts.
class UpdateBeforeKeys : public QObject {
public:
    // The guard is kept by reference, so it must outlive the key events this filter sees; the
    // update is moved in and belongs to the filter.
    UpdateBeforeKeys(const ErrorGuard& guard, QAction* item, std::function<void()> update,
                     QObject* parent)
        : QObject(parent), guard_(guard), item_(item), update_(std::move(update)) {}

    // Qt sends ShortcutOverride before it matches a key against the shortcuts, so the update can
    // still enable or disable the item for this very key press. With Ctrl+Z among the item's
    // shortcuts, Ctrl+Z runs the update, while Ctrl+Shift+Z does so only if it is listed too. A
    // shortcut made of several key strokes does not match, because one key event yields a sequence
    // of one combination.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            item_->shortcuts().contains(
                QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination())))
            guard_.run(update_);
        // The base class answers false, so the event travels on and the shortcut lookup still
        // takes place. Returning true would swallow the key.
        return QObject::eventFilter(watched, event);
    }

private:
    const ErrorGuard& guard_;
    QAction* item_;
    std::function<void()> update_;
};

// Installing a filter does not hand over its ownership, so the window is also made its parent and
// deletes it. Each call adds one more filter, which looks for the keys of its own item.
void keysUpdateFirst(const ErrorGuard& g, QWidget* window, QAction* item,
                     const std::function<void()>& update) {
    window->installEventFilter(new UpdateBeforeKeys(g, item, update, window));
}

} // namespace

// Builds the controllers in the order of their dependencies: a later one is handed references to
// earlier ones by dereferencing their pointers, so moving a block up can dereference an empty
// pointer. The controls must exist already, because their pointers are read here into the small
// control structs. Connections are left to the wire methods, which need these objects as senders.
void TImageForm::createControllers() {
    // Comes first because document_ takes the controller itself and link_ takes its state. The
    // five format edits go to outputFormat_ as well, and edMCUBuff and edTxDelim to link_, so a
    // change to one of these fields concerns two controllers.
    conversion_ =
        std::make_unique<ConversionController>(ConversionControls{.Memo1 = Memo1,
                                                                  .lbSize = lbSize,
                                                                  .lblXu = lblXu,
                                                                  .lblYu = lblYu,
                                                                  .edLineHdr = edLineHdr,
                                                                  .edLineTrlr = edLineTrlr,
                                                                  .edFrmt = edFrmt,
                                                                  .edNumSep = edNumSep,
                                                                  .edExt = edExt,
                                                                  .cbLF = cbLF,
                                                                  .edMCUBuff = edMCUBuff,
                                                                  .edTxDelim = edTxDelim},
                                               *Image1);
    // The room is the client area less the status bar: 648 wide and 569 - 19 = 550 high. It
    // follows the window's constants, so a new status bar height needs no change here.
    document_ = std::make_unique<DocumentController>(
        DocumentControls{.window = this,
                         .ClientScroll = ClientScroll,
                         .Client = Client,
                         .Panel1 = Panel1,
                         .Image1 = Image1,
                         .btnZoom = btnZoom,
                         .room = QSize(kClientWidth, kClientHeight - kStatusHeight)},
        dialogs_, startDir_, *conversion_, ImageModified);
    outputFormat_ = std::make_unique<OutputFormat>(OutputFormatControls{.window = this,
                                                                        .edLineHdr = edLineHdr,
                                                                        .edLineTrlr = edLineTrlr,
                                                                        .edFrmt = edFrmt,
                                                                        .edNumSep = edNumSep,
                                                                        .edExt = edExt},
                                                   dialogs_, settings_);
    // Needs conversion_ for the conversion state in its last argument. StatusPanel1 goes here,
    // while StatusPanel0 goes to the editor, so the two panels have separate owners.
    link_ = std::make_unique<LinkController>(LinkControls{.window = this,
                                                          .btnComSetup = btnComSetup,
                                                          .btnComOpen = btnComOpen,
                                                          .btnCommSave = btnCommSave,
                                                          .Button3 = Button3,
                                                          .btnWrLCD = btnWrLCD,
                                                          .btnEepSave = btnEepSave,
                                                          .btnEepReead = btnEepReead,
                                                          .lblComm = lblComm,
                                                          .ComLed1 = ComLed1,
                                                          .RxLed = RxLed,
                                                          .TxLed = TxLed,
                                                          .edInBuff = edInBuff,
                                                          .edOutBuff = edOutBuff,
                                                          .edRTO = edRTO,
                                                          .edWTO = edWTO,
                                                          .edChrDelay = edChrDelay,
                                                          .StatusPanel1 = StatusPanel1,
                                                          .edStartChr = edStartChr,
                                                          .edTxDelim = edTxDelim,
                                                          .edMCUBuff = edMCUBuff,
                                                          .edLcdX = edLcdX,
                                                          .edLcdY = edLcdY,
                                                          .edEepAddr = edEepAddr,
                                                          .cbCLR = cbCLR},
                                             dialogs_, conversion_->state());
    // Gets the button groups, not the single tool and style buttons, so a button has to be in its
    // group for the editor's wiring to notice it.
    editor_ = std::make_unique<EditorController>(EditorControls{.window = this,
                                                                .Image1 = Image1,
                                                                .ToolGroup = ToolGroup,
                                                                .PenStyleGroup = PenStyleGroup,
                                                                .BrushStyleGroup = BrushStyleGroup,
                                                                .PenSize = PenSize,
                                                                .PenWidth = PenWidth,
                                                                .cbInk = cbInk,
                                                                .lblInk = lblInk,
                                                                .StatusPanel0 = StatusPanel0},
                                                 dialogs_, guard_);
    // Paste knows the editor, but the editor is built earlier and cannot be given paste here. The
    // way back is the callback that wirePaste sets.
    paste_ = std::make_unique<PasteController>(
        PasteControls{
            .mmiCut = mmiCut, .mmiCopy = mmiCopy, .mmiPaste = mmiPaste, .pbPasteBox = pbPasteBox},
        *editor_);
    prepare_ =
        std::make_unique<PrepareController>(PrepareControls{.window = this}, dialogs_, *document_);
    fontTable_ = std::make_unique<FontTableController>(FontTableControls{.window = this}, dialogs_,
                                                       *document_);
    // Needs both the editor and the document, so it can't be built before either. Neither of them
    // is handed the undo controller; their steps reach it through the signals joined in
    // wireHistory.
    undo_ = std::make_unique<UndoController>(
        UndoControls{.mmiUndo = mmiUndo, .mmiRedo = mmiRedo, .Image1 = Image1}, *editor_,
        *document_);
    export_ = std::make_unique<ExportController>(
        ExportControls{.window = this, .status = StatusBar1}, dialogs_, *document_, settings_);
    // The callback looks up document_ when it is called, so a remembered name is resolved by the
    // document controller as it stands at that moment, not as it was at start-up.
    LcdPreview = new LcdPreviewWindow(
        dialogs_, guard_,
        [this](const QString& remembered) { return document_->inDocumentFolder(remembered); },
        this);
}

// Must run after createControllers, since conversion_ is a sender here. The button and menu
// handlers take no arguments, so the checked flag that clicked and triggered carry is dropped.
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
    g.connect(mmiPrepare, &QAction::triggered, [this] { mmiPrepareClick(); });
    g.connect(mmiFontTable, &QAction::triggered, [this] { mmiFontTableClick(); });

    g.connect(ConvertBtn, &QPushButton::clicked, [this] { ConvertBtnClick(); });
    // One conversion is announced to several receivers: the link, which learns only that it
    // happened, the export controller, which gets the bytes, and the preview, joined in
    // wireExport.
    g.connect(conversion_.get(), &ConversionController::converted,
              [this] { link_->pictureConverted(); });
    g.connect(conversion_.get(), &ConversionController::converted,
              [this](const dm::PictureBytes& bytes) { export_->conversionMade(bytes); });
    g.connect(Button1, &QPushButton::clicked, [this] { Button1Click(); });

    // textChanged also fires when code sets the text, unlike textEdited, so filling these fields
    // from a program path runs the same handlers as typing does.
    g.connect(edLineHdr, &QLineEdit::textChanged, [this] { edLineHdrChange(); });
    g.connect(edLineTrlr, &QLineEdit::textChanged, [this] { edLineTrlrChange(); });
    g.connect(edFrmt, &QLineEdit::textChanged, [this] { edFrmtChange(); });
    g.connect(edNumSep, &QLineEdit::textChanged, [this] { edNumSepChange(); });
    g.connect(edExt, &QLineEdit::textChanged, [this] { edExtChange(); });
}

// Joins only the buttons. The edits handed to link_ get no connection here, so typing in them
// triggers nothing through this method.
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

// The lambda holds just the window, so this can be wired while EepromLog is still null; the log
// matters only once the button is clicked.
void TImageForm::wireLog() {
    guard_.connect(btnViewLog, &QPushButton::clicked, [this] { btnViewLogClick(); });
}

// Needs export_ and conversion_ as senders. LcdPreview is read when a signal arrives and is not
// tested for null, so it must be set before the first export or conversion.
void TImageForm::wireExport() {
    const ErrorGuard& g = guard_;
    g.connect(mmiExportC, &QAction::triggered, [this] { mmiExportCClick(); });
    g.connect(mmiExportXbm, &QAction::triggered, [this] { mmiExportXbmClick(); });
    g.connect(mmiImportBytes, &QAction::triggered, [this] { mmiImportBytesClick(); });
    g.connect(mmiLcdPreview, &QAction::triggered, [this] { mmiLcdPreviewClick(); });
    // The preview has two sources. An export passes the whole byte record with a text naming it; a
    // conversion passes the record's fields one by one.
    g.connect(export_.get(), &ExportController::exported,
              [this](const dm::PictureBytes& bytes, const QString& what) {
                  LcdPreview->exportMade(bytes, what);
              });
    // The preview follows every conversion with the bytes it wrote.
    g.connect(conversion_.get(), &ConversionController::converted,
              [this](const dm::PictureBytes& bytes) {
                  LcdPreview->conversionMade(bytes.bytes, bytes.width, bytes.height, bytes.format);
              });
}

void TImageForm::wireEditor() {
    const ErrorGuard& g = guard_;
    // The lambdas below capture the controller itself through this reference, not the local name,
    // so they stay valid after the method returns. They would dangle if editor_ were later
    // replaced by a new object.
    EditorController& e = *editor_;
    // Both directions are passed on: in an exclusive group, a change of tool reports the button
    // that goes up as well as the one that goes down, and the flag tells them apart.
    g.connect(ToolGroup, &QButtonGroup::idToggled,
              [&e](int id, bool down) { e.toolToggled(id, down); });
    // A click on the style button that is down changes no check state but
    // applies its style again (a brush button may have set the pen's colour
    // meanwhile); every other way of pressing one comes as a toggle.
    const auto styleGroup = [&g](QButtonGroup* group, auto handler) {
        // Clicking a style button that is up runs the handler twice, once for the toggle and once
        // for the click. From SolidPen to DashPen, SetPenStyle gets DashPen both times, so the
        // handlers must bear being repeated.
        g.connect(group, &QButtonGroup::buttonClicked, handler);
        // The handler is captured by value because the parameter is gone when styleGroup returns.
        // The release of the former button is ignored, or its style would be applied too.
        g.connect(group, &QButtonGroup::buttonToggled, [handler](QAbstractButton* b, bool down) {
            if (down)
                handler(b);
        });
    };
    styleGroup(PenStyleGroup, [this](QAbstractButton* b) { SetPenStyle(b); });
    styleGroup(BrushStyleGroup, [this](QAbstractButton* b) { SetBrushStyle(b); });
    // The edit and the scroll bar show the same width, and both signals also fire on changes made
    // by code. Neither fires when the value stays the same, which is what lets an update from one
    // to the other come to rest.
    g.connect(PenSize, &QLineEdit::textChanged, [&e] { e.penSizeEdited(); });
    g.connect(PenWidth, &QScrollBar::valueChanged, [&e](int v) { e.penWidthMoved(v); });
    // toggled, unlike clicked, also reports a check state set by code.
    g.connect(cbInk, &QCheckBox::toggled, [this] { cbInkClick(); });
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
    g.connect(&e, &EditorController::pictureEdited, [this] { document_->markModified(); });
    // The document is built before the editor and is not handed it, so this signal is its way to
    // have the editor settle when the picture is wanted.
    g.connect(document_.get(), &DocumentController::pictureWanted, [&e] { e.settle(); });
}

// Collects the finished steps of the editor, paste and document in one history and carries the
// modified state back to the document. All four controllers must exist by now.
void TImageForm::wireHistory() {
    const ErrorGuard& g = guard_;
    UndoController& u = *undo_;
    g.connect(mmiUndo, &QAction::triggered, [this] { mmiUndoClick(); });
    g.connect(mmiRedo, &QAction::triggered, [this] { mmiRedoClick(); });
    // Undo and redo are refreshed on two paths: here before their keys are matched, and below when
    // the Edit menu opens. Without this one, a key could meet an item still disabled from an
    // earlier state.
    for (QAction* item : {mmiUndo, mmiRedo})
        keysUpdateFirst(g, this, item, [&u] { u.refresh(); });
    g.connect(mmiEdit, &QMenu::aboutToShow, [&u] { u.refresh(); });
    // Shared by the three sources of steps that are described by a name and a changed area, so
    // they enter the history in the same way.
    const auto record = [&u](const QString& name, const dm::Rect& area) { u.record(name, area); };
    g.connect(editor_.get(), &EditorController::stepFinished, record);
    g.connect(paste_.get(), &PasteController::stepFinished, record);
    g.connect(document_.get(), &DocumentController::stepFinished, record);
    // This kind of step brings the state from before it instead of an area, so it is recorded by a
    // separate call.
    g.connect(document_.get(), &DocumentController::pictureStepFinished,
              [&u](const QString& name, const dm::History::Attachment& before) {
                  u.recordPicture(name, before);
              });
    // A fresh history has two receivers: the undo controller restarts, and the editor is told that
    // a document has started.
    g.connect(document_.get(), &DocumentController::historyStarts, [&u] { u.restart(); });
    g.connect(document_.get(), &DocumentController::historyStarts,
              [this] { editor_->documentStarted(); });
    g.connect(document_.get(), &DocumentController::saved, [&u] { u.markSaved(); });
    g.connect(editor_.get(), &EditorController::midChangeToggled, [&u] { u.refresh(); });
    // A floating paste is dropped, not committed, before a restore; committing it would edit the
    // picture just as an earlier state is about to return.
    g.connect(&u, &UndoController::aboutToRestore, [this] { paste_->dropPaste(); });
    // The counterpart of the saved signal above: the document reports a save to the history, and
    // the history reports back whether the picture now counts as modified.
    g.connect(&u, &UndoController::modifiedChanged,
              [this](bool modified) { document_->setModified(modified); });
}

void TImageForm::wirePaste() {
    const ErrorGuard& g = guard_;
    PasteController& p = *paste_;
    g.connect(mmiEdit, &QMenu::aboutToShow, [this] { mmiEditClick(); });
    g.connect(mmiCut, &QAction::triggered, [this] { mmiCutClick(); });
    g.connect(mmiCopy, &QAction::triggered, [this] { mmiCopyClick(); });
    g.connect(mmiPaste, &QAction::triggered, [this] { mmiPasteClick(); });
    // Runs the paste controller's own update before the keys of cut, copy and paste are matched,
    // since the menu may not have been opened since the selection or clipboard changed.
    for (QAction* item : {mmiCut, mmiCopy, mmiPaste})
        keysUpdateFirst(g, this, item, [&p] { p.editMenuOpening(); });
    g.connect(&p.box(), &PasteBox::mouseDown,
              [this](Qt::MouseButton b, QPoint at) { pbPasteBoxMouseDown(b, at); });
    g.connect(&p.box(), &PasteBox::mouseMove, [this](QPoint at) { pbPasteBoxMouseMove(at); });
    g.connect(&p.box(), &PasteBox::mouseUp,
              [this](Qt::MouseButton b, QPoint at) { pbPasteBoxMouseUp(b, at); });
    // Clipboard changes arrive as a signal, so they are handled even while the Edit menu is
    // closed.
    g.connect(&p.clipboard(), &Clipboard::changed, [this] { WMDrawClipboard(); });
    g.connect(&p, &PasteController::pictureEdited, [this] { document_->markModified(); });
    // A callback, not a signal: it lets the editor have a floating paste committed without knowing
    // the paste controller. It goes through the window's CommitPaste, so the editor depends on
    // neither.
    editor_->setCommitPaste([this] { CommitPaste(); });
}
