/*
 * Drives the picture editor through the real main window: buttons are clicked, mouse events are
 * sent to the picture, and the results are read back as pixels, canvas settings, status text and
 * cursor. Most checks go to the picture itself, and mirrorInStep then compares it with what the
 * control shows. Dialogs are scripted, so an answer has to be queued in dialogs before the click
 * or release that opens one. Expected coordinates rely on shapes leaving out their right and
 * bottom edge. Tool, pen and brush carry over between the steps of a test, so the order of those
 * steps matters.
 */
#include "tests/support/Child.h"
#include "tests/support/ui/PictureMouse.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/common/QtImage.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"
#include "ui/editor/EditorController.h"
#include "ui/editor/TextFontDialog.h"
#include "ui/prepare/PrepareDialog.h"
#include "ui/window/ImageWin.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

// Joins the window fixture with the mouse helper. The helper learns its target from mouseTarget,
// so positions in the tests are coordinates of Image1.
class EditorTest : public WindowTest, public PictureMouse {
protected:
    void TearDown() override {
        // Has to come before the base TearDown, while the window is still there. The tests draw
        // and so leave the picture marked as modified.
        form->ImageModified = false;
        WindowTest::TearDown();
        // Override cursors form a stack that belongs to the whole application, and each restore
        // pops one entry. A test that ends with the text tool armed would otherwise hand its
        // cursor to the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    PictureView* mouseTarget() const override { return form->Image1; }

    // Returns the live picture, not a snapshot. A test that needs the state before a step has to
    // copy it into a dm::Image of its own.
    const dm::Image& picture() const { return form->Image1->image(); }
    dm::Color at(int x, int y) const { return picture().pixel(x, y); }
    // What the control shows matches the picture: every change was repainted.
    bool mirrorInStep() const {
        // Converts the whole picture afresh and compares it with the control's cached copy, so a
        // pixel changed without updating that copy shows up wherever it lies.
        return form->Image1->mirror() == qtimage::toQImage(form->Image1->image());
    }
};

TEST_F(EditorTest, DraggingARectangleDrawsItAndShowsThePosition) {
    form->RectangleButton->click();
    EXPECT_FALSE(form->LineButton->isChecked());
    press({10, 10});
    move({30, 30});
    // The band runs from (10,10) to (30,30) with the far edges left out, so its right side is
    // column 29.
    EXPECT_EQ(at(29, 20), dm::kBlack); // the rubber band
    move({20, 15});
    // Shrinking the band has to give back the pixels the larger one covered.
    EXPECT_EQ(at(29, 20), dm::kWhite);
    release({20, 15});
    // The final rectangle covers columns 10 to 19 and rows 10 to 14: two opposite corners are
    // black, the inside keeps its white, and the release point itself lies just outside.
    EXPECT_EQ(at(10, 10), dm::kBlack);
    EXPECT_EQ(at(19, 14), dm::kBlack);
    EXPECT_EQ(at(15, 12), dm::kWhite);
    EXPECT_EQ(at(20, 15), dm::kWhite);
    EXPECT_EQ(form->StatusPanel0->text(), QStringLiteral("X: 20, Y: 15"));
    EXPECT_TRUE(form->ImageModified);
    EXPECT_TRUE(mirrorInStep());
}

TEST_F(EditorTest, EveryMouseButtonDrawsAndPositionsOutsideAreClipped) {
    // No tool has been clicked yet, so this also shows that a new window draws lines.
    drag({5, 5}, {50, 5}, Qt::RightButton);
    EXPECT_EQ(at(40, 5), dm::kBlack);
    drag({5, 9}, {50, 9}, Qt::MiddleButton);
    EXPECT_EQ(at(40, 9), dm::kBlack);
    form->EllipseButton->click();
    // The release lies beyond the picture. The status shows the position as it came, while the
    // drawing is cut at the edge.
    drag({200, 100}, {400, 300});
    EXPECT_EQ(form->StatusPanel0->text(), QStringLiteral("X: 400, Y: 300"));
    // The ellipse has its centre at (300,200) and a radius of 100. This pixel is about 86 away
    // from the centre, so it is inside the outline and stays white.
    EXPECT_EQ(at(255, 127), dm::kWhite);
    EXPECT_TRUE(mirrorInStep());
}

TEST_F(EditorTest, ToolGroupMayBeAllUpAndKeepsTheLastTool) {
    form->EllipseButton->click();
    EXPECT_TRUE(form->EllipseButton->isChecked());
    // A second click on the pressed button releases it, which an ordinary exclusive group would
    // not allow. The tool kind must survive that.
    form->EllipseButton->click();
    EXPECT_FALSE(form->EllipseButton->isChecked());
    EXPECT_EQ(form->editor().tools().toolKind(), dm::ToolKind::Ellipse);
    form->RectangleButton->click();
    form->FloodFill->click();
    EXPECT_FALSE(form->RectangleButton->isChecked());
    EXPECT_TRUE(form->FloodFill->isChecked());
    // Flood fill is a mode beside the tool kinds: it releases the Rectangle button but leaves
    // Rectangle as the tool to go back to.
    EXPECT_EQ(form->editor().tools().toolKind(), dm::ToolKind::Rectangle);
}

TEST_F(EditorTest, SelectFrameStaysUntilAnotherToolIsChosen) {
    // A copy, because the frame is drawn into the picture's own pixels and has to be taken out
    // again without a trace.
    const dm::Image before = picture();
    form->EditSelect->click();
    drag({5, 5}, {15, 15});
    EXPECT_TRUE(form->editor().tools().selectionVisible());
    EXPECT_EQ(form->editor().selectionRect(), (dm::Rect{5, 5, 15, 15}));
    EXPECT_TRUE(form->editor().isSelectTool());
    EXPECT_EQ(at(5, 5), dm::kBlack);
    // Clicking Select again is not a change of tool, so the frame stays. The switch to Line below
    // is what removes it.
    form->EditSelect->click();
    EXPECT_EQ(at(5, 5), dm::kBlack);
    form->LineButton->click();
    EXPECT_EQ(picture(), before);
    EXPECT_TRUE(mirrorInStep());
}

TEST_F(EditorTest, FloodFillRunsOnALeftClickInsideThePicture) {
    form->RectangleButton->click();
    drag({10, 10}, {30, 30});
    form->FloodFill->click();
    // The right button draws with the other tools but must not fill.
    click({20, 20}, Qt::RightButton);
    EXPECT_EQ(at(20, 20), dm::kWhite);
    // Pressed inside and released at x = 300, outside the picture: this does not count as a click,
    // so nothing is filled.
    press({20, 20});
    release({300, 20});
    EXPECT_EQ(at(20, 20), dm::kWhite);
    click({20, 20}, Qt::LeftButton);
    EXPECT_EQ(at(20, 20), dm::kBlack);
    // The outline from the first drag holds the fill back, so the ground outside it stays white.
    EXPECT_EQ(at(5, 5), dm::kWhite);
    EXPECT_TRUE(mirrorInStep());

    // The fill brush stays: a rectangle dragged next is filled with the ink.
    form->FloodFill->click();
    // The click above released FloodFill, so this drag uses the Rectangle chosen at the start. Its
    // centre (50,50) would stay white without the fill brush.
    drag({40, 40}, {60, 60});
    EXPECT_EQ(at(50, 50), dm::kBlack);
}

TEST_F(EditorTest, TextToolArmsPlacesAndEnds) {
    form->TextButton->click();
    // Must be an ASSERT, as the next line dereferences the cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    // A move while the tool is armed does not report its position, so the status keeps its
    // starting text.
    move({40, 40});
    EXPECT_EQ(form->StatusPanel0->text(), QStringLiteral("Status"));
    press({10, 10});
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Queued between press and release because the release is what asks for the text.
    dialogs.texts.push_back(QStringLiteral("Hello"));
    release({20, 30});
    EXPECT_EQ(dialogs.inputs, (QStringList{QStringLiteral("Enter Text"), QString(), QString()}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->editor().tools().textPlacing());

    // Right after start the brush is solid white: the cells are filled, the
    // characters black and nothing but pure black or white.
    int ink = 0;
    // The text starts at the release point (20,30), not at the press point (10,10), so the scan
    // begins there.
    for (int y = 30; y < 50; ++y)
        for (int x = 20; x < 60; ++x) {
            ink += at(x, y) == dm::kBlack;
            EXPECT_TRUE(at(x, y) == dm::kBlack || at(x, y) == dm::kWhite);
        }
    // Guards against an empty result, which would pass the black-or-white check on every pixel.
    EXPECT_GT(ink, 20);
    // The row just above the release point must stay untouched across the whole width.
    for (int x = 0; x < 256; ++x)
        EXPECT_EQ(at(x, 29), dm::kWhite);
    EXPECT_TRUE(mirrorInStep());

    // Cancel places nothing; "A" arms the tool anew.
    const dm::Image before = picture();
    form->TextButton->click();
    press({100, 50});
    // An empty optional plays the user cancelling the text input.
    dialogs.texts.push_back(std::nullopt);
    release({100, 50});
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The test ends with the tool armed. Its cursor is left for TearDown to pop.
    form->TextButton->click();
    EXPECT_TRUE(form->editor().tools().textPlacing());
}

TEST_F(EditorTest, TextStartingLeftOfThePictureShowsItsRest) {
    // Inside this lambda the parameter at hides the fixture's pixel reader of the same name.
    const auto place = [this](QPoint at, const QString& text) {
        form->TextButton->click();
        press(at);
        dialogs.texts.push_back(text);
        release(at);
    };
    place({0, 10}, QStringLiteral("Hello"));
    // The same word again, 7 columns further left and 30 rows lower, so its first 7 columns fall
    // outside the picture.
    place({-7, 40}, QStringLiteral("Hello"));
    int ink = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 60; ++x) {
            // Counts the ink of the uncut copy; without it two blank strips would compare as
            // equal. Pixel (x, 40 + y) of the cut copy belongs to (x + 7, 10 + y) of the whole
            // one.
            ink += at(x + 7, 10 + y) == dm::kBlack;
            EXPECT_EQ(at(x, 40 + y), at(x + 7, 10 + y)) << x << "," << y;
        }
    EXPECT_GT(ink, 20);
}

TEST_F(EditorTest, PenSizeAcceptsWholeNumbersFrom1To100) {
    struct Case {
        const char* typed;
        int width;
    };
    // The order matters: "abc", "0" and "101" are refused and must leave the 12 accepted before
    // them. 100 is the largest width taken.
    const Case cases[] = {{"12", 12}, {"abc", 12}, {"0", 12}, {"101", 12}, {"100", 100}, {"7", 7}};
    for (const Case& k : cases) {
        form->PenSize->setText(QString::fromLatin1(k.typed));
        EXPECT_EQ(form->editor().canvas().penWidth(), k.width) << k.typed;
        EXPECT_EQ(form->PenWidth->value(), k.width) << k.typed;
    }
    // The other direction: a change of the scroll bar is written to the edit and to the canvas.
    form->PenWidth->setValue(9);
    EXPECT_EQ(form->PenSize->text(), QStringLiteral("9"));
    EXPECT_EQ(form->editor().canvas().penWidth(), 9);
    // Choosing Select puts the pen back to 1, in the edit as well as on the canvas.
    form->EditSelect->click();
    EXPECT_EQ(form->PenSize->text(), QStringLiteral("1"));
    EXPECT_EQ(form->editor().canvas().penWidth(), 1);
}

TEST_F(EditorTest, PenWidthUpperArrowWheelUpAndKeyUpCountUp) {
    QScrollBar* upDown = form->PenWidth;
    // Sends a whole click. The release carries no held button, as Qt reports it, and without a
    // release the arrow would stay pressed.
    const auto clickAt = [upDown](QPoint p) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, QPointF(p), upDown->mapToGlobal(QPointF(p)), Qt::LeftButton,
                              held, Qt::NoModifier);
            QApplication::sendEvent(upDown, &event);
        }
    };
    // One wheel notch is 120 units in Qt; a positive count turns the wheel away from the user.
    const auto wheel = [upDown](int notches) {
        const QPointF middle(upDown->width() / 2.0, upDown->height() / 2.0);
        QWheelEvent event(middle, upDown->mapToGlobal(middle), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(upDown, &event);
    };
    // Both points lie on the third row from their end of the bar, which is inside the arrow
    // buttons.
    const QPoint upper(upDown->width() / 2, 2);
    const QPoint lower(upDown->width() / 2, upDown->height() - 3);

    // Counts from the starting width 1: two clicks up give 3. A plain vertical QScrollBar would
    // count down at its upper arrow.
    clickAt(upper);
    clickAt(upper);
    EXPECT_EQ(form->PenSize->text(), QStringLiteral("3"));
    EXPECT_EQ(form->editor().canvas().penWidth(), 3);
    clickAt(lower);
    EXPECT_EQ(form->PenSize->text(), QStringLiteral("2"));
    clickAt(lower);
    // The width is already 1 here, so this click checks that it stops at the lower limit.
    clickAt(lower);
    EXPECT_EQ(form->PenSize->text(), QStringLiteral("1"));

    wheel(1);
    const int up = upDown->value();
    // How far one notch goes depends on Qt's scroll settings, so the test asks only for an
    // increase and then for the way back to 1.
    EXPECT_GT(up, 1);
    EXPECT_EQ(form->editor().canvas().penWidth(), up);
    wheel(-1);
    EXPECT_EQ(upDown->value(), 1);

    // The arrow keys in PenSize step it too.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the edit, so the focus plays no part. From 1 the keys give 2, 3, 2 and
        // 3.
        QApplication::sendEvent(form->PenSize, &event);
    }
    EXPECT_EQ(form->PenSize->text(), QStringLiteral("3"));
    EXPECT_EQ(form->editor().canvas().penWidth(), 3);
}

TEST_F(EditorTest, InkCheckBoxSetsPenAndLabel) {
    form->cbInk->click();
    EXPECT_EQ(form->lblInk->text(), QStringLiteral("WHITE"));
    EXPECT_EQ(form->editor().canvas().penColor(), dm::kWhite);
    form->cbInk->click();
    EXPECT_EQ(form->lblInk->text(), QStringLiteral("BLACK"));
    EXPECT_EQ(form->editor().canvas().penColor(), dm::kBlack);
}

TEST_F(EditorTest, StyleButtonsWriteTheCanvas) {
    form->DashPen->click();
    EXPECT_EQ(form->editor().canvas().penStyle(), dm::PenStyle::Dash);
    form->CrossBrush->click();
    EXPECT_EQ(form->editor().canvas().brushStyle(), dm::BrushStyle::Cross);
    EXPECT_EQ(form->editor().canvas().brushColor(), dm::kBlack);
    // ClearBrush gives a solid white brush, not the Clear style. That style comes with the Line
    // tool, which also resets the dashed pen.
    form->ClearBrush->click();
    EXPECT_EQ(form->editor().canvas().brushStyle(), dm::BrushStyle::Solid);
    EXPECT_EQ(form->editor().canvas().brushColor(), dm::kWhite);
    form->LineButton->click();
    EXPECT_EQ(form->editor().canvas().penStyle(), dm::PenStyle::Solid);
    EXPECT_EQ(form->editor().canvas().brushStyle(), dm::BrushStyle::Clear);
}

TEST_F(EditorTest, FontDialogApplySetsTheCanvasFontAndCancelKeepsTheApplied) {
    EXPECT_EQ(form->editor().dialogFont().face, "MS Sans Serif");
    EXPECT_EQ(form->editor().dialogFont().height, 11);
    // The callback plays the user inside the modal dialog, and its result is the dialog's: false
    // cancels, true accepts. It applies 20, then types 25 and cancels, so 20 must remain in both
    // places.
    dialogs.dialogRuns.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<TextFontDialog&>(d);
        d.findChild<QSpinBox*>(QStringLiteral("height"))->setValue(20);
        dialog.applyButton()->click();
        d.findChild<QSpinBox*>(QStringLiteral("height"))->setValue(25);
        return false;
    });
    form->btnFont->click();
    EXPECT_EQ(form->editor().canvas().font().height, 20);
    EXPECT_EQ(form->editor().dialogFont().height, 20);
    EXPECT_EQ(form->editor().dialogFont().face, "MS Sans Serif");

    // Accepting without Apply changes the font the dialog remembers, to 30, while the canvas keeps
    // the applied 20.
    dialogs.dialogRuns.push_back([](QDialog& d) {
        d.findChild<QSpinBox*>(QStringLiteral("height"))->setValue(30);
        return true;
    });
    form->btnFont->click();
    EXPECT_EQ(form->editor().dialogFont().height, 30);
    EXPECT_EQ(form->editor().canvas().font().height, 20);
}

TEST_F(EditorTest, ANewPictureComesWithAFreshCanvas) {
    form->CrossBrush->click();
    form->PenWidth->setValue(5);
    form->newBmp().edBmpX->setText("44");
    form->newBmp().edBmpY->setText("34");
    form->newBmp().BitBtn1->click();
    // Fetched after the new picture was made, since that brings a new canvas.
    const dm::Canvas& c = form->editor().canvas();
    EXPECT_EQ(c.brushStyle(), dm::BrushStyle::Solid);
    EXPECT_EQ(c.brushColor(), dm::kWhite);
    EXPECT_EQ(c.penWidth(), 1);
    // Compares addresses: the canvas must draw on the very image the control shows, not on an
    // equal copy.
    EXPECT_EQ(&c.image(), &form->Image1->image());
    drag({2, 2}, {30, 2});
    EXPECT_EQ(at(20, 2), dm::kBlack);
}

TEST_F(EditorTest, DrawingGoesOnAfterPrepareWithTheToolAsChosen) {
    // Runs Prepare with the size left alone. The empty queue afterwards proves that the dialog
    // really opened.
    const auto prepareKeepingTheSize = [this] {
        dialogs.dialogRuns.push_back([](QDialog& dialog) {
            auto& prepare = dynamic_cast<PrepareDialog&>(dialog);
            dm::test::child<QComboBox>(prepare, "cbSize")
                ->setCurrentIndex(dm::test::child<QComboBox>(prepare, "cbSize")->findText("Keep"));
            return true;
        });
        form->mmiPrepare->trigger();
        EXPECT_TRUE(dialogs.dialogRuns.empty());
    };
    form->LineButton->click();
    form->PenWidth->setValue(3);
    // Ctrl+R in the middle of a drag: the dialog takes the release.
    press({10, 10});
    // The drag is left open on purpose: no release reaches the picture before the dialog.
    move({60, 10});
    prepareKeepingTheSize();
    EXPECT_EQ(at(35, 10), dm::kBlack); // the line ended where the band was
    EXPECT_EQ(form->editor().canvas().penWidth(), 3);
    EXPECT_FALSE(form->editor().midChange());

    // The text tool armed and then Prepare: the next drag draws the line.
    form->TextButton->click();
    prepareKeepingTheSize();
    // Prepare has to disarm the text tool, or the next release would ask for a text instead of
    // drawing the line.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    drag({10, 40}, {60, 40});
    EXPECT_TRUE(dialogs.inputs.isEmpty());
    EXPECT_EQ(at(35, 40), dm::kBlack);
    EXPECT_EQ(at(35, 41), dm::kBlack); // three pixels wide, as PenWidth says
    // A drag still anchored at (10,10) would run to (60,40) and cross column 35 at row 10 + 30 *
    // 25 / 50 = 25.
    EXPECT_EQ(at(35, 25), dm::kWhite); // nothing from the cut-off drag's corner
    EXPECT_TRUE(mirrorInStep());
    // The menu is not really opened, so its signal is sent by hand to bring the Undo caption up to
    // date.
    emit form->mmiEdit->aboutToShow();
    EXPECT_EQ(form->mmiUndo->text(), "&Undo Line");
}

TEST_F(EditorTest, ASelectionFrameGoesWithThePictureItWasDrawnOn) {
    form->EditSelect->click();
    drag({5, 5}, {20, 20});
    // Replaces the picture while the frame is still showing. Removing the frame later must not
    // write the old picture's saved pixels into this one.
    form->Image1->setImage(dm::Image(40, 30));
    const dm::Image fresh = picture();
    form->LineButton->click();
    EXPECT_EQ(picture(), fresh);
    // The rectangle outlives the frame and keeps its numbers, although the picture is now another
    // one.
    EXPECT_EQ(form->editor().selectionRect(), (dm::Rect{5, 5, 20, 20}));
}

TEST_F(EditorTest, PositionsAreUsedUnscaledWhileStretched) {
    form->Image1->setStretch(true);
    form->Image1->resize(512, 256);
    // The control is larger than the picture here, yet mouse positions still count as picture
    // pixels: (30,20) is hit, and its double (60,40) is not.
    drag({10, 20}, {40, 20});
    EXPECT_EQ(at(30, 20), dm::kBlack);
    EXPECT_EQ(at(60, 40), dm::kWhite);
}

} // namespace
