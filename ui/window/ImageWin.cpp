/*
 * Builds the main window and passes its events on to controllers that do the work. The constructor
 * lays out the menu and controls, creates the controllers, wires them up, then loads the start
 * state through FormCreate. From then on the handlers are mostly one-line forwards, and several
 * menu entries click the matching button so that both share one path. Settings are read from one
 * file at start and written back when the window closes.
 */
#include "ui/window/ImageWin.h"

#include "settings/OutputSetup.h"
#include "ui/common/StartDirectory.h"
#include "ui/conversion/ConversionController.h"
#include "ui/conversion/OutputFormat.h"
#include "ui/document/DocumentController.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/editor/EditorController.h"
#include "ui/export/ExportController.h"
#include "ui/font/FontTableController.h"
#include "ui/history/UndoController.h"
#include "ui/link/LinkController.h"
#include "ui/link/ViewLog.h"
#include "ui/paste/PasteController.h"
#include "ui/prepare/PrepareController.h"
#include "ui/preview/LcdPreviewWindow.h"
#include "ui/window/AboutBox.h"
#include "ui/window/Dialogs.h"
#include "ui/window/DroppedFiles.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

TImageForm::TImageForm(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), guard_(dialogs, this) {
    setObjectName(QStringLiteral("ImageForm"));
    createMenu();
    createControls();
    // The menu bar's height is added so that kClientHeight remains for the area below it, which is
    // why createMenu() has to run first.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAcceptDrops(true);

    createControllers();
    wireControls();
    wireLink();
    wireEditor();
    wirePaste();
    wireHistory();
    wireLog();
    wireExport();

    // Runs last because it dereferences document_, outputFormat_, prepare_, fontTable_ and
    // LcdPreview, which must exist by then.
    FormCreate();
}

TImageForm::~TImageForm() = default;

// Created on the first call and reused afterwards, with this window as parent.
TAboutBox& TImageForm::aboutBox() {
    if (!aboutBox_)
        aboutBox_ = new TAboutBox(this);
    return *aboutBox_;
}

// Also built on first use. It dereferences document_, so it must not be called before the
// controllers exist.
TNewBmp& TImageForm::newBmp() {
    if (!newBmp_)
        newBmp_ = new TNewBmp(*document_, guard_, this);
    return *newBmp_;
}

// Order matters here: the start directory gives the settings path, and the settings must be open
// before the loads that take settings_.file().
void TImageForm::FormCreate() {
    setWindowTitle(QStringLiteral("DOTMASON Ver 1.6 for BMP images"));
    Memo1->clear();
    startDir_ = startDirectory();
    ImageModified = false;
    document_->createStartPicture();
    // The two strings are joined with no separator added, so one of them must already contain it.
    settings_.open(startDir_ + std::string(dm::kSetupFileName));
    guard_.run([this] { outputFormat_->load(); });
    prepare_->load(*settings_.file());
    fontTable_->load(*settings_.file());
    LcdPreview->load(*settings_.file());
}

void TImageForm::FormShow() {
    if (EepromLog)
        EepromLog->loadLog();
}

// canClose is cleared first, so a declined prompt or an exception on the way leaves the window
// open.
void TImageForm::FormCloseQuery(bool& canClose) {
    canClose = false;
    if (!saveChangesPrompt())
        return;
    // The callback lets the other three write into the same profile file that outputFormat_ is
    // saving. They are the ones FormCreate loads, so a new group of settings needs a line in both
    // places.
    canClose = outputFormat_->saveForClose([this](dm::ProfileFile& file) {
        prepare_->save(file);
        fontTable_->save(file);
        LcdPreview->save(file);
    });
}

void TImageForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event again whenever a hidden window reappears. The flag is set before
    // FormShow runs, so the log is loaded once even if that first attempt fails.
    if (!shown_) {
        shown_ = true;
        guard_.run([this] { FormShow(); });
    }
}

// The link is told of the closing only after the close has been agreed, so a cancelled close
// leaves it running.
void TImageForm::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    guard_.run([&] { FormCloseQuery(canClose); });
    if (canClose) {
        link_->windowClosing();
        event->accept();
    } else {
        event->ignore();
    }
}

// Without acceptance here Qt delivers no drop, so files that dropTarget() does not recognise are
// refused while still being dragged.
void TImageForm::dragEnterEvent(QDragEnterEvent* event) {
    const std::optional<QString> file = droppedFile(event->mimeData());
    if (file && dropTarget(*file))
        event->acceptProposedAction();
}

void TImageForm::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = droppedFile(event->mimeData());
    // The file is classified again because nothing is kept from the drag. A missing file and an
    // unknown kind both end as nullopt and leave through the same return.
    const std::optional<DropTarget> target = file ? dropTarget(*file) : std::nullopt;
    if (!target)
        return;
    event->acceptProposedAction();
    guard_.run([&] {
        switch (*target) {
        case DropTarget::Picture:
            document_->openDropped(*file);
            break;
        case DropTarget::ImportBytes:
            export_->importFile(*file);
            break;
        case DropTarget::FontTable:
            fontTable_->run(startDir_, file->toStdString());
            break;
        }
    });
}

void TImageForm::openAtStart(const QString& name) {
    guard_.run([&] { document_->openFile(name); });
}

// close() leads to closeEvent, so leaving by the button still asks about unsaved changes.
void TImageForm::btnExitClick() {
    close();
}
// click() does nothing on a disabled button, so this entry follows the state of btnExit. The other
// entries that click a button behave alike.
void TImageForm::Exit1Click() {
    btnExit->click();
}
void TImageForm::btnAboutClick() {
    aboutBox().showInFront();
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

void TImageForm::mmiExportCClick() {
    export_->exportCSource();
}
void TImageForm::mmiExportXbmClick() {
    export_->exportXbm();
}
void TImageForm::mmiImportBytesClick() {
    export_->importBytes();
}
void TImageForm::mmiLcdPreviewClick() {
    LcdPreview->showInFront();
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

void TImageForm::btnViewLogClick() {
    if (EepromLog)
        EepromLog->showLog();
}

// The group id is cast unchecked, so the ids in ToolGroup must equal the dm::ToolKind values. The
// pen and brush style groups rely on the same match with their enums.
void TImageForm::LineButtonClick(QAbstractButton* Sender) {
    editor_->chooseTool(static_cast<dm::ToolKind>(ToolGroup->id(Sender)));
}
void TImageForm::EditSelectClick() {
    editor_->chooseSelect();
}
// Button and modifiers are dropped, so the editor cannot tell a left press from a right one. The
// paste box handler below does pass the button on.
void TImageForm::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint Position) {
    editor_->mouseDown(Position);
}
void TImageForm::Image1MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint Position) {
    editor_->mouseMove(Position);
}
void TImageForm::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint Position) {
    editor_->mouseUp(Position);
}
void TImageForm::Image1Click() {
    editor_->clicked();
}
void TImageForm::SetPenStyle(QAbstractButton* Sender) {
    editor_->setPenStyle(static_cast<dm::PenStyle>(PenStyleGroup->id(Sender)));
}
void TImageForm::SetBrushStyle(QAbstractButton* Sender) {
    editor_->setBrushStyle(static_cast<dm::BrushStyle>(BrushStyleGroup->id(Sender)));
}
void TImageForm::PenSizeChange() {
    editor_->applyPenWidth();
}
void TImageForm::cbInkClick() {
    editor_->inkToggled();
}
void TImageForm::btnFontClick() {
    editor_->chooseFont();
}
void TImageForm::FontDialog1Apply() {
    editor_->applyFont();
}
void TImageForm::TextButtonClick() {
    editor_->armText();
}
void TImageForm::EraseSelectionFrame() {
    editor_->eraseSelectionFrame();
}

void TImageForm::mmiUndoClick() {
    undo_->undo();
}
void TImageForm::mmiRedoClick() {
    undo_->redo();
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
// Cut and copy share this path: true comes from the cut entry, false from the copy entry.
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

// Conversion comes first so that showUnits() follows the new result. ConvertVertical() called by
// itself converts without that display step.
void TImageForm::ConvertBtnClick() {
    ConvertVertical();
    conversion_->showUnits();
}
void TImageForm::Button1Click() {
    ConvertHorizontal();
    conversion_->showUnits();
}
void TImageForm::ConvertVertical() {
    conversion_->convert(dm::Layout::Vertical, document_->path());
}
void TImageForm::ConvertHorizontal() {
    conversion_->convert(dm::Layout::Horizontal, document_->path());
}

// The five edit handlers differ only in the Field tag, which tells outputFormat_ which text
// changed.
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

// A false result makes FormCloseQuery stop before any settings are saved.
bool TImageForm::saveChangesPrompt() {
    return document_->saveChangesPrompt();
}

void TImageForm::setPanelSize(int width, int height) {
    document_->setPanelSize(width, height);
}

void TImageForm::mmiPrepareClick() {
    prepare_->run();
}

// nullopt means no file was given, whereas dropEvent calls the same run() with the dropped path.
void TImageForm::mmiFontTableClick() {
    fontTable_->run(startDir_, std::nullopt);
}
