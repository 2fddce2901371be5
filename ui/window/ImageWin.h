#pragma once

#include "ui/common/SettingsFile.h"
#include "ui/window/ErrorGuard.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QStatusBar;
class QToolButton;

class ComLed;
class ConversionController;
class Dialogs;
class DocumentController;
class EditorController;
class ExportController;
class LcdPreviewWindow;
class LinkController;
class OutputFormat;
class PasteBox;
class PasteController;
class UndoController;
class PictureView;
class PrepareController;
class FontTableController;
class TAboutBox;
class TEepromLog;
class TNewBmp;

// The main window. Its controls carry the names users and assistive tools find
// them by; each handler forwards to the collaborator that owns its concern.
class TImageForm : public QMainWindow {
    Q_OBJECT
public:
    // The client area below the menu bar; the status bar takes its foot.
    static constexpr int kClientWidth = 648;
    static constexpr int kClientHeight = 569;
    static constexpr int kStatusHeight = 19;

    explicit TImageForm(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TImageForm() override;

    Dialogs& dialogs() { return dialogs_; }
    const ErrorGuard& guard() const { return guard_; }
    // The working directory at start-up, ending in "/": the settings file and
    // the dialogs of a picture without a folder start there.
    const std::string& startDir() const { return startDir_; }
    SettingsFile& settings() { return settings_; }
    ConversionController& conversion() { return *conversion_; }
    DocumentController& document() { return *document_; }
    EditorController& editor() { return *editor_; }
    LinkController& link() { return *link_; }
    OutputFormat& outputFormat() { return *outputFormat_; }
    PasteController& paste() { return *paste_; }
    UndoController& undo() { return *undo_; }

    // The secondary windows, made after the main window (see StartUp.h). The
    // About box and the New picture dialog are made when first wanted: the
    // first frame does not wait for them.
    TAboutBox& aboutBox();
    TNewBmp& newBmp();
    TEepromLog* EepromLog = nullptr;
    LcdPreviewWindow* LcdPreview = nullptr;

    // The picture changed since the last open, new or save.
    bool ImageModified = false;

    // --- menu
    QMenu* mmiFile;
    QAction* New1;
    QAction* Open1;
    QAction* mmiSaveFile;
    QAction* mmiExportC;
    QAction* mmiExportXbm;
    QAction* mmiImportBytes;
    QAction* Exit1;
    QAction* About;
    QMenu* mmiEdit;
    QAction* mmiUndo;
    QAction* mmiRedo;
    QAction* mmiCut;
    QAction* mmiCopy;
    QAction* mmiPaste;
    QMenu* mmiImage;
    QAction* mmiPrepare;
    QAction* mmiFontTable;
    QAction* mmiLcdPreview;

    // --- the client area: scrolls when the picture area grows past it
    QScrollArea* ClientScroll;
    QWidget* Client;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0; // "Status", later the mouse position
    QLabel* StatusPanel1; // transfer progress

    // --- logo frame
    QGroupBox* LogoFrame;
    QLabel* lblProduct;
    QLabel* lblVersion;
    QPushButton* btnOpen;
    QPushButton* btnBMPNew;
    QPushButton* btnAbout;
    QPushButton* btnBMPSave;

    // --- "ExtEeprom"
    QGroupBox* EepromFrame;
    QLabel* lblEepAddr;
    QLineEdit* edEepAddr;
    QPushButton* btnEepSave;
    QPushButton* btnEepReead;
    QPushButton* btnViewLog;

    // --- "MCU Params"
    QGroupBox* McuFrame;
    QLabel* lblMCUBuff;
    QLineEdit* edMCUBuff;
    QLabel* lblStartChr;
    QLineEdit* edStartChr;
    QLabel* lblTxDelim;
    QLineEdit* edTxDelim;

    // --- "Comm Port"
    QGroupBox* CommFrame;
    QPushButton* btnComSetup;
    QPushButton* btnCommSave;
    QPushButton* btnComOpen;
    QPushButton* Button3;
    QLabel* lblComm;
    ComLed* ComLed1;
    ComLed* RxLed;
    ComLed* TxLed;
    QLabel* lblRx;
    QLabel* lblTx;
    QLabel* lblInBuff;
    QLineEdit* edInBuff;
    QLabel* lblOutBuff;
    QLineEdit* edOutBuff;
    QLabel* lblRTO;
    QLineEdit* edRTO;
    QLabel* lblWTO;
    QLineEdit* edWTO;
    QLabel* lblChrDelay;
    QLineEdit* edChrDelay;
    QLabel* lblChrDelayUnit;

    // --- "Image Conversion" / "LCD Start Position"
    QGroupBox* ConversionFrame;
    QPushButton* ConvertBtn;
    QPushButton* Button1;
    QLabel* lblByteMatrix;
    QLabel* lblLcdStart;
    QLabel* lblLcdX;
    QLineEdit* edLcdX;
    QLabel* lblXu;
    QLabel* lblLcdY;
    QLineEdit* edLcdY;
    QLabel* lblYu;
    QPushButton* btnWrLCD;
    QCheckBox* cbCLR;

    // --- "Drawing Tools"
    QGroupBox* ToolsFrame;
    QButtonGroup* ToolGroup; // the tool buttons and FloodFill
    QLabel* lblText;
    QToolButton* TextButton;
    QLabel* lblEdit;
    QToolButton* EditSelect;
    QToolButton* LineButton;
    QToolButton* RectangleButton;
    QToolButton* PenButton;
    QToolButton* EllipseButton;
    QToolButton* RoundRectButton;
    QToolButton* FloodFill;

    // --- "Options"
    QGroupBox* OptionsFrame;
    QPushButton* btnFont;
    QLabel* lblPenSize;
    QLineEdit* PenSize;
    QScrollBar* PenWidth; // the up-down beside PenSize: 1 to 100
    QCheckBox* cbInk;
    QLabel* lblInk;
    QLabel* lblPenStyle;
    QButtonGroup* PenStyleGroup;
    QToolButton* SolidPen;
    QToolButton* DashPen;
    QToolButton* DotPen;
    QToolButton* DashDotPen;
    QToolButton* DashDotDotPen;
    QToolButton* ClearPen;
    QLabel* lblBrushStyle;
    QButtonGroup* BrushStyleGroup;
    QToolButton* SolidBrush;
    QToolButton* ClearBrush;
    QToolButton* HorizontalBrush;
    QToolButton* VerticalBrush;
    QToolButton* FDiagonalBrush;
    QToolButton* BDiagonalBrush;
    QToolButton* CrossBrush;
    QToolButton* DiagCrossBrush;

    QPushButton* btnZoom;
    QPushButton* btnClear;
    QPushButton* btnExit;

    // --- "File Output Format"
    QGroupBox* OutputFrame;
    QLabel* lblLineHdr;
    QLineEdit* edLineHdr;
    QLabel* lblLineTrlr;
    QLineEdit* edLineTrlr;
    QLabel* lblFrmt;
    QLineEdit* edFrmt;
    QLabel* lblNumSep;
    QLineEdit* edNumSep;
    QLabel* lblExt;
    QLineEdit* edExt;
    QCheckBox* cbLF;
    QLabel* lbSize;
    QLabel* lblListing;
    QPlainTextEdit* Memo1;
    QFrame* Panel1;
    PictureView* Image1;
    PasteBox* pbPasteBox; // floats over Image1
    QLabel* lblAutoSave;

    // --- handlers
    void FormCreate();
    void FormShow();
    // "View&Log": shows the EEPROM transaction log.
    void btnViewLogClick();
    void FormCloseQuery(bool& canClose);

    void btnExitClick();
    void Exit1Click();
    void btnAboutClick();
    void AboutClick();
    void New1Click();
    void Open1Click();
    void mmiSaveFileClick();
    // C source, X bitmap and bytes back to a picture.
    void mmiExportCClick();
    void mmiExportXbmClick();
    void mmiImportBytesClick();
    // "LCD Preview": the last conversion's bytes as the display shows them.
    void mmiLcdPreviewClick();

    void btnBMPNewClick();
    void btnOpenClick();
    void btnBMPSaveClick();
    void btnClearClick();
    void btnZoomClick();

    // "Comm Port" and the transfers to the controller.
    void btnComSetupClick();
    void btnComOpenClick();
    void btnCommSaveClick();
    void Button3Click();
    void btnWrLCDClick();
    void btnEepSaveClick();
    void btnEepReeadClick();

    void ConvertBtnClick();
    void Button1Click();
    void ConvertVertical();
    void ConvertHorizontal();

    void edLineHdrChange();
    void edLineTrlrChange();
    void edFrmtChange();
    void edNumSepChange();
    void edExtChange();

    // The drawing editor.
    void LineButtonClick(QAbstractButton* Sender);
    void EditSelectClick();
    void Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Position);
    void Image1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, QPoint Position);
    void Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Position);
    void Image1Click();
    void SetPenStyle(QAbstractButton* Sender);
    void SetBrushStyle(QAbstractButton* Sender);
    void PenSizeChange();
    void cbInkClick();
    void btnFontClick();
    void FontDialog1Apply();
    void TextButtonClick();
    void EraseSelectionFrame();

    // Undo and redo of the picture's steps.
    void mmiUndoClick();
    void mmiRedoClick();

    // Selection, clipboard and the paste box.
    void mmiEditClick();
    void mmiCutClick();
    void mmiCopyClick();
    void mmiPasteClick();
    void CopySelection(bool Cut);
    void CommitPaste();
    void pbPasteBoxMouseDown(Qt::MouseButton Button, QPoint Position);
    void pbPasteBoxMouseMove(QPoint Position);
    void pbPasteBoxMouseUp(Qt::MouseButton Button, QPoint Position);
    void WMDrawClipboard();

    // "&Image" menu.
    void mmiPrepareClick();
    void mmiFontTableClick();

    // Asks "File has changed, save?" when the picture is modified; false when
    // the user abandons what he was doing.
    bool saveChangesPrompt();

    // Resizes Panel1 (the picture area follows, 4 pixels smaller each way) and
    // lets the client area scroll when the panel grows past it.
    void setPanelSize(int width, int height);

    // Opens the picture named on the command line; a failure shows the error box.
    void openAtStart(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A file dropped on the window opens as DroppedFiles.h routes it: a picture
    // as Open would open it; any other file is refused during the drag.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenu();
    void createControls();
    void createControllers();
    void wireControls();
    void wireLink();
    void wireEditor();
    void wirePaste();
    void wireHistory();
    void wireLog();
    void wireExport();

    Dialogs& dialogs_;
    ErrorGuard guard_;
    std::string startDir_;
    SettingsFile settings_;
    bool shown_ = false;
    TAboutBox* aboutBox_ = nullptr;
    TNewBmp* newBmp_ = nullptr;

    std::unique_ptr<DocumentController> document_;
    std::unique_ptr<LinkController> link_;
    std::unique_ptr<EditorController> editor_;
    std::unique_ptr<PasteController> paste_;
    std::unique_ptr<UndoController> undo_;
    std::unique_ptr<ConversionController> conversion_;
    std::unique_ptr<OutputFormat> outputFormat_;
    std::unique_ptr<PrepareController> prepare_;
    std::unique_ptr<FontTableController> fontTable_;
    std::unique_ptr<ExportController> export_;
};
