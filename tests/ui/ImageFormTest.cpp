// The main window at start-up, its layout and names, the About box, the menu
// items and the close query.

#include "tests/support/ui/WindowFixture.h"
#include "ui/document/DocumentController.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"
#include "ui/link/ViewLog.h"
#include "ui/window/AboutBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <filesystem>

namespace {

using Answer = Dialogs::Answer;

// Sets both marks of a changed picture by hand: a black pixel that differs from the white start
// picture, and the flag that the close tests read back. No drawing tool or mouse event is
// involved.
void makeModified(TImageForm& form) {
    form.Image1->image().setPixel(3, 3, dm::kBlack);
    form.ImageModified = true;
}

// The body never calls start(), so the window it examines is the one the fixture has already
// brought up. Tests that need other surroundings call start() again after arranging them.
TEST_F(WindowTest, StartsWithAWhitePictureAndTheLaidOutState) {
    EXPECT_EQ(form->windowTitle(), "DOTMASON Ver 1.6 for BMP images");
    const dm::Image& picture = form->Image1->image();
    EXPECT_EQ(picture, dm::Image(256, 128, dm::kWhite));
    EXPECT_EQ(form->document().path(), "");
    EXPECT_FALSE(form->ImageModified);
    EXPECT_FALSE(form->btnEepSave->isEnabled());
    EXPECT_FALSE(form->btnWrLCD->isEnabled());
    EXPECT_TRUE(form->btnEepReead->isEnabled());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->lbSize->text(), "");
    EXPECT_EQ(form->StatusPanel0->text(), "Status");
    // The start directory ends in a slash, so a file name can be appended to it directly.
    EXPECT_EQ(form->startDir(), dir.path().toStdString() + "/");
    // The panel leaves a 2-pixel border round the picture: 2 + 256 + 2 = 260 across and 2 + 128 +
    // 2 = 132 down. That is also why the picture's geometry below begins at (2, 2).
    EXPECT_EQ(form->document().normalPanelSize().width(), 260);
    EXPECT_EQ(form->document().normalPanelSize().height(), 132);
    EXPECT_EQ(form->Image1->geometry(), QRect(2, 2, 256, 128));
    EXPECT_FALSE(form->aboutBox().isVisible());
    EXPECT_FALSE(form->newBmp().isVisible());
    // Starting up must neither ask a question nor report an error.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(WindowTest, StartDirOfTheRootHasOneSlash) {
    // The root already ends in a slash, so blindly appending one would give "//". The directory
    // has to change before start(), because the window takes its start directory while starting.
    QDir::setCurrent(QStringLiteral("/"));
    start();
    EXPECT_EQ(form->startDir(), "/");
}

TEST_F(WindowTest, StartedInARemovedDirectoryItRunsAndReportsTheSettingsItCannotWrite) {
    const std::filesystem::path gone = path("gone");
    std::filesystem::create_directory(gone);
    // The directory is entered first and removed afterwards, which leaves the process in a current
    // directory that no longer has a path. The window then falls back on "./", for its own start
    // directory and for the log's.
    QDir::setCurrent(QString::fromStdString(gone.string()));
    std::filesystem::remove(gone);
    start();
    EXPECT_EQ(form->startDir(), "./");
    EXPECT_EQ(form->EepromLog->LogDir, "./");
    // The settings cannot be written into the removed directory, so closing reports an error. This
    // queued yes lets the window close all the same.
    dialogs.yesNo.push_back(true);
    EXPECT_TRUE(form->close());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("dotmason.ini"));
}

TEST_F(WindowTest, ClientAreaIsFixedBelowTheMenuWithTheStatusBarAtItsFoot) {
    const QWidget* client = form->centralWidget();
    EXPECT_EQ(client->size(), QSize(648, 569));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const QRect status = form->StatusBar1->geometry();
    // QRect::bottom() is top + height - 1, so 568 is the last pixel row of a client area 569 high.
    EXPECT_EQ(status.bottom(), 568);
    EXPECT_EQ(status.width(), 648);
}

TEST_F(WindowTest, FramesAndPlacedControlsStandAtTheirClientCoordinates) {
    // The controls inside a frame are siblings of that frame, not its children. Memo1 at (16,
    // 264), for example, lies within OutputFrame, which starts at (8, 184), yet both are given in
    // the coordinates of Client.
    const struct {
        QWidget* widget;
        QRect geometry;
    } cases[] = {
        {form->LogoFrame, {8, 8, 145, 97}},         {form->EepromFrame, {160, 8, 129, 97}},
        {form->McuFrame, {296, 8, 89, 97}},         {form->CommFrame, {392, 8, 249, 97}},
        {form->ConversionFrame, {8, 112, 377, 65}}, {form->ToolsFrame, {392, 112, 177, 65}},
        {form->OptionsFrame, {576, 112, 65, 345}},  {form->OutputFrame, {8, 184, 561, 337}},
        {form->btnZoom, {576, 464, 65, 17}},        {form->btnClear, {576, 488, 65, 17}},
        {form->Memo1, {16, 264, 129, 233}},         {form->Panel1, {152, 248, 260, 132}},
    };
    for (const auto& c : cases) {
        // geometry() is relative to the parent, so the numbers in the table mean a place in the
        // client area only while the parent is Client.
        EXPECT_EQ(c.widget->parentWidget(), form->Client) << c.widget->objectName().toStdString();
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->objectName().toStdString();
    }
}

TEST_F(WindowTest, ControlsShowTheirCaptionsTextsAndHints) {
    // Texts are compared exactly, including the ampersand that marks the mnemonic, so moving a
    // shortcut letter breaks a row here. An empty hint means that the control must have no tool
    // tip.
    const struct {
        QWidget* widget;
        QString text;
        QString hint;
    } cases[] = {
        {form->btnAbout, "A&bout", "About Dotmason"},
        {form->btnEepSave, "Eep&Write", "Send data to the Eeeprom"},
        {form->btnWrLCD, "Write &LCD", "Send data directly to the LCD"},
        {form->ConvertBtn, "Convert &Vert", ""},
        {form->Button1, "Convert &Horiz", ""},
        {form->btnCommSave, "&Save", "Stores Comm settings in your settings file"},
        {form->Button3, "Loa&d", "Loads previously saved Comm settings from your settings file"},
        {form->edEepAddr, "0000", "Start address of the eeprom"},
        {form->edMCUBuff, "64", "Value of the microcontroller code buffer"},
        {form->edStartChr, "@", "Microcontroller code start character"},
        {form->edTxDelim, "]", "Microcontroller code delimiter between buffer segments"},
        {form->edInBuff, "1024", ""},
        {form->edOutBuff, "8096", ""},
        {form->edRTO, "5", "Recieve Time Out in milliseconds"},
        {form->edWTO, "100", "Transmit timeout value"},
        {form->edChrDelay, "1", ""},
        {form->edLcdX, "00", "LCD Horizontal axis"},
        {form->edLcdY, "00", "LCD vertical axis"},
        {form->PenSize, "1", "Pen Size"},
        {form->lblComm, "COM1", ""},
        {form->lblInk, "BLACK", ""},
        {form->btnZoom, "&ZoomView", ""},
        {form->btnClear, "I&mageClear", ""},
    };
    // QWidget itself has no text, so each widget is tried as a button, an edit and a label in
    // turn. A widget of another kind would leave the text empty and fail any row that expects one.
    for (const auto& c : cases) {
        const std::string name = c.widget->objectName().toStdString();
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(c.widget))
            text = edit->text();
        else if (auto* label = qobject_cast<QLabel*>(c.widget))
            text = label->text();
        EXPECT_EQ(text, c.text) << name;
        EXPECT_EQ(c.widget->toolTip(), c.hint) << name;
    }
    EXPECT_TRUE(form->cbLF->isChecked());
    EXPECT_TRUE(form->cbInk->isChecked());
    EXPECT_FALSE(form->cbCLR->isChecked());
    EXPECT_TRUE(form->LineButton->isChecked());
    EXPECT_TRUE(form->SolidPen->isChecked());
    EXPECT_TRUE(form->ClearBrush->isChecked());
    EXPECT_FALSE(form->FloodFill->isChecked());
}

TEST_F(WindowTest, EveryControlHasAnObjectNameAndAnAccessibleName) {
    // Only direct children are looked at, which keeps out the inner widgets that Qt builds for
    // itself, such as the viewport and scroll bars of the text edit.
    for (QWidget* widget : form->Client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QPlainTextEdit*>(widget);
        if (!control)
            continue;
        EXPECT_FALSE(widget->objectName().isEmpty());
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
        // The ampersand is a mnemonic mark for captions and must not be carried over into the name
        // that assistive software reads out.
        EXPECT_FALSE(widget->accessibleName().contains('&')) << widget->objectName().toStdString();
    }
    EXPECT_EQ(form->btnOpen->accessibleName(), "Open");
    EXPECT_EQ(form->btnBMPSave->accessibleName(), "SaveBMP");
    EXPECT_EQ(form->LineButton->accessibleName(), "Straight line");
    EXPECT_EQ(form->PenButton->accessibleName(), "Free had drawing");
    EXPECT_EQ(form->edLineHdr->accessibleName(), "Output File Line Header");
    EXPECT_EQ(form->edRTO->accessibleName(), "Rto");
    // The object name equals the member's name, so a lookup by that string finds the very same
    // button.
    EXPECT_EQ(form->Client->findChild<QPushButton*>("ConvertBtn"), form->ConvertBtn);
}

TEST_F(WindowTest, MenuHasItsItemsShortcutsAndStartStates) {
    EXPECT_EQ(form->mmiFile->title(), "&File");
    QStringList file;
    // Separators are actions of the menu too, so they are skipped to leave just the items, in
    // their menu order.
    for (const QAction* action : form->mmiFile->actions())
        if (!action->isSeparator())
            file << action->text();
    EXPECT_EQ(file, QStringList({"&New", "&Open...", "&Save", "Export &C Source...",
                                 "Export X&BM...", "&Import Bytes...", "E&xit", "&About"}));
    EXPECT_EQ(form->mmiExportC->shortcut(), QKeySequence("Ctrl+Shift+E"));
    EXPECT_EQ(form->New1->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(form->Open1->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(form->mmiSaveFile->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(form->mmiImage->title(), "&Image");
    EXPECT_EQ(form->mmiLcdPreview->text(), "LCD Pre&view");
    EXPECT_EQ(form->mmiEdit->title(), "&Edit");
    EXPECT_EQ(form->mmiCut->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(form->mmiCopy->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(form->mmiPaste->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_FALSE(form->mmiCut->isEnabled());
    EXPECT_FALSE(form->mmiCopy->isEnabled());
}

TEST_F(WindowTest, MenuItemsClickTheirButtons) {
    const struct {
        QAction* item;
        QAbstractButton* button;
    } cases[] = {{form->New1, form->btnBMPNew},
                 {form->Open1, form->btnOpen},
                 {form->mmiSaveFile, form->btnBMPSave},
                 {form->About, form->btnAbout},
                 {form->Exit1, form->btnExit}};
    // The Open and Save items really run their handlers, and each raises a file dialog. One
    // cancelled answer is queued for each, so no file is read or written.
    dialogs.openNames.push_back(std::nullopt);
    dialogs.saveNames.push_back(std::nullopt);
    // Exit stands last in the table because it closes the window the other rows work with.
    for (const auto& c : cases) {
        int clicks = 0;
        QObject::connect(c.button, &QAbstractButton::clicked, [&] { ++clicks; });
        c.item->trigger();
        // Exactly one click: zero would mean that the item bypasses its button, two that it fires
        // the button twice.
        EXPECT_EQ(clicks, 1) << c.item->objectName().toStdString();
    }
    EXPECT_TRUE(form->newBmp().isVisible());
    EXPECT_TRUE(form->aboutBox().isVisible());
    EXPECT_EQ(dialogs.fileTitles, QStringList({"Open BPM Image", "Save BMP Image"}));
    // The picture is unmodified, so Exit closes the window without a question, and no answer had
    // to be queued for one.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowTest, SecondaryWindowsDoNotBlockAndOkHidesTheAboutBox) {
    form->btnAbout->click();
    ASSERT_TRUE(form->aboutBox().isVisible());
    EXPECT_FALSE(form->aboutBox().isModal());
    EXPECT_EQ(form->aboutBox().windowTitle(), "About");
    // A second click while the box is showing must leave it showing, not toggle it off.
    form->btnAbout->click();
    EXPECT_TRUE(form->aboutBox().isVisible());
    form->btnBMPNew->click();
    EXPECT_TRUE(form->newBmp().isVisible());
    EXPECT_FALSE(form->newBmp().isModal());
    // Nothing blocks the main window meanwhile.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    form->aboutBox().OKButton->click();
    EXPECT_FALSE(form->aboutBox().isVisible());
    EXPECT_TRUE(form->isVisible());
}

// How a close goes for each state of the picture and each answer.
TEST_F(WindowTest, CloseQueryAsksAboutAModifiedPictureAndSavesTheSettings) {
    const struct {
        bool modified;
        std::optional<Answer> answer;
        bool closes;
    } cases[] = {
        {false, std::nullopt, true},
        {true, Answer::Cancel, false},
        {true, Answer::No, true},
        {true, Answer::Yes, false}, // the save dialog is cancelled: nothing is lost
    };
    for (const auto& c : cases) {
        // The trace names the row in any failure, with -1 standing for a row in which no question
        // is expected.
        SCOPED_TRACE(testing::Message() << "modified " << c.modified << " answer "
                                        << (c.answer ? int(*c.answer) : -1));
        // The settings file doubles as the evidence that a close went through, so the one left by
        // the previous row has to go before the new window starts.
        std::filesystem::remove(path("dotmason.ini"));
        start();
        // The fake dialogs outlive the window, so what earlier rows recorded is cleared to let the
        // counts below start at zero.
        dialogs.asked.clear();
        dialogs.fileTitles.clear();
        if (c.modified)
            makeModified(*form);
        // An answer is queued only when the row expects the question, so none is left over for the
        // next row.
        if (c.answer)
            dialogs.yesNoCancel.push_back(*c.answer);
        if (c.answer == Answer::Yes)
            dialogs.saveNames.push_back(std::nullopt);

        // Take the last row: Yes opens the save dialog, the dialog is cancelled, and close()
        // returns false. The window stays, no settings file appears and the picture is still
        // marked as modified.
        EXPECT_EQ(form->close(), c.closes);
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(dialogs.asked.size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(dialogs.asked.front(), "File has changed, save?");
        }
        EXPECT_EQ(dialogs.fileTitles.size(), c.answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(path("dotmason.ini")), c.closes);
        // Not even No clears the flag: the window closes with the change still marked.
        EXPECT_EQ(form->ImageModified, c.modified);
    }
}

TEST_F(WindowTest, YesAtTheCloseSavesThePictureFirst) {
    makeModified(*form);
    dialogs.yesNoCancel.push_back(Answer::Yes);
    // The name is given without an extension, and the file is expected with ".bmp" added.
    dialogs.saveNames.push_back(dir.filePath("kept"));
    form->btnExit->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(std::filesystem::exists(path("kept.bmp")));
}

TEST_F(WindowTest, AFailedSaveAtTheCloseKeepsTheProgramOpen) {
    makeModified(*form);
    dialogs.yesNoCancel.push_back(Answer::Yes);
    // The folder does not exist, so writing fails after the user has chosen a name. The failure
    // must stop the close just as a cancelled dialog does.
    dialogs.saveNames.push_back(dir.filePath("no/such/folder/pic"));
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->ImageModified);
    // The settings are written only once the picture is dealt with, so a refused close leaves no
    // settings file.
    EXPECT_FALSE(std::filesystem::exists(path("dotmason.ini")));
}

TEST_F(WindowTest, SettingsThatCannotBeWrittenLetTheUserChoose) {
    // A directory in the file's place makes every write fail.
    std::filesystem::create_directory(path("dotmason.ini"));
    start();
    // Each failed write uses up one answer: the first keeps the window open, the second closes it
    // without saved settings.
    dialogs.yesNo = {false, true};

    EXPECT_FALSE(form->close());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("dotmason.ini"));
    EXPECT_TRUE(dialogs.errors[0].endsWith('.'));
    EXPECT_TRUE(form->isVisible());

    EXPECT_TRUE(form->close());
    // The second close tries the write again instead of remembering the failure, hence a second
    // error.
    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->settings().file(), nullptr);
}

TEST_F(WindowTest, AnErrorInAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
    form->btnBMPNew->click();
    // The digits at the front do not count: the whole text must be a number, and the message
    // quotes it unchanged.
    form->newBmp().edBmpX->setText("12ab");
    form->newBmp().BitBtn1->click();
    EXPECT_EQ(dialogs.errors, QStringList({"'12ab' is not a valid integer value."}));
    // The dialog stays open with the entry still in place, so the user can correct it.
    EXPECT_TRUE(form->newBmp().isVisible());
    // Another command after the error shows that the window still works, and it adds no further
    // error.
    form->btnClear->click();
    EXPECT_EQ(dialogs.errors.size(), 1);
}

} // namespace
