// The main window's controls, placed at their client coordinates.
#include "ui/window/ImageWin.h"

#include "ui/common/AccessKeys.h"
#include "ui/common/ArrowKeys.h"
#include "ui/common/ControlText.h"
#include "ui/common/Glyphs.h"
#include "ui/document/PictureView.h"
#include "ui/editor/EditorController.h"
#include "ui/link/ComLed.h"
#include "ui/paste/PasteBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kShadowGrey(128, 128, 128);
const QColor kNavy(0, 0, 128);

// Sets three palette roles because widgets differ in the one they draw text with: labels use
// WindowText, edits Text and buttons ButtonText.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// Qt's line edit keeps the line breaks of pasted or dropped text (a line
// copied with its end, say). None of these edits can use one, and the settings
// file could not store it, so they are taken out as they arrive.
void keepOneLine(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        // The setText below raises textChanged a second time; that round finds no break and ends
        // here, so the slot does not call itself endlessly.
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            return;
        // Breaks go without a space in their place: "bas" with a line end becomes "bas", and two
        // lines "ab" and "cd" join to "abcd".
        QString line = text;
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        edit->setText(line);
    });
}

// Gives a widget its object name and its position in its parent's coordinates. It returns the
// widget in its own type, so a call can be assigned straight to a member of the form.
template <typename W> W* place(W* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// Makes the controls as children of one client widget and hands out plain pointers. The client
// owns them, so the builder itself can be a local that ends with createControls. Siblings made
// later lie above earlier ones, so the order of calls is also the stacking order.
class Builder {
public:
    explicit Builder(QWidget* client) : client_(client) {}

    // The box is a sibling behind the controls it surrounds and not their parent. Their
    // coordinates therefore count from the client's corner, and moving a frame does not move what
    // appears inside it.
    QGroupBox* frame(const char* name, const QString& heading, QRect geometry) {
        auto* box = place(new QGroupBox(heading, client_), name, geometry);
        // An etched frame whose heading sits on its top edge; the style's own
        // frame is all but invisible on the grey client area.
        box->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 2px groove #d8d8d8; margin-top: 6px; font-weight: bold; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
            " color: #000080; }"));
        box->setAccessibleName(heading);
        return box;
    }

    QLabel* label(const char* name, const QString& text, QRect geometry,
                  const QColor& color = Qt::white) {
        auto* label = place(new QLabel(text, client_), name, geometry);
        setTextColor(label, color);
        // No fixed accessible name: a label's name is its text, which for the
        // unit, ink, port and size labels changes while the program runs.
        return label;
    }

    QLabel* heading(const char* name, const QString& text, QRect geometry) {
        // The local variable hides the method of the same name even within its own initializer,
        // hence this->.
        QLabel* label = this->label(name, text, geometry, kNavy);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    }

    QPushButton* button(const char* name, const QString& caption, QRect geometry,
                        const QString& hint = {}) {
        auto* button = place(new QPushButton(caption, client_), name, geometry);
        // Captions such as "&Open" carry an access key mark, which does not belong in the name a
        // screen reader speaks.
        button->setAccessibleName(withoutAccelerator(caption));
        button->setToolTip(hint);
        return button;
    }

    // The label must exist before its edit, since its text becomes the edit's accessible name.
    // That text is read once: a later change of the label does not reach the edit. Without a label
    // the name is empty.
    QLineEdit* edit(const char* name, const QString& text, QRect geometry, const QLabel* label,
                    const QString& hint = {}) {
        auto* edit = place(new QLineEdit(text, client_), name, geometry);
        edit->setAccessibleName(label ? label->text().trimmed() : QString());
        edit->setToolTip(hint);
        edit->setFrame(true);
        edit->setTextMargins(0, 0, 0, 0);
        keepOneLine(edit);
        return edit;
    }

    QCheckBox* check(const char* name, const QString& caption, QRect geometry, bool checked,
                     const QColor& color, const QString& hint = {}) {
        auto* box = place(new QCheckBox(caption, client_), name, geometry);
        // Set before the caller receives the box, so a slot connected later does not run for the
        // starting state.
        box->setChecked(checked);
        box->setAccessibleName(withoutAccelerator(caption));
        box->setToolTip(hint);
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, color);
        box->setPalette(palette);
        return box;
    }

    // A speed button that shows a glyph only: its hint names it.
    QToolButton* glyphButton(const char* name, const QIcon& glyph, QRect geometry,
                             const QString& hint) {
        auto* button = place(new QToolButton(client_), name, geometry);
        button->setIcon(glyph);
        // Leaves 3 pixels on each side of the glyph: a 25 x 22 button gets a 19 x 16 icon.
        button->setIconSize(geometry.size() - QSize(6, 6));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        // Reached with Tab, not taken by a click, so the mouse leaves them
        // looking as they always did.
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    }

private:
    QWidget* client_;
};

// The two overloads let addStyleButtons pick the glyph by the type of the style. They have to
// stand before that template, because its lookup would not find functions of this unnamed
// namespace declared after it.
QIcon glyphOf(dm::PenStyle style) {
    return glyphs::pen(style);
}
QIcon glyphOf(dm::BrushStyle style) {
    return glyphs::brush(style);
}

// A style button of one family: its name, the style it chooses (its id in
// the family's group; its glyph shows the style) and its hint.
template <typename Style> struct StyleButton {
    // Points to the form's own pointer, which addStyleButtons fills with the button it makes.
    QToolButton** button;
    const char* name;
    Style style;
    const char* hint;
};

// Two columns of style buttons; the n-th sits in row n / 2.
template <typename Style>
void addStyleButtons(Builder& b, QButtonGroup* group, int top,
                     std::initializer_list<StyleButton<Style>> buttons) {
    int index = 0;
    // index % 2 gives the column and index / 2 the row. The fourth button has index 3, so with top
    // 242 it lands at x 584 + 26 = 610 and y 242 + 24 = 266.
    for (const StyleButton<Style>& style : buttons) {
        *style.button = b.glyphButton(style.name, glyphOf(style.style),
                                      {584 + index % 2 * 26, top + index / 2 * 24, 25, 22},
                                      QString::fromLatin1(style.hint));
        // The group's id is the style's own number, so the id of a checked button can be cast back
        // to its style.
        group->addButton(*style.button, static_cast<int>(style.style));
        ++index;
    }
}

} // namespace

// Builds the menus with their names and shortcuts; nothing is connected to a slot here. The
// actions are kept in members, so other methods of the form can connect them and switch them on or
// off.
void TImageForm::createMenu() {
    mmiFile = menuBar()->addMenu(QStringLiteral("&File"));
    mmiFile->setObjectName(QStringLiteral("mmiFile"));
    // The menu owns the action it adds. The object name repeats the member's name, so the action
    // can be found by it as the controls can.
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    New1 = item(mmiFile, "New1", QStringLiteral("&New"));
    Open1 = item(mmiFile, "Open1", QStringLiteral("&Open..."));
    mmiSaveFile = item(mmiFile, "mmiSaveFile", QStringLiteral("&Save"));
    New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mmiSaveFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mmiFile->addSeparator();
    mmiExportC = item(mmiFile, "mmiExportC", QStringLiteral("Export &C Source..."));
    mmiExportC->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    mmiExportXbm = item(mmiFile, "mmiExportXbm", QStringLiteral("Export X&BM..."));
    mmiImportBytes = item(mmiFile, "mmiImportBytes", QStringLiteral("&Import Bytes..."));
    mmiFile->addSeparator();
    Exit1 = item(mmiFile, "Exit1", QStringLiteral("E&xit"));
    About = item(mmiFile, "About", QStringLiteral("&About"));

    mmiEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mmiEdit->setObjectName(QStringLiteral("mmiEdit"));
    mmiUndo = item(mmiEdit, "mmiUndo", QStringLiteral("&Undo"));
    mmiRedo = item(mmiEdit, "mmiRedo", QStringLiteral("&Redo"));
    mmiUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Two keys need setShortcuts, as setShortcut would replace the first with the second. The menu
    // shows the first of the list, Ctrl+Y.
    mmiRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // A disabled action ignores its shortcut too, so Ctrl+Z and both redo keys do nothing until
    // these are enabled. Cut, Copy and Paste below start the same way.
    mmiUndo->setEnabled(false);
    mmiRedo->setEnabled(false);
    mmiEdit->addSeparator();
    mmiCut = item(mmiEdit, "mmiCut", QStringLiteral("Cu&t"));
    mmiCopy = item(mmiEdit, "mmiCopy", QStringLiteral("&Copy"));
    mmiPaste = item(mmiEdit, "mmiPaste", QStringLiteral("&Paste"));
    mmiCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mmiCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mmiPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* action : {mmiCut, mmiCopy, mmiPaste})
        action->setEnabled(false);

    mmiImage = menuBar()->addMenu(QStringLiteral("&Image"));
    mmiImage->setObjectName(QStringLiteral("mmiImage"));
    mmiPrepare = item(mmiImage, "mmiPrepare", QStringLiteral("&Prepare for Display..."));
    mmiPrepare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mmiLcdPreview = item(mmiImage, "mmiLcdPreview", QStringLiteral("LCD Pre&view"));
    mmiFontTable = item(mmiImage, "mmiFontTable", QStringLiteral("&Font to Table..."));
}

// Builds the central widget: a client of fixed size in a scroll area, with the status bar below
// it. The controls are then placed on the client group by group in absolute coordinates. The order
// of creation matters: it decides what lies on top, it gives the default Tab order, and labels and
// groups must exist before the calls that take them.
void TImageForm::createControls() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ClientScroll = new QScrollArea(area);
    ClientScroll->setObjectName(QStringLiteral("ClientScroll"));
    ClientScroll->setFrameShape(QFrame::NoFrame);
    // The controls have fixed places, so the client keeps its size and is scrolled when the window
    // is smaller; a resizable one would be stretched with the window.
    ClientScroll->setWidgetResizable(false);
    Client = new QWidget;
    Client->setObjectName(QStringLiteral("Client"));
    // kClientHeight counts the status bar as well, which sits outside the scrolled client, so its
    // height is taken off here.
    Client->resize(kClientWidth, kClientHeight - kStatusHeight);
    QPalette grey = Client->palette();
    grey.setColor(QPalette::Window, kShadowGrey);
    Client->setPalette(grey);
    Client->setAutoFillBackground(true);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, like the coordinates below, so that the text keeps its proportion to the
    // controls whatever the screen's resolution. The client's children inherit this font.
    font.setPixelSize(10);
    Client->setFont(font);
    ClientScroll->setWidget(Client);
    // The area around the client shows when the window is larger than it, and takes the same grey.
    ClientScroll->setPalette(grey);
    column->addWidget(ClientScroll, 1);

    // An ordinary widget in the column and not the main window's own status bar. The window's
    // statusBar() does not know it and would create a second one, so use this member.
    StatusBar1 = new QStatusBar(area);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusHeight);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(QStringLiteral("Status"));
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(160);
    StatusPanel1 = new QLabel;
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar1->addWidget(StatusPanel0);
    // The stretch gives this panel the width that the first one leaves.
    StatusBar1->addWidget(StatusPanel1, 1);
    column->addWidget(StatusBar1);
    setCentralWidget(area);

    Builder b(Client);

    // Frames first, so the controls lie above them.
    LogoFrame = b.frame("LogoFrame", {}, {8, 8, 145, 97});
    // Frames in the top row stand 7 pixels apart: this one ends at 160 + 129 = 289 and the next
    // starts at 296. The last ends at 392 + 249 = 641, the right edge that OptionsFrame and the
    // buttons under it keep too.
    EepromFrame = b.frame("EepromFrame", QStringLiteral("ExtEeprom"), {160, 8, 129, 97});
    McuFrame = b.frame("McuFrame", QStringLiteral("MCU Params"), {296, 8, 89, 97});
    CommFrame = b.frame("CommFrame", QStringLiteral("Comm Port"), {392, 8, 249, 97});
    ConversionFrame =
        b.frame("ConversionFrame", QStringLiteral("Image Conversion"), {8, 112, 377, 65});
    ToolsFrame = b.frame("ToolsFrame", QStringLiteral("Drawing Tools"), {392, 112, 177, 65});
    OptionsFrame = b.frame("OptionsFrame", QStringLiteral("Options"), {576, 112, 65, 345});
    OutputFrame = b.frame("OutputFrame", QStringLiteral("File Output Format"), {8, 184, 561, 337});

    // Logo.
    lblProduct = b.label("lblProduct", QStringLiteral("DOTMASON"), {14, 14, 133, 26}, kNavy);
    QFont logo(QStringLiteral("DejaVu Sans Mono"));
    logo.setPixelSize(22);
    logo.setBold(true);
    // One extra pixel between letters, whatever the size of the font.
    logo.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    lblProduct->setFont(logo);
    lblProduct->setAlignment(Qt::AlignCenter);
    lblVersion = b.label("lblVersion", QStringLiteral("Ver 1.6b"), {14, 40, 133, 13}, kNavy);
    lblVersion->setAlignment(Qt::AlignCenter);
    btnOpen = b.button("btnOpen", QStringLiteral("&Open"), {16, 58, 63, 19});
    btnBMPNew = b.button("btnBMPNew", QStringLiteral("&New BMP"), {82, 58, 63, 19});
    btnAbout = b.button("btnAbout", QStringLiteral("A&bout"), {16, 80, 63, 19}, "About Dotmason");
    btnBMPSave = b.button("btnBMPSave", QStringLiteral("Save&BMP"), {82, 80, 63, 19});
    // "A&bout" and "Save&BMP" mark the same key: it saves, and About is at File, About.
    btnAbout->setShortcut(QKeySequence());

    // ExtEeprom.
    lblEepAddr = b.label("lblEepAddr", QStringLiteral("Address"), {168, 27, 48, 13});
    edEepAddr = b.edit("edEepAddr", QStringLiteral("0000"), {222, 24, 59, 18}, lblEepAddr,
                       QStringLiteral("Start address of the eeprom"));
    // This button and btnWrLCD start disabled, while btnEepReead, a reading button by its hint,
    // starts enabled.
    btnEepSave = b.button("btnEepSave", QStringLiteral("Eep&Write"), {168, 46, 113, 17},
                          QStringLiteral("Send data to the Eeeprom"));
    btnEepSave->setEnabled(false);
    // The object name is spelled exactly as the member is, and a search by name has to use that
    // spelling.
    btnEepReead = b.button(
        "btnEepReead", QStringLiteral("EepToL&cd"), {168, 65, 113, 17},
        QStringLiteral(
            "Reads from the Eeprom and displays on LCD given address and X,Y max values."));
    btnViewLog = b.button("btnViewLog", QStringLiteral("View&Log"), {168, 84, 113, 17},
                          QStringLiteral("View or Edit the eeprom transactions"));

    // MCU Params.
    lblMCUBuff = b.label("lblMCUBuff", QStringLiteral("Buffer"), {304, 27, 40, 13});
    // Numbers are entered as plain text with no validator set here, so the code that reads this
    // edit and those like it has to deal with empty or non-numeric text.
    edMCUBuff = b.edit("edMCUBuff", QStringLiteral("64"), {346, 24, 33, 18}, lblMCUBuff,
                       QStringLiteral("Value of the microcontroller code buffer"));
    lblStartChr = b.label("lblStartChr", QStringLiteral("Start"), {304, 51, 40, 13});
    edStartChr = b.edit("edStartChr", QStringLiteral("@"), {346, 48, 33, 18}, lblStartChr,
                        QStringLiteral("Microcontroller code start character"));
    lblTxDelim = b.label("lblTxDelim", QStringLiteral("Delim"), {304, 75, 40, 13});
    edTxDelim = b.edit("edTxDelim", QStringLiteral("]"), {346, 72, 33, 18}, lblTxDelim,
                       QStringLiteral("Microcontroller code delimiter between buffer segments"));

    // Comm Port.
    // No access key: Alt+E opens the Edit menu, as menu bars do.
    btnComSetup = b.button("btnComSetup", QStringLiteral("Setup"), {400, 24, 57, 17},
                           QStringLiteral("ComPort Setup"));
    btnCommSave = b.button("btnCommSave", QStringLiteral("&Save"), {400, 43, 57, 17},
                           QStringLiteral("Stores Comm settings in your settings file"));
    btnComOpen = b.button("btnComOpen", QStringLiteral("O&pen"), {400, 62, 57, 17},
                          QStringLiteral("ComPort Open"));
    Button3 =
        b.button("Button3", QStringLiteral("Loa&d"), {400, 81, 57, 17},
                 QStringLiteral("Loads previously saved Comm settings from your settings file"));
    // Yellow sets readouts apart from the white captions: the port here, and further down the
    // units, the ink and the size.
    lblComm = b.label("lblComm", QStringLiteral("COM1"), {462, 24, 62, 13}, Qt::yellow);
    // ComLed is not among the builder's kinds, so the lamps are placed directly on the client. A
    // lamp has no caption that could name it, hence the accessible name passed in.
    const auto lamp = [this](ComLed::Kind kind, const char* name, QRect geometry,
                             const QString& what) {
        auto* lamp = place(new ComLed(kind, Client), name, geometry);
        lamp->setAccessibleName(what);
        return lamp;
    };
    ComLed1 = lamp(ComLed::Kind::Red, "ComLed1", {464, 40, 13, 13}, QStringLiteral("Port open"));
    RxLed = lamp(ComLed::Kind::Yellow, "RxLed", {484, 40, 13, 13}, QStringLiteral("Rx"));
    TxLed = lamp(ComLed::Kind::Green, "TxLed", {504, 40, 13, 13}, QStringLiteral("Tx"));
    // Centred under its lamp: the label's middle is 483 + 8 = 491, the lamp's 484 + 6.5 = 490.5.
    // lblTx stands 20 pixels further on, as its lamp does.
    lblRx = b.label("lblRx", QStringLiteral("Rx"), {483, 54, 16, 12});
    lblTx = b.label("lblTx", QStringLiteral("Tx"), {503, 54, 16, 12});
    lblChrDelay = b.label("lblChrDelay", QStringLiteral("ChrDelay"), {462, 68, 62, 13});
    edChrDelay = b.edit("edChrDelay", QStringLiteral("1"), {462, 82, 30, 18}, lblChrDelay);
    lblChrDelayUnit =
        b.label("lblChrDelayUnit", QStringLiteral("(ms)"), {495, 85, 28, 13}, Qt::yellow);
    // Shared by the label and the edit, so that the same tip shows over either of them.
    const QString rtoHint = QStringLiteral("Recieve Time Out in milliseconds");
    lblInBuff = b.label("lblInBuff", QStringLiteral("RXBuff"), {530, 25, 46, 13});
    edInBuff = b.edit("edInBuff", QStringLiteral("1024"), {580, 22, 53, 17}, lblInBuff);
    lblOutBuff = b.label("lblOutBuff", QStringLiteral("TXBuff"), {530, 44, 46, 13});
    edOutBuff = b.edit("edOutBuff", QStringLiteral("8096"), {580, 41, 53, 17}, lblOutBuff);
    lblRTO = b.label("lblRTO", QStringLiteral("Rto"), {530, 63, 46, 13});
    lblRTO->setToolTip(rtoHint);
    edRTO = b.edit("edRTO", QStringLiteral("5"), {580, 60, 53, 17}, lblRTO, rtoHint);
    lblWTO = b.label("lblWTO", QStringLiteral("Wto"), {530, 82, 46, 13});
    edWTO = b.edit("edWTO", QStringLiteral("100"), {580, 79, 53, 17}, lblWTO,
                   QStringLiteral("Transmit timeout value"));

    // Image Conversion and LCD Start Position.
    ConvertBtn = b.button("ConvertBtn", QStringLiteral("Convert &Vert"), {16, 129, 85, 19});
    Button1 = b.button("Button1", QStringLiteral("Convert &Horiz"), {106, 129, 85, 19});
    lblByteMatrix =
        b.label("lblByteMatrix", QStringLiteral("Byte Matrix Vert or Horiz "), {16, 154, 175, 13});
    lblLcdStart =
        b.heading("lblLcdStart", QStringLiteral("LCD Start Position"), {196, 112, 116, 14});
    // This heading lies across the top border of ConversionFrame, which runs 6 pixels below y 112.
    // Filling its background covers the line that would otherwise run through the text.
    lblLcdStart->setAutoFillBackground(true);
    lblLcdStart->setAlignment(Qt::AlignCenter);
    lblLcdX = b.label("lblLcdX", QStringLiteral("X val"), {196, 136, 28, 13});
    edLcdX = b.edit("edLcdX", QStringLiteral("00"), {224, 133, 28, 18}, lblLcdX,
                    QStringLiteral("LCD Horizontal axis"));
    lblXu = b.label("lblXu", QStringLiteral("BITS"), {222, 155, 40, 13}, Qt::yellow);
    // The Y controls repeat the X ones 60 pixels to the right: label 196 to 256, edit 224 to 284,
    // unit 222 to 282. Move both sets together.
    lblLcdY = b.label("lblLcdY", QStringLiteral("Y val"), {256, 136, 28, 13});
    edLcdY = b.edit("edLcdY", QStringLiteral("00"), {284, 133, 28, 18}, lblLcdY,
                    QStringLiteral("LCD vertical axis"));
    lblYu = b.label("lblYu", QStringLiteral("BYTES"), {282, 155, 40, 13}, Qt::yellow);
    btnWrLCD = b.button("btnWrLCD", QStringLiteral("Write &LCD"), {318, 129, 61, 19},
                        QStringLiteral("Send data directly to the LCD"));
    btnWrLCD->setEnabled(false);
    // Both captions mark L as their access key, "Write &LCD" and "View&Log". The call takes both
    // buttons, so it has to wait until the second is made.
    shareAccessKey(btnWrLCD, btnViewLog);
    cbCLR = b.check("cbCLR", QStringLiteral("Cl&r first"), {318, 153, 64, 16}, false, Qt::white,
                    QStringLiteral("Lear the LCD first before loading the new image"));

    // Drawing Tools.
    lblText = b.label("lblText", QStringLiteral("Text"), {400, 128, 26, 13});
    // Made without glyphButton because it shows a letter and not an icon. It is not checkable and
    // does not join ToolGroup, so it never counts as the chosen drawing tool.
    TextButton = place(new QToolButton(Client), "TextButton", {400, 143, 23, 23});
    TextButton->setText(QStringLiteral("A"));
    QFont bold = TextButton->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    TextButton->setFont(bold);
    TextButton->setToolTip(QStringLiteral("Place text on image"));
    TextButton->setAccessibleName(QStringLiteral("A"));
    // Matches the glyph buttons: reached with Tab, while a click leaves the focus where it was.
    TextButton->setFocusPolicy(Qt::TabFocus);
    lblEdit = b.label("lblEdit", QStringLiteral("Edit"), {430, 128, 26, 13});
    // Stands apart from the shape buttons but belongs to the same ToolGroup, added below.
    EditSelect = b.glyphButton("EditSelect", glyphs::tool(glyphs::Tool::Select), {430, 143, 23, 23},
                               QStringLiteral("Select edit area"));
    // Columns are 24 pixels apart for buttons 23 wide, which leaves a gap of one pixel; the rows
    // at 126 and 150 leave two below buttons 22 high.
    const int toolX[] = {466, 490, 514};
    LineButton = b.glyphButton("LineButton", glyphs::tool(glyphs::Tool::Line),
                               {toolX[0], 126, 23, 22}, QStringLiteral("Straight line"));
    RectangleButton = b.glyphButton("RectangleButton", glyphs::tool(glyphs::Tool::Rectangle),
                                    {toolX[1], 126, 23, 22}, QStringLiteral("Rectangle"));
    PenButton = b.glyphButton("PenButton", glyphs::tool(glyphs::Tool::Freehand),
                              {toolX[2], 126, 23, 22}, QStringLiteral("Free had drawing"));
    EllipseButton = b.glyphButton("EllipseButton", glyphs::tool(glyphs::Tool::Ellipse),
                                  {toolX[0], 150, 23, 22}, QStringLiteral("Ellipse"));
    RoundRectButton = b.glyphButton("RoundRectButton", glyphs::tool(glyphs::Tool::RoundRect),
                                    {toolX[1], 150, 23, 22}, QStringLiteral("Rounded rectangle"));
    FloodFill = b.glyphButton("FloodFill", glyphs::tool(glyphs::Tool::Fill),
                              {toolX[2], 150, 23, 22}, QStringLiteral("Fill enclosed area"));
    // The tool chosen at the start; the others start up.
    LineButton->setChecked(true);
    ToolGroup = new QButtonGroup(this);
    // An exclusive group would not let a click release the checked button. Without that rule the
    // group permits none or several to be down, so keeping a single tool chosen is up to the code
    // that handles the clicks.
    ToolGroup->setExclusive(false);
    using dm::ToolKind;
    // The first entry is written out as a std::pair to give the list its type, which the bare
    // braces after it convert to. The id tells which tool a button stands for. Fill is no ToolKind
    // here and has its own id, which must differ from the kinds listed, or a lookup by id could
    // return the wrong button.
    for (const auto& [button, id] : {std::pair{LineButton, static_cast<int>(ToolKind::Line)},
                                     {RectangleButton, static_cast<int>(ToolKind::Rectangle)},
                                     {EllipseButton, static_cast<int>(ToolKind::Ellipse)},
                                     {RoundRectButton, static_cast<int>(ToolKind::RoundRect)},
                                     {EditSelect, static_cast<int>(ToolKind::Select)},
                                     {PenButton, static_cast<int>(ToolKind::Freehand)},
                                     {FloodFill, kFillButtonId}})
        ToolGroup->addButton(button, id);
    moveFocusWithArrowKeys(ToolGroup);

    // Options.
    btnFont = b.button("btnFont", QStringLiteral("Font"), {582, 128, 53, 19},
                       QStringLiteral("Font Slection"));
    lblPenSize = b.label("lblPenSize", QStringLiteral("PenSize"), {582, 152, 53, 13});
    // The edit and the scroll bar form one control: the edit ends at 582 + 36 = 618, where the bar
    // begins. Both start at 1, and nothing here ties their values together.
    PenSize = b.edit("PenSize", QStringLiteral("1"), {582, 166, 36, 19}, lblPenSize,
                     QStringLiteral("Pen Size"));
    PenWidth = place(new QScrollBar(Qt::Vertical, Client), "PenWidth", {618, 166, 16, 19});
    // Limits the bar alone; text typed into PenSize can lie outside 1 to 100.
    PenWidth->setRange(1, 100);
    PenWidth->setValue(1);
    // Puts the smallest width at the bottom end of the bar and the largest at the top.
    PenWidth->setInvertedAppearance(true);
    PenWidth->setAccessibleName(QStringLiteral("PenSize"));
    // Checked at the start to agree with "BLACK" in lblInk below. The two are not linked here, so
    // code that changes one must see to the other.
    cbInk = b.check("cbInk", QStringLiteral("Ink"), {582, 191, 53, 16}, true, Qt::white,
                    QStringLiteral("Pen Color"));
    lblInk = b.label("lblInk", QStringLiteral("BLACK"), {582, 207, 53, 13}, Qt::yellow);
    lblPenStyle = b.heading("lblPenStyle", QStringLiteral("PenStyle"), {582, 226, 53, 13});
    // Button groups are exclusive by default, and these two stay so, unlike ToolGroup: choosing a
    // style releases the one before it.
    PenStyleGroup = new QButtonGroup(this);
    BrushStyleGroup = new QButtonGroup(this);
    using dm::PenStyle;
    // The style type is named because it cannot be deduced from a braced list. Six pens fill three
    // rows from y 242; the last ends at 290 + 22 = 312, just above the BrushStyle heading at 318.
    addStyleButtons<PenStyle>(
        b, PenStyleGroup, 242,
        {{&SolidPen, "SolidPen", PenStyle::Solid, "Solid pen"},
         {&DashPen, "DashPen", PenStyle::Dash, "Dashed pen"},
         {&DotPen, "DotPen", PenStyle::Dot, "Dotted pen"},
         {&DashDotPen, "DashDotPen", PenStyle::DashDot, "Dash and dot pen"},
         {&DashDotDotPen, "DashDotDotPen", PenStyle::DashDotDot, "Dash and two dots pen"},
         {&ClearPen, "ClearPen", PenStyle::Clear, "Clear pen"}});
    SolidPen->setChecked(true);
    moveFocusWithArrowKeys(PenStyleGroup);

    lblBrushStyle = b.heading("lblBrushStyle", QStringLiteral("BrushStyle"), {578, 318, 61, 13});
    using dm::BrushStyle;
    // Eight brushes fill four rows, the last ending at 406 + 22 = 428, inside OptionsFrame, which
    // reaches to 457. One more row of this height would end at 452 and still fit.
    addStyleButtons<BrushStyle>(
        b, BrushStyleGroup, 334,
        {{&SolidBrush, "SolidBrush", BrushStyle::Solid, "Solid brush"},
         {&ClearBrush, "ClearBrush", BrushStyle::Clear, "Clear brush"},
         {&HorizontalBrush, "HorizontalBrush", BrushStyle::Horizontal, "Horizontal lines"},
         {&VerticalBrush, "VerticalBrush", BrushStyle::Vertical, "Vertical lines"},
         {&FDiagonalBrush, "FDiagonalBrush", BrushStyle::FDiagonal,
          "Diagonal lines falling to the right"},
         {&BDiagonalBrush, "BDiagonalBrush", BrushStyle::BDiagonal,
          "Diagonal lines rising to the right"},
         {&CrossBrush, "CrossBrush", BrushStyle::Cross, "Crossed lines"},
         {&DiagCrossBrush, "DiagCrossBrush", BrushStyle::DiagCross, "Crossed diagonal lines"}});
    moveFocusWithArrowKeys(BrushStyleGroup);
    // The brush starts at Clear although Solid is first in the list; the pen starts at Solid.
    ClearBrush->setChecked(true);

    // These three stand below OptionsFrame, which ends at 457, in steps of 24 pixels and with the
    // frame's left edge and width.
    btnZoom = b.button("btnZoom", QStringLiteral("&ZoomView"), {576, 464, 65, 17});
    btnClear = b.button("btnClear", QStringLiteral("I&mageClear"), {576, 488, 65, 17});
    btnExit = b.button("btnExit", QStringLiteral("E&xit"), {576, 512, 65, 17});

    // File Output Format.
    lblLineHdr = b.label("lblLineHdr", QStringLiteral("Output File Line Header"),
                         {16, 202, 122, 13}, Qt::black);
    edLineHdr = b.edit("edLineHdr", QStringLiteral("Data:"), {140, 199, 90, 18}, lblLineHdr);
    lblLineTrlr = b.label("lblLineTrlr", QStringLiteral("Output File Line Trailer"),
                          {240, 202, 122, 13}, Qt::black);
    edLineTrlr = b.edit("edLineTrlr", QStringLiteral(";"), {364, 199, 48, 18}, lblLineTrlr);
    cbLF = b.check("cbLF", QStringLiteral("Add LF"), {424, 200, 70, 16}, true, Qt::black);
    lblFrmt = b.label("lblFrmt", QStringLiteral("Format"), {16, 226, 40, 13}, Qt::black);
    edFrmt = b.edit("edFrmt", QStringLiteral("$"), {58, 223, 32, 18}, lblFrmt);
    lblNumSep = b.label("lblNumSep", QStringLiteral("Separator"), {98, 226, 52, 13}, Qt::black);
    edNumSep = b.edit("edNumSep", QStringLiteral(","), {152, 223, 32, 18}, lblNumSep);
    lblExt = b.label("lblExt", QStringLiteral("Ext"), {192, 226, 20, 13}, Qt::black);
    edExt = b.edit("edExt", QStringLiteral("bas"), {214, 223, 40, 18}, lblExt);
    // Starts empty. From x 262 it is 303 wide and so ends at 565, inside OutputFrame's right edge
    // at 569.
    lbSize = b.label("lbSize", {}, {262, 226, 303, 13}, Qt::yellow);
    lblListing =
        b.label("lblListing", QStringLiteral("Output file listing"), {16, 250, 129, 13}, Qt::black);
    // Not made read-only, so the user can edit the listing, and code that reads it back must
    // expect changed text.
    Memo1 = place(new QPlainTextEdit(Client), "Memo1", {16, 264, 129, 233});
    // The label above is not tied to this control, so the name is given again for screen readers.
    Memo1->setAccessibleName(QStringLiteral("Output file listing"));
    // Each line of the listing stays on one row, however long. The scroll bars are always shown,
    // so the visible area keeps its size as text comes and goes.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono;
    // The families are tried in this order; the monospace hint guides the choice when neither is
    // installed.
    mono.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")});
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    mono.setPixelSize(11);
    Memo1->setFont(mono);

    // The picture area: a raised outer and a lowered inner bevel of one pixel
    // each around the picture.
    Panel1 = place(new QFrame(Client), "Panel1", {152, 248, 260, 132});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAccessibleName(QStringLiteral("Picture area"));
    // Reached later by its object name, since no member keeps it. It is made before Image1, so the
    // picture lies above it.
    auto* innerBevel = new QFrame(Panel1);
    innerBevel->setObjectName(QStringLiteral("Panel1Bevel"));
    innerBevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    innerBevel->setLineWidth(1);
    // Each step inwards takes one pixel per side: Panel1 is 260 x 132, this bevel 258 x 130 and
    // the picture 256 x 128. Another picture size has to keep these margins: 128 x 64 needs a
    // bevel of 130 x 66 and a panel of 132 x 68.
    innerBevel->setGeometry(1, 1, 258, 130);
    // A child of Panel1 and not of the bevel, so its offset of 2 counts both bevel lines.
    Image1 = place(new PictureView(Panel1), "Image1", {2, 2, 256, 128});
    Image1->setAccessibleName(QStringLiteral("Picture"));
    // Takes Image1 as its argument, so it can be made only once the picture view exists.
    pbPasteBox = new PasteBox(Image1);

    // The bottom line of OutputFrame: it starts 6 pixels below Memo1, which ends at 264 + 233 =
    // 497, and ends at 516, before the frame's edge at 521.
    lblAutoSave = b.label(
        "lblAutoSave",
        QStringLiteral("After conversion the file is automatically saved  in the same directory"),
        {16, 503, 545, 13}, Qt::black);
}
