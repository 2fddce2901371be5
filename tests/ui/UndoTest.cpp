/*
 * Drives undo and redo in the main window through simulated mouse drags, menu items and key
 * events. The tests copy the picture before and after a step and compare these copies with what
 * Ctrl+Z and Ctrl+Y leave behind. They also cover the menu captions, the unsaved-changes flag,
 * selection frames, floating pastes, size changes and clashes between shortcuts. The window has to
 * be active before keys are sent, so each newly started window is activated first.
 */
#include "tests/support/ui/PictureMouse.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/common/QtImage.h"
#include "ui/document/DocumentController.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"
#include "ui/paste/PasteController.h"
#include "ui/preview/LcdPreviewWindow.h"
#include "ui/window/ImageWin.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

class UndoTest : public WindowTest, public PictureMouse {
protected:
    // Looked up on each call and not stored, because start() may have replaced the window since
    // the last one.
    PictureView* mouseTarget() const override { return form->Image1; }

    // Shortcuts act in the active window only.
    void SetUp() override {
        WindowTest::SetUp();
        activate();
    }
    // Activation arrives as an event, so the queue is processed before the check. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void activate() {
        form->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(form->isActiveWindow());
    }

    void TearDown() override {
        // Cleared before the base class tears the window down, so drawings left by a test do not
        // count there as unsaved work.
        form->ImageModified = false;
        WindowTest::TearDown();
    }

    // A key with Ctrl (and Shift) as the window receives it.
    void key(int code, QWidget* to = nullptr, Qt::KeyboardModifiers more = Qt::NoModifier) {
        // sendEvent delivers the key before it returns, so the picture can be compared on the next
        // line. Without a target the key goes to the window itself.
        QKeyEvent event(QEvent::KeyPress, code, Qt::ControlModifier | more);
        QApplication::sendEvent(to != nullptr ? to : form.get(), &event);
    }
    void undoKey() { key(Qt::Key_Z); }
    void redoKey() { key(Qt::Key_Y); }

    // The captions as the Edit menu shows them when it opens.
    QString undoCaption() {
        // The item's text is brought up to date when the menu is about to open, so the signal is
        // sent by hand before the text is read.
        emit form->mmiEdit->aboutToShow();
        return form->mmiUndo->text();
    }
    QString redoCaption() {
        emit form->mmiEdit->aboutToShow();
        return form->mmiRedo->text();
    }

    // Refers to the live picture, which changes with the next step. Tests that need an earlier
    // state copy it into a dm::Image of their own.
    const dm::Image& picture() const { return form->Image1->image(); }
};

TEST_F(UndoTest, TheEditMenuStartsWithUndoAndRedoDisabled) {
    const QList<QAction*> items = form->mmiEdit->actions();
    ASSERT_GE(items.size(), 6);
    EXPECT_EQ(items[0], form->mmiUndo);
    EXPECT_EQ(items[1], form->mmiRedo);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], form->mmiCut);
    EXPECT_EQ(form->mmiUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo has two keys, and the order of the list counts in this comparison.
    EXPECT_EQ(form->mmiRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // With no step to name, the captions are the bare words.
    EXPECT_EQ(undoCaption(), "&Undo");
    EXPECT_EQ(redoCaption(), "&Redo");
    EXPECT_FALSE(form->mmiUndo->isEnabled());
    EXPECT_FALSE(form->mmiRedo->isEnabled());
}

TEST_F(UndoTest, EachToolsStepIsUndoneAndRedoneExactlyAndNamed) {
    struct Case {
        QToolButton* button;
        QString name;
    };
    const Case cases[] = {
        {form->LineButton, "Line"},       {form->RectangleButton, "Rectangle"},
        {form->EllipseButton, "Ellipse"}, {form->RoundRectButton, "Rounded Rectangle"},
        {form->PenButton, "Freehand"},
    };
    int offset = 0;
    for (const Case& c : cases) {
        c.button->click();
        const dm::Image before = picture();
        // Each shape starts 12 pixels lower than the last, from (10, 12) to (60, 42) for the line
        // up to (10, 60) to (60, 90) for the freehand stroke, so that it changes pixels the
        // earlier shapes left alone.
        offset += 12;
        drag({10, offset}, {60, offset + 30});
        const dm::Image after = picture();
        ASSERT_NE(after, before) << c.name.toStdString();
        EXPECT_EQ(undoCaption(), "&Undo " + c.name);
        undoKey();
        EXPECT_EQ(picture(), before) << c.name.toStdString();
        // The view also holds the picture as a QImage, and undo has to restore both or the screen
        // would show the undone shape.
        EXPECT_EQ(form->Image1->mirror(), qtimage::toQImage(before));
        EXPECT_EQ(redoCaption(), "&Redo " + c.name);
        // Leaves the step applied, so the next tool starts from a picture with history behind it.
        redoKey();
        EXPECT_EQ(picture(), after) << c.name.toStdString();
    }
}

// A rectangle, then a fill inside it: two undos give the blank picture back
// with nothing to save, two redos the filled rectangle.
TEST_F(UndoTest, UndoToTheStartingStateLeavesNothingToSave) {
    const dm::Image blank = picture();
    form->RectangleButton->click();
    drag({10, 10}, {50, 40});
    form->FloodFill->click();
    click({30, 25}, Qt::LeftButton);
    const dm::Image filled = picture();
    // The point (30, 25) lies well inside the rectangle from (10, 10) to (50, 40), so only the
    // fill can have made it black.
    ASSERT_EQ(filled.pixel(30, 25), dm::kBlack);
    EXPECT_EQ(undoCaption(), "&Undo Fill");
    EXPECT_TRUE(form->ImageModified);

    undoKey();
    EXPECT_EQ(undoCaption(), "&Undo Rectangle");
    EXPECT_TRUE(form->ImageModified);
    undoKey();
    EXPECT_EQ(picture(), blank);
    // The flag goes by the state reached and not by the number of edits: one undo still leaves the
    // rectangle unsaved, the second reaches the start.
    EXPECT_FALSE(form->ImageModified);
    EXPECT_FALSE(form->mmiUndo->isEnabled());
    EXPECT_TRUE(form->close()) << "asked nothing";
    EXPECT_TRUE(dialogs.yesNoCancel.empty());

    // The same steps in a new window must give the same picture, so the copy taken in the closed
    // window still serves for comparison.
    start();
    activate();
    form->RectangleButton->click();
    drag({10, 10}, {50, 40});
    form->FloodFill->click();
    click({30, 25}, Qt::LeftButton);
    undoKey();
    undoKey();
    redoKey();
    // The second redo goes through Ctrl+Shift+Z, the other key for it.
    key(Qt::Key_Z, nullptr, Qt::ShiftModifier);
    EXPECT_EQ(picture(), filled);
    EXPECT_TRUE(form->ImageModified);
}

TEST_F(UndoTest, AShownSelectionFrameIsNeitherUndoneNorBroughtBack) {
    const dm::Image blank = picture();
    form->LineButton->click();
    drag({5, 20}, {100, 20});
    const dm::Image line = picture();
    form->EditSelect->click();
    drag({2, 2}, {60, 60});
    // The frame is part of the picture that picture() returns, so a history that simply stored
    // that picture would store the frame as well.
    ASSERT_NE(picture(), line) << "the frame shows";
    // One undo goes straight to the blank picture: drawing the frame was not a step, so the line
    // is the last one.
    undoKey();
    EXPECT_EQ(picture(), blank);
    redoKey();
    EXPECT_EQ(picture(), line);

    // A cut while the frame shows: undoing it gives back the picture
    // without the frame, and a later step never brings the frame back.
    drag({2, 2}, {60, 60});
    // The menu is not opened here, so the test enables the item itself before triggering it.
    form->mmiCut->setEnabled(true);
    form->mmiCut->trigger();
    EXPECT_EQ(undoCaption(), "&Undo Cut");
    form->LineButton->click(); // takes the frame away
    // Copied only after the frame is gone, as the undo below must give a picture without it.
    const dm::Image cut = picture();
    drag({5, 80}, {100, 80});
    undoKey();
    EXPECT_EQ(picture(), cut);
    undoKey();
    EXPECT_EQ(picture(), line);
}

TEST_F(UndoTest, AStampedPasteIsOneStepAndAFloatingOneGoesAtUndo) {
    form->LineButton->click();
    drag({5, 10}, {30, 10});
    const dm::Image line = picture();
    form->EditSelect->click();
    drag({2, 2}, {40, 20});
    // Opening the menu lets its items catch up with the selection before Copy is triggered.
    emit form->mmiEdit->aboutToShow();
    form->mmiCopy->trigger();
    form->mmiPaste->trigger();
    ASSERT_TRUE(form->paste().pasteActive());
    // The point lies outside the pasted box, which is what stamps it. Releasing at the same point
    // leaves the new frame without extent.
    press({100, 100}); // stamps the box, starts a new frame
    release({100, 100});
    EXPECT_EQ(undoCaption(), "&Undo Paste");
    // Changing the tool ends the selection, so the copy on the next line holds the stamp but no
    // frame.
    form->LineButton->click();
    const dm::Image pasted = picture();
    drag({5, 50}, {30, 50});
    undoKey();
    EXPECT_EQ(picture(), pasted);
    undoKey();
    EXPECT_EQ(picture(), line);
    redoKey();
    // The redo brings the stamped paste back, so the picture differs from the line alone when the
    // next paste begins.
    EXPECT_NE(picture(), line);

    // A box still floating is dropped, the picture as it was.
    form->mmiPaste->trigger();
    ASSERT_TRUE(form->paste().pasteActive());
    // One key press drops the floating box and also takes back the stamp redone above, since the
    // picture ends as the line alone.
    undoKey();
    EXPECT_FALSE(form->paste().pasteActive());
    EXPECT_EQ(picture(), line);
}

TEST_F(UndoTest, ANewStepAfterUndoDropsRedoAndNewOrOpenStartsAfresh) {
    form->LineButton->click();
    drag({5, 5}, {50, 5});
    undoKey();
    // Drawn at y = 9 and not at y = 5, so it is a different line from the undone one, whose redo
    // has to vanish.
    drag({5, 9}, {50, 9});
    EXPECT_EQ(redoCaption(), "&Redo");
    EXPECT_FALSE(form->mmiRedo->isEnabled());
    EXPECT_EQ(undoCaption(), "&Undo Line");

    // The line is unsaved, so New asks about it first; the answer No discards it.
    dialogs.yesNoCancel.push_back(Dialogs::Answer::No);
    form->btnBMPNew->click();
    form->newBmp().edBmpX->setText("40");
    form->newBmp().edBmpY->setText("30");
    form->newBmp().BitBtn1->click();
    EXPECT_EQ(undoCaption(), "&Undo");
    EXPECT_FALSE(form->mmiUndo->isEnabled());
}

TEST_F(UndoTest, NoUndoDuringADragAndAnEditKeepsItsOwnUndo) {
    form->LineButton->click();
    drag({5, 5}, {50, 5});
    press({5, 30});
    move({40, 30});
    // The first line is there to be undone, so it is the unfinished drag that disables the item
    // and not an empty history.
    EXPECT_FALSE(form->mmiUndo->isEnabled());
    const dm::Image during = picture();
    undoKey();
    EXPECT_EQ(picture(), during);
    release({40, 30});
    EXPECT_TRUE(form->mmiUndo->isEnabled());

    const dm::Image drawn = picture();
    form->edLineHdr->setFocus();
    // With all the text selected, the typed x replaces it, which gives the edit a change of its
    // own to undo.
    form->edLineHdr->selectAll();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(form->edLineHdr, &typed);
    const QString header = form->edLineHdr->text();
    key(Qt::Key_Z, form->edLineHdr);
    EXPECT_NE(form->edLineHdr->text(), header) << "the edit undid its typing";
    // The same key must not reach the picture as well, or one press would undo in two places.
    EXPECT_EQ(picture(), drawn);

    // A press on the picture takes the focus from the edit.
    click({70, 70}, Qt::LeftButton);
    EXPECT_TRUE(form->Image1->hasFocus());
}

TEST_F(UndoTest, UndoOfAReplacedPictureRestoresItsSizeAndPanel) {
    const dm::Image before = picture();
    const QSize panel = form->Panel1->size();
    // The second argument names the step, and the undo caption repeats it.
    form->document().replacePicture(dm::Image(40, 20, dm::rgb(200, 0, 200)),
                                    QStringLiteral("Prepare"));
    EXPECT_EQ(form->Panel1->size(), QSize(40, 20));
    EXPECT_EQ(undoCaption(), "&Undo Prepare");
    undoKey();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(form->Panel1->size(), panel);
    // The QImage copy has to change its size along with the picture and the panel.
    EXPECT_EQ(form->Image1->mirror().size(), QSize(before.width(), before.height()));
    redoKey();
    EXPECT_EQ(picture(), dm::Image(40, 20, dm::rgb(200, 0, 200)));
    EXPECT_EQ(form->Panel1->size(), QSize(40, 20));
    // The editor draws on the picture it has now.
    form->LineButton->click();
    // The line from (1, 1) to (30, 1) fits the 40 x 20 picture brought back by redo.
    drag({1, 1}, {30, 1});
    EXPECT_EQ(undoCaption(), "&Undo Line");
}

// Who answers a key in the main window: items, shortcuts and buttons.
int ownersOf(QWidget& window, const QKeySequence& keys) {
    // findChildren searches the whole tree below the window. A dialog that stays alive as its
    // child therefore still counts, even when hidden, and a key it shares with a menu item gives
    // two owners. Each match adds 1, as true converts to 1.
    int owners = 0;
    for (const QAction* item : window.findChildren<QAction*>())
        owners += item->shortcuts().contains(keys);
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        owners += shortcut->keys().contains(keys);
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        owners += button->shortcut() == keys;
    return owners;
}

TEST_F(UndoTest, EveryMenuKeyHasOneOwnerAfterEachDialogAndActsFromTheMenuBar) {
    // Static because the message handler is a plain function pointer: its lambda may capture
    // nothing, yet can still reach a static variable. Qt reports a key with several owners as a
    // warning and runs none of them, so these warnings are collected.
    static QStringList ambiguous;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains("Ambiguous"))
                ambiguous << text;
        });
    // Taken once at the start, so each later check asks for the same keys.
    QList<QKeySequence> menuKeys;
    for (const QMenu* menu : form->menuBar()->findChildren<QMenu*>())
        for (const QAction* item : menu->actions())
            menuKeys += item->shortcuts();
    ASSERT_FALSE(menuKeys.isEmpty());
    // Exactly 1 is wanted: 0 would mean that the key is lost, 2 or more that Qt finds it
    // ambiguous.
    const auto expectOneOwnerEach = [&](const char* after) {
        for (const QKeySequence& keys : menuKeys)
            EXPECT_EQ(ownersOf(*form, keys), 1)
                << keys.toString().toStdString() << " after " << after;
    };
    expectOneOwnerEach("start-up");
    const auto cancelled = [](QDialog&) { return false; };
    const struct {
        const char* name;
        QAction* item;
    } dialogItems[] = {
        {"Prepare for Display", form->mmiPrepare},
        {"Export C Source", form->mmiExportC},
        {"Export XBM", form->mmiExportXbm},
    };
    for (const auto& d : dialogItems) {
        // One answer is queued for each dialog, just before the item that opens it.
        dialogs.dialogRuns.push_back(cancelled);
        d.item->trigger();
        expectOneOwnerEach(d.name);
    }
    // No file name stands for a cancelled file dialog.
    dialogs.openNames.push_back(std::nullopt);
    form->mmiImportBytes->trigger();
    expectOneOwnerEach("Import Bytes");
    dialogs.dialogRuns.push_back(cancelled);
    form->btnFont->click();
    expectOneOwnerEach("the font dialog");
    dialogs.dialogRuns.push_back(cancelled);
    form->btnComSetup->click();
    expectOneOwnerEach("the port set-up");
    form->mmiLcdPreview->trigger();
    // The preview is a window of its own, so it is hidden and the main window made active again
    // before keys are tested.
    form->LcdPreview->hide();
    activate();
    expectOneOwnerEach("the LCD preview");

    // Prepared, then Ctrl+Z with the menu bar holding the focus, as after
    // the menu was used from the keyboard.
    const dm::Image before = picture();
    // Accepted with the choices the dialog starts with; the assertion below makes sure that this
    // gave a step to undo.
    dialogs.dialogRuns.push_back([](QDialog&) { return true; });
    form->mmiPrepare->trigger();
    ASSERT_NE(picture(), before);
    form->menuBar()->setFocus();
    undoKey();
    EXPECT_EQ(picture(), before);
    EXPECT_TRUE(ambiguous.isEmpty()) << ambiguous.join(' ').toStdString();
    // Puts the earlier handler back, so messages from later tests are not swallowed here.
    qInstallMessageHandler(previous);
}

} // namespace
