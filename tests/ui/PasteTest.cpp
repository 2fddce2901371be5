#include "tests/support/ui/WindowFixture.h"

#include "editor/Selection.h"
#include "ui/common/QtImage.h"
#include "ui/document/PictureView.h"
#include "ui/paste/Clipboard.h"
#include "ui/paste/PasteBox.h"
#include "ui/paste/PasteController.h"
#include "ui/window/ImageWin.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <memory>

namespace {

// Every pixel a colour of its own, so a copied pixel tells where it came from.
dm::Image numbered(std::int32_t width, std::int32_t height) {
    dm::Image image(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.setPixel(x, y,
                           dm::rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 99));
    return image;
}

// The picture with the image copied in at (left, top), clipped at its edges.
dm::Image stamped(dm::Image picture, const dm::Image& image, int left, int top) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (picture.contains(left + x, top + y))
                picture.setPixel(left + x, top + y, image.pixel(x, y));
    return picture;
}

class PasteTest : public WindowTest {
protected:
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    PictureView& picture() { return *form->Image1; }
    PasteBox& box() { return form->paste().box(); }

    void setPicture(dm::Image image) { picture().setImage(std::move(image)); }
    static void putOnClipboard(const dm::Image& image) {
        QGuiApplication::clipboard()->setImage(qtimage::toQImage(image));
    }
    static dm::Image clipboardPicture() {
        return qtimage::fromQImage(QGuiApplication::clipboard()->image());
    }

    // Mouse events as the window system delivers them: from a press to its
    // release to the widget pressed.
    void send(QWidget* widget, QEvent::Type type, QPoint p, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(p), widget->mapToGlobal(QPointF(p)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    void press(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        held |= button;
        send(widget, QEvent::MouseButtonPress, p, button);
    }
    void move(QWidget* widget, QPoint p) { send(widget, QEvent::MouseMove, p, Qt::NoButton); }
    void release(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        held &= ~Qt::MouseButtons(button);
        send(widget, QEvent::MouseButtonRelease, p, button);
    }
    void click(QWidget* widget, QPoint p) {
        press(widget, p);
        release(widget, p);
    }
    void drag(QWidget* widget, QPoint from, QPoint to) {
        press(widget, from);
        move(widget, to);
        release(widget, to);
    }
    void select(QPoint from, QPoint to) {
        form->EditSelect->click();
        drag(&picture(), from, to);
    }
    void key(int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::ControlModifier);
        QApplication::sendEvent(form.get(), &event);
    }
    bool cutAndCopyEnabled() {
        emit form->mmiEdit->aboutToShow();
        EXPECT_EQ(form->mmiCut->isEnabled(), form->mmiCopy->isEnabled());
        return form->mmiCopy->isEnabled();
    }

    Qt::MouseButtons held;
};

TEST_F(PasteTest, PasteIsEnabledExactlyWhileTheClipboardHoldsAPicture) {
    EXPECT_FALSE(form->mmiPaste->isEnabled());
    putOnClipboard(numbered(2, 2));
    EXPECT_TRUE(form->mmiPaste->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_FALSE(form->mmiPaste->isEnabled());

    // Our own Copy counts like any other change.
    select({2, 2}, {8, 8});
    form->mmiCopy->setEnabled(true);
    form->mmiCopy->trigger();
    EXPECT_TRUE(form->mmiPaste->isEnabled());

    // A picture already there at start-up enables Paste from the start.
    form.reset();
    QGuiApplication::clipboard()->setText(QStringLiteral("no window listens now"));
    putOnClipboard(numbered(2, 2));
    start();
    EXPECT_TRUE(form->mmiPaste->isEnabled());
}

TEST_F(PasteTest, CutAndCopyNeedTheSelectToolAndASelectionWithWidthAndHeight) {
    EXPECT_FALSE(cutAndCopyEnabled());
    select({5, 5}, {15, 15});
    EXPECT_TRUE(cutAndCopyEnabled());
    select({5, 5}, {5, 15});
    EXPECT_FALSE(cutAndCopyEnabled());
    select({5, 5}, {15, 15});
    form->RectangleButton->click();
    EXPECT_FALSE(cutAndCopyEnabled());

    // The select tool acts on the last drag made with any tool.
    drag(&picture(), {20, 20}, {30, 25});
    form->EditSelect->click();
    EXPECT_TRUE(cutAndCopyEnabled());
}

TEST_F(PasteTest, ShortcutsActOnlyWhenTheirItemIsEnabledOnceUpdated) {
    form->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form->isActiveWindow());
    form->LineButton->click();
    drag(&picture(), {5, 5}, {15, 15});
    key(Qt::Key_C);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());

    // Copy was disabled when the menu was last brought up to date; the
    // shortcut updates it first.
    select({5, 5}, {15, 15});
    ASSERT_FALSE(form->mmiCopy->isEnabled());
    key(Qt::Key_C);
    EXPECT_EQ(clipboardPicture().width(), 10);

    key(Qt::Key_V);
    EXPECT_TRUE(form->paste().pasteActive());
}

TEST_F(PasteTest, CopyAndCutTakeTheInsideOfTheFrame) {
    setPicture(numbered(40, 30));
    select({15, 15}, {5, 5});
    const dm::Image framed = picture().image();
    const dm::Image inside = dm::copySelection(framed, {5, 5}, {15, 15});

    form->mmiEditClick();
    form->mmiCopy->trigger();
    EXPECT_EQ(clipboardPicture(), inside);
    EXPECT_EQ(picture().image(), framed);

    QGuiApplication::clipboard()->clear();
    form->mmiCut->trigger();
    EXPECT_EQ(clipboardPicture(), inside);
    dm::Image expected = framed;
    for (int y = 6; y <= 13; ++y)
        for (int x = 6; x <= 13; ++x)
            expected.setPixel(x, y, dm::kWhite);
    EXPECT_EQ(picture().image(), expected);
    EXPECT_EQ(picture().mirror().pixel(9, 9), 0xFFFFFFFFu) << "the cut shows at once";
}

TEST_F(PasteTest, APasteFloatsOverThePictureUntilThePressThatStampsIt) {
    setPicture(numbered(40, 30));
    const dm::Image before = picture().image();
    const dm::Image image = numbered(3, 2);
    putOnClipboard(image);
    form->mmiPaste->trigger();

    EXPECT_TRUE(box().isVisible());
    EXPECT_EQ(box().geometry(), QRect(0, 0, 3, 2));
    EXPECT_EQ(picture().image(), before) << "the box is never drawn into the picture";

    press(&picture(), {30, 20});
    EXPECT_EQ(picture().image(), stamped(before, image, 0, 0));
    EXPECT_FALSE(box().isVisible());
    EXPECT_FALSE(form->paste().pasteActive());
    release(&picture(), {30, 20});
}

TEST_F(PasteTest, TheBoxIsDraggedWithTheLeftButtonUnderTheFourWayCursor) {
    setPicture(numbered(40, 30));
    const dm::Image before = picture().image();
    const dm::Image image(4, 4, dm::kBlack);
    putOnClipboard(image);
    form->mmiPaste->trigger();

    press(&box(), {1, 1});
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    move(&box(), {11, 6});
    EXPECT_EQ(box().pos(), QPoint(10, 5));
    release(&box(), {1, 1});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(picture().image(), before);

    click(&picture(), {35, 25});
    EXPECT_EQ(picture().image(), stamped(before, image, 10, 5));
}

TEST_F(PasteTest, ARightPressInTheBoxNeitherDragsNorStamps) {
    setPicture(numbered(40, 30));
    const dm::Image before = picture().image();
    putOnClipboard(numbered(5, 5));
    form->mmiPaste->trigger();

    press(&box(), {2, 2}, Qt::RightButton);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    move(&box(), {4, 4});
    release(&box(), {4, 4}, Qt::RightButton);
    EXPECT_EQ(box().pos(), QPoint(0, 0));
    EXPECT_TRUE(form->paste().pasteActive());
    EXPECT_EQ(picture().image(), before);
}

TEST_F(PasteTest, AnotherButtonPressedDuringADragEndsItAndGivesTheCursorBack) {
    putOnClipboard(numbered(5, 5));
    form->mmiPaste->trigger();
    press(&box(), {1, 1});
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    press(&box(), {1, 1}, Qt::RightButton);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    move(&box(), {4, 4});
    EXPECT_EQ(box().pos(), QPoint(0, 0));
    release(&box(), {4, 4}, Qt::RightButton);
    release(&box(), {4, 4});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PasteTest, AnImageLargerThanThePictureIsStampedOnlyWhereThePictureIs) {
    setPicture(numbered(20, 10));
    const dm::Image image(30, 15, dm::rgb(1, 2, 3));
    putOnClipboard(image);
    form->mmiPaste->trigger();
    EXPECT_EQ(box().size(), QSize(30, 15));
    click(&picture(), {100, 100});
    EXPECT_EQ(picture().image(), dm::Image(20, 10, dm::rgb(1, 2, 3)));
}

TEST_F(PasteTest, ASecondPasteReplacesTheFirstAndStartsAtTheTopLeft) {
    setPicture(numbered(40, 30));
    const dm::Image before = picture().image();
    putOnClipboard(dm::Image(4, 4, dm::kBlack));
    form->mmiPaste->trigger();
    drag(&box(), {0, 0}, {10, 10});

    const dm::Image second = numbered(3, 3);
    putOnClipboard(second);
    form->mmiPaste->trigger();
    EXPECT_EQ(box().geometry(), QRect(0, 0, 3, 3));
    click(&picture(), {35, 25});
    EXPECT_EQ(picture().image(), stamped(before, second, 0, 0));
}

TEST_F(PasteTest, PasteRemovesAShownSelectionFrameFirst) {
    setPicture(numbered(40, 30));
    const dm::Image before = picture().image();
    select({5, 5}, {15, 15});
    ASSERT_NE(picture().image(), before);
    putOnClipboard(numbered(2, 2));
    form->mmiPaste->trigger();
    EXPECT_EQ(picture().image(), before);
}

TEST_F(PasteTest, AClipboardEmptiedSinceTheNotificationPastesNothing) {
    putOnClipboard(numbered(4, 4));
    form->mmiPaste->trigger();
    drag(&box(), {0, 0}, {7, 3});
    const QRect floating = box().geometry();

    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    form->mmiPaste->setEnabled(true); // as if the change came after the menu opened
    form->mmiPaste->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors.front(), QStringLiteral("The clipboard holds no picture."));
    EXPECT_TRUE(form->paste().pasteActive());
    EXPECT_EQ(box().geometry(), floating);
}

// The box paints the image and a dotted frame that inverts the outermost
// pixels; while dragged only the frame, over the picture showing through.
TEST_F(PasteTest, TheBoxPaintsTheImageOrOnlyItsFrameWhileDragged) {
    setPicture(dm::Image(40, 30, dm::kWhite));
    putOnClipboard(dm::Image(6, 5, dm::kBlack));
    form->mmiPaste->trigger();

    QImage shown = picture().grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "a dot inverts black";
    EXPECT_EQ(shown.pixel(1, 0) & 0xFFFFFF, 0x000000u) << "a gap keeps the image";
    EXPECT_EQ(shown.pixel(3, 2) & 0xFFFFFF, 0x000000u);

    press(&box(), {3, 2});
    shown = picture().grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0x000000u) << "a dot inverts the white picture";
    EXPECT_EQ(shown.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(3, 2) & 0xFFFFFF, 0xFFFFFFu) << "the picture shows through";
    release(&box(), {3, 2});
}

} // namespace
