// The main window's controls from the keyboard and from assistive tools:
// every way of changing a check state, access keys, focus, accessible names.

#include "tests/support/Child.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/document/PictureView.h"
#include "ui/editor/EditorController.h"
#include "ui/export/ExportDialogs.h"
#include "ui/link/PortSetupDialog.h"
#include "ui/link/ViewLog.h"
#include "ui/prepare/PrepareDialog.h"
#include "ui/preview/LcdPreviewWindow.h"
#include "ui/window/AboutBox.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// One way a user changes a button's check state.
struct Way {
    // Shown in the failure trace, so a failing pair of way and button can be told from the rest.
    const char* name;
    // Changes the state of the button it is given once. It checks nothing itself; the case that
    // supplied the button does that afterwards.
    std::function<void(QAbstractButton*)> use;
};

// Runs one named action through the button's accessible interface, then keeps the event loop
// turning until the check state differs from what it was. A state that has not changed after 10
// seconds is not reported here; the caller's expectations show it.
void accessibleAction(QAbstractButton* button, const QString& action) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    // A failed ASSERT returns from this helper only. The test that called it goes on to its own
    // expectations.
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // Has to be read before the action, because Toggle can change the state before doAction
    // returns. The loop below then has nothing to wait for.
    const bool before = button->isChecked();
    accessible->actionInterface()->doAction(action);
    // A press is an animated click, which ends a moment later.
    QElapsedTimer waited;
    waited.start();
    while (button->isChecked() == before && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The last row calls setChecked, which emits toggled but not clicked. A window that did its work
// only on clicked would pass the mouse row and fail this one.
const Way kWays[] = {
    {"mouse",
     [](QAbstractButton* b) {
         // The middle of the button in its own coordinates. The release has to fall inside the
         // button as well, or Qt would not count the pair as a click.
         const QPointF at = QRectF(b->rect()).center();
         QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(b, &press);
         // The button that went up is still named as the cause, but the set of buttons held is now
         // empty.
         QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton,
                             Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(b, &release);
     }},
    {"Space",
     [](QAbstractButton* b) {
         // For a button, Space down only presses it and Space up makes the click, so both events
         // are needed.
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         QApplication::sendEvent(b, &press);
         QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         QApplication::sendEvent(b, &release);
     }},
    {"accessibility Toggle",
     [](QAbstractButton* b) { accessibleAction(b, QAccessibleActionInterface::toggleAction()); }},
    {"accessibility Press",
     [](QAbstractButton* b) { accessibleAction(b, QAccessibleActionInterface::pressAction()); }},
    {"code", [](QAbstractButton* b) { b->setChecked(!b->isChecked()); }},
};

// Runs each of the five ways against each of the seven cases, 35 pairs in all. A case picks its
// button from the form and then states what must hold after any way of changing it.
TEST_F(WindowTest, EveryWayOfCheckingAButtonHasTheMouseClicksEffect) {
    const struct {
        const char* what;
        // A plain function pointer is enough, as these lambdas capture nothing. The call may also
        // prepare the form, as the select case does, since it runs before the way is used.
        QAbstractButton* (*button)(TImageForm&);
        std::function<void(TImageForm&)> expect;
    } cases[] = {
        {"a tool button raises the one that was down and chooses its tool",
         [](TImageForm& f) -> QAbstractButton* { return f.RectangleButton; },
         [](TImageForm& f) {
             EXPECT_TRUE(f.RectangleButton->isChecked());
             EXPECT_FALSE(f.LineButton->isChecked());
             EXPECT_EQ(f.editor().tools().toolKind(), dm::ToolKind::Rectangle);
         }},
        {"the tool button that is down goes up and its tool stays",
         [](TImageForm& f) -> QAbstractButton* { return f.LineButton; },
         [](TImageForm& f) {
             // LineButton is down at the start, so using it lets it up. No tool button is then
             // down, yet the editor still has a current tool, which is why the two are checked
             // apart.
             EXPECT_FALSE(f.LineButton->isChecked());
             EXPECT_EQ(f.editor().tools().toolKind(), dm::ToolKind::Line);
         }},
        {"the select button chooses the select tool and a pen width of 1",
         [](TImageForm& f) -> QAbstractButton* {
             // Any width other than 1 serves here. It makes sure that the 1 expected afterwards
             // was set by choosing select and was not there already.
             f.PenSize->setText(QStringLiteral("5"));
             return f.EditSelect;
         },
         [](TImageForm& f) {
             EXPECT_FALSE(f.LineButton->isChecked());
             EXPECT_TRUE(f.editor().isSelectTool());
             EXPECT_EQ(f.PenSize->text(), QStringLiteral("1"));
         }},
        {"fill raises the tool button while the tool stays",
         [](TImageForm& f) -> QAbstractButton* { return f.FloodFill; },
         [](TImageForm& f) {
             // Fill is not a tool kind of its own here: the button is down while toolKind still
             // answers Line.
             EXPECT_TRUE(f.FloodFill->isChecked());
             EXPECT_FALSE(f.LineButton->isChecked());
             EXPECT_EQ(f.editor().tools().toolKind(), dm::ToolKind::Line);
         }},
        {"a pen-style button sets the pen",
         [](TImageForm& f) -> QAbstractButton* { return f.DashPen; },
         [](TImageForm& f) {
             EXPECT_FALSE(f.SolidPen->isChecked());
             EXPECT_EQ(f.editor().canvas().penStyle(), dm::PenStyle::Dash);
         }},
        {"a brush-style button sets the brush",
         [](TImageForm& f) -> QAbstractButton* { return f.CrossBrush; },
         [](TImageForm& f) {
             EXPECT_FALSE(f.ClearBrush->isChecked());
             EXPECT_EQ(f.editor().canvas().brushStyle(), dm::BrushStyle::Cross);
         }},
        {"Ink untick turns the ink white",
         [](TImageForm& f) -> QAbstractButton* { return f.cbInk; },
         [](TImageForm& f) {
             // The box starts ticked, so a single change of state by any way leaves it unticked.
             EXPECT_FALSE(f.cbInk->isChecked());
             EXPECT_EQ(f.lblInk->text(), QStringLiteral("WHITE"));
             EXPECT_EQ(f.editor().tools().inkColor(), dm::kWhite);
         }},
    };
    for (const Way& way : kWays) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.what);
            // The expectations count on the starting state, such as LineButton being down, so it
            // is set up again for each pair. The form is looked at only after this call.
            start();
            way.use(c.button(*form));
            c.expect(*form);
        }
    }
}

} // namespace

namespace {

// Adds an active window to the fixture, because Qt matches a window's shortcuts only while that
// window is active. altKey sends the key and then waits for any click it started.
class AccessKeyTest : public WindowTest {
protected:
    void SetUp() override {
        // Has to come first, since the lines below already use the form.
        WindowTest::SetUp();
        form->activateWindow();
        // Activation arrives as an event, so the queue is run before the window is asked whether
        // it is active.
        QApplication::processEvents();
        ASSERT_TRUE(form->isActiveWindow());
    }
    // Sends Alt with the key to the widget that has the focus, or to the window when none has. It
    // returns once no button is down, so the effect of a click can be checked straight away.
    void altKey(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
        QApplication::sendEvent(
            QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), &press);
        // A button answers its key with an animated click: down for a moment,
        // then clicked.
        const auto clicking = [] {
            // Looks through the widgets of the whole application, as the caller does not say which
            // button the key belongs to. A key that presses no button ends the wait at once.
            const QWidgetList widgets = QApplication::allWidgets();
            return std::any_of(widgets.begin(), widgets.end(), [](QWidget* widget) {
                const auto* button = qobject_cast<QAbstractButton*>(widget);
                return button && button->isDown();
            });
        };
        QElapsedTimer waited;
        waited.start();
        // The animated click ends by a timer, which needs the event loop to run. The 10 seconds
        // keep a button that stays down from hanging the test.
        while (clicking() && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(clicking()) << "the click did not end";
    }
};

TEST_F(AccessKeyTest, AltBSavesThePicture) {
    // An answer with no name closes the save dialog without writing a file. The dialog's title is
    // then the proof that the key reached Save.
    dialogs.saveNames.push_back(std::nullopt);
    altKey(Qt::Key_B);
    EXPECT_EQ(dialogs.fileTitles, QStringList{"Save BMP Image"});
    EXPECT_FALSE(form->aboutBox().isVisible());
}

// Presses the key twice because of how Qt treats a key that two widgets share: it passes from one
// to the other on successive presses. A single press could therefore succeed by chance.
TEST_F(AccessKeyTest, AltEOpensTheEditMenuEveryTime) {
    EXPECT_EQ(form->btnComSetup->text(), "Setup");
    // A button gets its access key from an ampersand in its text. With none in "Setup", Alt+E is
    // left to the menu.
    EXPECT_TRUE(form->btnComSetup->shortcut().isEmpty());
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(form.get(), Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([this] { return form->mmiEdit->isVisible(); }))
            << "press " << press;
        EXPECT_FALSE(form->btnComSetup->hasFocus()) << "press " << press;
        form->mmiEdit->close();
        // The second round has to start like the first, with the menu gone and the window active
        // again.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->mmiEdit->isVisible(); }));
        form->activateWindow();
        QApplication::processEvents();
    }
}

// Alt+L has two meanings, and whether btnWrLCD is enabled decides between them. The test goes from
// disabled to enabled and back, so the key has to follow the button's present state.
TEST_F(AccessKeyTest, AltLWritesTheLcdWhileItCanAndShowsTheLogOtherwise) {
    altKey(Qt::Key_L);
    EXPECT_TRUE(form->EepromLog->isVisible());
    // Hidden by hand so that the next check can tell whether the key showed the log again.
    form->EepromLog->hide();
    form->activateWindow();
    QApplication::processEvents();

    // Enabled directly, without a conversion. The port is closed, so the message about it shows
    // that the button's action ran.
    form->btnWrLCD->setEnabled(true);
    altKey(Qt::Key_L);
    EXPECT_FALSE(form->EepromLog->isVisible());
    EXPECT_EQ(dialogs.messages, QStringList{"Com Port not open!"});

    form->btnWrLCD->setEnabled(false);
    altKey(Qt::Key_L);
    EXPECT_TRUE(form->EepromLog->isVisible());
}

// Adds plain keys without Alt, sent to whichever widget has the focus, and a list of the buttons
// that the focus test clicks.
class KeyboardTest : public AccessKeyTest {
protected:
    void key(int code) {
        // Kept for both events: Tab moves the focus on the press, and the release still goes to
        // the widget where the key went down.
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, code == Qt::Key_Space ? " " : "");
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier,
                          code == Qt::Key_Space ? " " : "");
        QApplication::sendEvent(to, &release);
    }
    std::vector<QAbstractButton*> toolAndStyleButtons() const {
        std::vector<QAbstractButton*> all{form->TextButton};
        for (QButtonGroup* group : {form->ToolGroup, form->PenStyleGroup, form->BrushStyleGroup})
            for (QAbstractButton* b : group->buttons())
                all.push_back(b);
        return all;
    }
};

// Walks the tab order from btnOpen and collects every widget that gets the focus, then counts how
// many members of each group are among them.
TEST_F(KeyboardTest, TabReachesTheTextButtonAndEachButtonGroup) {
    std::set<QWidget*> reached;
    form->btnOpen->setFocus();
    // Tab goes round to the start after the last stop and the set ignores repeats, so the count
    // only has to be larger than the number of stops.
    for (int i = 0; i < 200; ++i) {
        key(Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    EXPECT_TRUE(reached.count(form->TextButton));
    // A group is one stop; the arrow keys move on inside it.
    for (QButtonGroup* group : {form->ToolGroup, form->PenStyleGroup, form->BrushStyleGroup}) {
        int stops = 0;
        // count is 0 or 1 for each button. A sum of 0 would mean that Tab misses the group, and 2
        // or more that it stops inside it more than once.
        for (QAbstractButton* b : group->buttons())
            stops += static_cast<int>(reached.count(b));
        EXPECT_EQ(stops, 1) << group->buttons().front()->objectName().toStdString();
    }
}

TEST_F(KeyboardTest, ArrowKeysMoveWithinAGroupAndSpaceActivates) {
    const struct {
        QAbstractButton* from;
        int key;
        QAbstractButton* to;
    } moves[] = {
        {form->LineButton, Qt::Key_Right, form->RectangleButton},
        {form->LineButton, Qt::Key_Down, form->EllipseButton},
        {form->FloodFill, Qt::Key_Up, form->PenButton},
        {form->EditSelect, Qt::Key_Right, form->EllipseButton},
        {form->SolidPen, Qt::Key_Right, form->DashPen},
        {form->SolidPen, Qt::Key_Down, form->DotPen},
        {form->ClearBrush, Qt::Key_Left, form->SolidBrush},
        {form->DiagCrossBrush, Qt::Key_Up, form->BDiagonalBrush},
    };
    for (const auto& m : moves) {
        // Each row sets its own starting point, so the rows do not depend on one another or on
        // their order.
        m.from->setFocus(Qt::TabFocusReason);
        key(m.key);
        EXPECT_EQ(QApplication::focusWidget(), m.to) << m.from->objectName().toStdString();
    }
    // Moving the focus chooses nothing.
    EXPECT_TRUE(form->LineButton->isChecked());
    // The moves above passed through these groups, so a button that checked itself on getting the
    // focus would have changed one of the three.
    EXPECT_TRUE(form->SolidPen->isChecked());
    EXPECT_TRUE(form->ClearBrush->isChecked());

    form->DashPen->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_TRUE(form->DashPen->isChecked());
    EXPECT_EQ(form->editor().canvas().penStyle(), dm::PenStyle::Dash);
    form->TextButton->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_TRUE(form->editor().tools().textPlacing());
}

// Clicks each tool and style button while a text field has the focus. The check sits inside the
// loop so that a failure names the button that took the focus.
TEST_F(KeyboardTest, AClickLeavesTheFocusWhereItWas) {
    form->edLineHdr->setFocus();
    for (QAbstractButton* b : toolAndStyleButtons()) {
        const QPointF at = QRectF(b->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &release);
        EXPECT_EQ(QApplication::focusWidget(), form->edLineHdr) << b->objectName().toStdString();
    }
    // The override cursor belongs to the application and would outlast this window. The call takes
    // one cursor off the stack and does nothing when the stack is empty.
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(WindowTest, DropDownsAreNamedByTheirLabels) {
    // The dialogs are built but not shown; their accessible names can be read without that.
    PortSetupDialog setup(dm::LineSettings{}, form.get());
    PrepareDialog prepare(form->Image1->image(), dm::PrepareSetup{}, form.get());
    ImportBytesDialog import(form.get());
    ArrayDialog source(ArrayDialog::Kind::CSource, QSize(128, 64), form.get());
    const struct {
        QComboBox* list;
        QString name;
    } lists[] = {
        {dm::test::child<QComboBox>(setup, "cbPort"), "Port"},
        {dm::test::child<QComboBox>(setup, "cbBaudRate"), "Baud rate"},
        {dm::test::child<QComboBox>(setup, "cbDataBits"), "Data bits"},
        {dm::test::child<QComboBox>(setup, "cbStopBits"), "Stop bits"},
        {dm::test::child<QComboBox>(setup, "cbParity"), "Parity"},
        {dm::test::child<QComboBox>(setup, "cbFlowControl"), "Flow control"},
        {dm::test::child<QComboBox>(prepare, "cbSize"), "Size"},
        {dm::test::child<QComboBox>(prepare, "cbFit"), "Fit"},
        {dm::test::child<QComboBox>(prepare, "cbRotate"), "Rotate clockwise"},
        {dm::test::child<QComboBox>(prepare, "cbDither"), "Dithering"},
        {dm::test::child<QComboBox>(*form->LcdPreview, "cbLook"), "Look"},
        {import.cbFormat, "Format"},
        {source.cbFormat, "Format"},
        {source.cbTarget, "Target"},
        {source.cbOnes, "1 bits"},
        {import.cbOnes, "1 bits"},
    };
    for (const auto& l : lists) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(l.list);
        // This also catches a null list, for which Qt returns no interface.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), l.name);
        // The name must not take the place of the value: a screen reader needs both the label and
        // the entry now chosen.
        EXPECT_EQ(accessible->text(QAccessible::Value), l.list->currentText())
            << l.name.toStdString();
        EXPECT_EQ(accessible->role(), QAccessible::ComboBox) << l.name.toStdString();
    }
}

TEST_F(WindowTest, PrepareTabStopsAllHaveNames) {
    PrepareDialog prepare(form->Image1->image(), dm::PrepareSetup{}, form.get());
    QStringList names;
    // The search covers nested widgets too, so a control added anywhere in the dialog is checked
    // without a change here.
    for (QWidget* widget : prepare.findChildren<QWidget*>())
        // A spin box's edit is part of the spin box, which has the name.
        if ((widget->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            const QString name = accessible->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
            names << name;
        }
    // Only tab stops are in the list, so this shows that the preview can be reached by keyboard as
    // well as that it has a name.
    EXPECT_TRUE(names.contains("Preview at 1:1")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("Preview at 2x")) << names.join(", ").toStdString();
}

} // namespace
