// The image document in the window: New, Open, Save, Clear and Zoom.

#include "picture/Bmp.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/conversion/ConversionController.h"
#include "ui/document/DocumentController.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <filesystem>

namespace {

using Answer = Dialogs::Answer;

// The pixels of a picture, whatever file form it came from.
dm::Image pixelsOf(dm::Image picture) {
    // The argument is a copy, so the caller's picture keeps its form. With the form reset, a
    // picture read from a file can be compared with one made in memory.
    picture.setForm({});
    return picture;
}

// The dot at column 1, row 2 needs a picture at least 2 wide and 3 high. Its unequal coordinates
// would show swapped axes.
dm::Image blackDotPicture(int width, int height) {
    dm::Image picture(width, height);
    picture.setPixel(1, 2, dm::kBlack);
    return picture;
}

void pressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class DocumentTest : public WindowTest {
protected:
    // Goes through New as a user does, from the button to OK. If the picture counts as modified,
    // the answer to the question about it must be queued first. A refused size leaves the dialog
    // open.
    void acceptNew(const QString& width, const QString& height, const QString& name) {
        form->btnBMPNew->click();
        form->newBmp().edBmpX->setText(width);
        form->newBmp().edBmpY->setText(height);
        form->newBmp().edBMPName->setText(name);
        form->newBmp().BitBtn1->click();
    }

    std::string writePicture(const QString& name, const dm::Image& picture) {
        const std::string file = path(name);
        dm::writeBmpFile(picture, file);
        return file;
    }

    // Queues the name before the click, because the open dialog takes its answer while the click
    // is being handled.
    void openFile(const std::string& file) {
        dialogs.openNames.push_back(QString::fromStdString(file));
        form->btnOpen->click();
    }
};

TEST_F(DocumentTest, NewMakesAWhitePictureOfTheTypedSize) {
    // Makes New ask about the old picture; the queued No lets it go ahead without saving.
    form->ImageModified = true;
    dialogs.yesNoCancel.push_back(Answer::No);
    acceptNew("256", "128", "bmp_img");
    EXPECT_EQ(form->Image1->image(), dm::Image(256, 128));
    EXPECT_EQ(form->Panel1->size(), QSize(256, 128));
    // The view is 4 pixels smaller than the panel each way: 256 - 4 = 252 and 128 - 4 = 124. The
    // conversion size below follows the view and not the picture.
    EXPECT_EQ(form->Image1->size(), QSize(252, 124));
    EXPECT_EQ(form->conversion().state().convWidth, 252);
    EXPECT_EQ(form->conversion().state().convHeight, 124);
    // The typed name gets its extension but no folder.
    EXPECT_EQ(form->document().path(), "bmp_img.bmp");
    EXPECT_FALSE(form->ImageModified);
    EXPECT_FALSE(form->newBmp().isVisible());
    EXPECT_EQ(form->windowTitle(), "DOTMASON Ver 1.6 for BMP images");
}

// The keys are sent to the edits, where the focus would be while typing, so Enter and Escape have
// to work from there.
TEST_F(DocumentTest, NewDialogTakesEnterAsOkAndEscapeAsCancel) {
    form->btnBMPNew->click();
    form->newBmp().edBmpX->setText("64");
    form->newBmp().edBmpY->setText("32");
    pressKey(form->newBmp().edBmpY, Qt::Key_Return);
    EXPECT_EQ(form->Image1->image().width(), 64);
    EXPECT_FALSE(form->newBmp().isVisible());

    form->btnBMPNew->click();
    form->newBmp().edBmpX->setText("80");
    pressKey(form->newBmp().edBmpX, Qt::Key_Escape);
    EXPECT_FALSE(form->newBmp().isVisible());
    // Still the 64 from the accepted round; the 80 typed before Escape went no further than the
    // edit.
    EXPECT_EQ(form->Image1->image().width(), 64);
    // Its texts stay for the next showing.
    EXPECT_EQ(form->newBmp().edBmpX->text(), "80");
}

TEST_F(DocumentTest, NewTrimsTheTypedName) {
    const struct {
        QString typed;
        // Spaces and tabs go from both ends and ".bmp" is then added without a look at the name.
        // So an empty name gives ".bmp" and "pic.bmp" gives "pic.bmp.bmp".
        std::string path;
    } cases[] = {{"  logo \t", "logo.bmp"}, {"", ".bmp"}, {"pic.bmp", "pic.bmp.bmp"}};
    for (const auto& c : cases) {
        acceptNew("64", "32", c.typed);
        EXPECT_EQ(form->document().path(), c.path);
    }
}

TEST_F(DocumentTest, NewRefusesSizesItCannotUse) {
    const QString range = "The width and height of a new image must be from 5 to 4096 pixels.";
    const struct {
        QString width;
        QString height;
        QString error;
        // For "256" by "4" the width passes and is stored as 256 before the height is refused. For
        // "4" by "128" the width itself fails and the 0 stays.
        int convWidthAfter; // a good width is taken before the height is read
    } cases[] = {
        {"4", "128", range, 0},
        {"256", "4", range, 256},
        {"4097", "128", range, 0},
        {"-10", "128", range, 0},
        {"abc", "128", "'abc' is not a valid integer value.", 0},
        {"100", "1 28", "'1 28' is not a valid integer value.", 100},
    };
    for (const auto& c : cases) {
        // Without this, a width stored by an earlier row could pass for one stored by this row.
        form->conversion().state().convWidth = 0;
        dialogs.errors.clear();
        acceptNew(c.width, c.height, "x");
        EXPECT_EQ(dialogs.errors, QStringList({c.error})) << c.width.toStdString();
        EXPECT_EQ(form->conversion().state().convWidth, c.convWidthAfter);
        EXPECT_EQ(form->Image1->image().width(), 256);
        EXPECT_EQ(form->document().path(), "");
        // A refused size keeps the dialog open, so the user can correct the text.
        EXPECT_TRUE(form->newBmp().isVisible());
    }
    // Both limits are allowed: 5 is the smallest width and 4096 the largest height.
    acceptNew("5", "4096", "edge");
    EXPECT_EQ(form->Image1->image().height(), 4096);
}

// Goes through the three answers to the question about a modified picture. Cancel, and Yes without
// a file name, stop before the dialog opens; No opens it.
TEST_F(DocumentTest, NewAbandonedOrCancelledKeepsTheOldPicture) {
    const dm::Image old = blackDotPicture(256, 128);
    form->Image1->setImage(old);
    form->ImageModified = true;
    dialogs.yesNoCancel.push_back(Answer::Cancel);
    form->btnBMPNew->click();
    EXPECT_FALSE(form->newBmp().isVisible());
    EXPECT_TRUE(form->ImageModified);

    // Yes, then no name in the save dialog: the picture has not been kept.
    dialogs.yesNoCancel.push_back(Answer::Yes);
    dialogs.saveNames.push_back(std::nullopt);
    form->btnBMPNew->click();
    EXPECT_FALSE(form->newBmp().isVisible());
    EXPECT_TRUE(form->ImageModified);

    dialogs.yesNoCancel.push_back(Answer::No);
    form->btnBMPNew->click();
    EXPECT_TRUE(form->newBmp().isVisible());
    // Answering No clears the flag at once, before a new picture exists. Cancelling the dialog
    // afterwards does not set it again.
    EXPECT_FALSE(form->ImageModified);
    form->newBmp().BitBtn2->click();
    EXPECT_FALSE(form->newBmp().isVisible());
    EXPECT_EQ(form->Image1->image(), old);
    EXPECT_FALSE(form->ImageModified);
}

TEST_F(DocumentTest, OpenLoadsThePictureAndNamesItInTheCaption) {
    const dm::Image picture = blackDotPicture(128, 64);
    const std::string file = writePicture("logo.bmp", picture);
    openFile(file);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_EQ(form->Image1->image().width(), 128);
    EXPECT_EQ(form->Image1->image().pixel(1, 2), dm::kBlack);
    EXPECT_EQ(form->windowTitle(), "DOTMASON Ver 1.6 for BMP images  File: logo.bmp (128 x 64)");
    // The panel takes the picture's size exactly.
    EXPECT_EQ(form->Panel1->size(), QSize(128, 64));
    EXPECT_EQ(form->document().path(), file);
    // Unlike New, Open leaves the conversion size alone.
    EXPECT_EQ(form->conversion().state().convWidth, 0);
    EXPECT_EQ(dialogs.fileTitles, QStringList({"Open BPM Image"}));

    // The next open offers the file chosen last.
    dialogs.openNames.push_back(std::nullopt);
    form->btnOpen->click();
    EXPECT_EQ(dialogs.fileInitials.back(), QString::fromStdString(file));
}

TEST_F(DocumentTest, OpenAcceptsTheExtensionInAnyCase) {
    openFile(writePicture("UPPER.BMP", blackDotPicture(8, 8)));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(form->Image1->image().width(), 8);
}

// Qt treats "[*]" in a window title as the place for its modified mark and leaves it out of what
// it shows. A file name containing it therefore has to be escaped.
TEST_F(DocumentTest, CaptionShowsTheFileNameAsItIs) {
    openFile(writePicture("a[*]b.bmp", blackDotPicture(8, 8)));
    // As the window system is given it.
    EXPECT_EQ(form->windowHandle()->title(),
              "DOTMASON Ver 1.6 for BMP images  File: a[*]b.bmp (8 x 8)");
}

TEST_F(DocumentTest, OpenCancelledOrAbandonedChangesNothing) {
    const std::string file = writePicture("logo.bmp", blackDotPicture(128, 64));
    dialogs.openNames.push_back(std::nullopt);
    form->ImageModified = true;
    form->btnOpen->click();
    // The file is chosen first and the question comes after, so cancelling the file dialog means
    // that nothing is asked.
    EXPECT_TRUE(dialogs.asked.isEmpty());

    dialogs.yesNoCancel.push_back(Answer::Cancel);
    openFile(file);
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(form->Image1->image().width(), 256);
    EXPECT_EQ(form->document().path(), "");
    EXPECT_TRUE(form->ImageModified);
}

TEST_F(DocumentTest, OpenFailuresChangeNothing) {
    writeFile(path("notes.txt"), "text");
    // The extension passes, so this file fails only when its contents are read.
    writeFile(path("broken.bmp"), "not a bitmap at all, not even close to one");
    const struct {
        QString name;
        QString error;
    } cases[] = {
        // ")" sorts before ".", so no full stop is added.
        {"notes.txt", "Unknown picture file extension (.txt)"},
        {"broken.bmp", "Bitmap image is not valid."},
    };
    for (const auto& c : cases) {
        dialogs.errors.clear();
        form->ImageModified = true;
        // The answer is needed although the load then fails. The flag must still be set
        // afterwards, so No alone does not clear it here as it does in New.
        dialogs.yesNoCancel.push_back(Answer::No);
        openFile(path(c.name));
        EXPECT_EQ(dialogs.errors, QStringList({c.error}));
        EXPECT_EQ(form->document().path(), "");
        EXPECT_TRUE(form->ImageModified);
        EXPECT_EQ(form->Image1->image().width(), 256);
        EXPECT_EQ(form->windowTitle(), "DOTMASON Ver 1.6 for BMP images");
        // The starting panel, 4 pixels larger each way than the 256 x 128 picture.
        EXPECT_EQ(form->Panel1->size(), QSize(260, 132));
    }
    dialogs.errors.clear();
    dialogs.yesNoCancel.push_back(Answer::No);
    openFile(path("missing.bmp"));
    ASSERT_EQ(dialogs.errors.size(), 1);
    // Only the file name is looked for; the rest of the message is left open.
    EXPECT_TRUE(dialogs.errors[0].contains("missing.bmp"));
}

TEST_F(DocumentTest, SaveAddsTheExtensionOnlyWhenItIsMissing) {
    const struct {
        QString typed;
        // The check for an extension ignores case, so "PIC3.BMP" is kept as typed while "pic"
        // becomes "pic.bmp".
        QString written;
    } cases[] = {{"pic", "pic.bmp"}, {"pic2.bmp", "pic2.bmp"}, {"PIC3.BMP", "PIC3.BMP"}};
    for (const auto& c : cases) {
        form->Image1->setImage(blackDotPicture(16, 8));
        form->ImageModified = true;
        dialogs.saveNames.push_back(dir.filePath(c.typed));
        form->btnBMPSave->click();
        EXPECT_TRUE(dialogs.errors.isEmpty());
        // The file is read back and compared by its pixels alone, as its form may differ from that
        // of the picture in the window.
        EXPECT_EQ(pixelsOf(dm::readBmpFile(path(c.written))), form->Image1->image());
        EXPECT_FALSE(form->ImageModified);
        EXPECT_FALSE(std::filesystem::exists(path(c.written + ".bmp")));
    }
    // On the third showing the dialog offers the file saved on the second.
    EXPECT_EQ(dialogs.fileInitials.back(), dir.filePath("pic2.bmp"));
    // Saving gives the document neither a path nor a new caption.
    EXPECT_EQ(form->document().path(), "");
    EXPECT_EQ(form->windowTitle(), "DOTMASON Ver 1.6 for BMP images");
}

// Three rounds: refuse and then cancel, refuse and then choose another name, and agree to replace.
// The old contents must last until the third.
TEST_F(DocumentTest, SaveAsksBeforeReplacingAFileAndOffersTheDialogAgainOnNo) {
    writeFile(path("pic.bmp"), "old");
    form->ImageModified = true;
    // The first answer, "pic", becomes "pic.bmp" and meets the existing file. After the No, the
    // dialog takes the second answer, which has no name and ends the save.
    dialogs.saveNames = {dir.filePath("pic"), std::nullopt};
    dialogs.yesNo.push_back(false);
    form->btnBMPSave->click();
    EXPECT_EQ(readFile(path("pic.bmp")), "old");
    EXPECT_TRUE(form->ImageModified);
    ASSERT_EQ(dialogs.asked.size(), 1);
    // The question names the file with its extension added, the one that would really be replaced.
    EXPECT_TRUE(dialogs.asked[0].contains("pic.bmp"));
    // The second showing offers the name that was refused.
    EXPECT_EQ(dialogs.fileInitials.back(), dir.filePath("pic.bmp"));

    dialogs.saveNames = {dir.filePath("pic"), dir.filePath("other")};
    dialogs.yesNo.push_back(false);
    form->btnBMPSave->click();
    EXPECT_EQ(readFile(path("pic.bmp")), "old");
    EXPECT_EQ(pixelsOf(dm::readBmpFile(path("other.bmp"))), form->Image1->image());
    EXPECT_FALSE(form->ImageModified);

    // The save to "other" cleared the flag, so it is set again to show that this save clears it
    // too.
    form->ImageModified = true;
    dialogs.saveNames.push_back(dir.filePath("pic"));
    dialogs.yesNo.push_back(true);
    form->btnBMPSave->click();
    EXPECT_EQ(pixelsOf(dm::readBmpFile(path("pic.bmp"))), form->Image1->image());
    EXPECT_FALSE(form->ImageModified);
}

TEST_F(DocumentTest, SaveFailureKeepsTheModifiedFlag) {
    form->ImageModified = true;
    // The folders do not exist, so the write fails after the name has been accepted.
    dialogs.saveNames.push_back(dir.filePath("no/such/folder/pic"));
    form->btnBMPSave->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("pic.bmp"));
    EXPECT_TRUE(form->ImageModified);
}

// New leaves a document path without a folder. Saving to a different name and place does not
// replace it.
TEST_F(DocumentTest, AfterNewTheDocumentKeepsItsBareNameWhenSaved) {
    acceptNew("64", "32", "bare");
    dialogs.saveNames.push_back(dir.filePath("elsewhere"));
    form->btnBMPSave->click();
    EXPECT_EQ(form->document().path(), "bare.bmp");
}

TEST_F(DocumentTest, ClearWhitensThePictureAndKeepsEverythingElse) {
    form->Image1->setImage(blackDotPicture(40, 20));
    form->ImageModified = true;
    form->btnClear->click();
    EXPECT_EQ(form->Image1->image(), dm::Image(40, 20));
    // The flag was set beforehand and stays set: clearing the picture neither asks about it nor
    // counts as saving it.
    EXPECT_TRUE(form->ImageModified);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // The picture is only 40 x 20, yet the panel keeps its starting size, as Clear does not fit
    // the panel to the picture.
    EXPECT_EQ(form->Panel1->size(), QSize(260, 132));
}

TEST_F(DocumentTest, ZoomStretchesAndNormalRestoresTheStartSize) {
    openFile(writePicture("logo.bmp", blackDotPicture(128, 64)));
    const dm::Image pixels = form->Image1->image();
    form->btnZoom->click();
    // A fixed size, whatever the picture measures. The view again lies 4 pixels inside it each
    // way.
    EXPECT_EQ(form->Panel1->size(), QSize(420, 240));
    EXPECT_EQ(form->Image1->size(), QSize(416, 236));
    EXPECT_TRUE(form->Image1->stretch());
    EXPECT_EQ(form->btnZoom->text(), "Normal");

    form->btnZoom->click();
    // Normal returns to the size the window started with, not to the 128 x 64 that opening the
    // file had set.
    EXPECT_EQ(form->Panel1->size(), QSize(260, 132));
    EXPECT_FALSE(form->Image1->stretch());
    // The ampersand gives the button its access key, so it has to come back with the text.
    EXPECT_EQ(form->btnZoom->text(), "&ZoomView");
    EXPECT_EQ(form->Image1->image(), pixels);
}

// New sets the panel to the typed size even while zoomed, but leaves stretching and the button's
// text as they are.
TEST_F(DocumentTest, ZoomedNewKeepsStretchingAtTheNewSize) {
    form->btnZoom->click();
    acceptNew("100", "50", "x");
    EXPECT_TRUE(form->Image1->stretch());
    EXPECT_EQ(form->btnZoom->text(), "Normal");
    EXPECT_EQ(form->Panel1->size(), QSize(100, 50));
}

TEST_F(DocumentTest, ALargePictureAreaMakesTheClientAreaScroll) {
    // A maximum of 0 means that there is nothing to scroll.
    EXPECT_EQ(form->ClientScroll->horizontalScrollBar()->maximum(), 0);
    acceptNew("1000", "900", "big");
    // The scroll ranges follow from layout work that is done in the event loop.
    QApplication::processEvents();
    EXPECT_GT(form->ClientScroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(form->ClientScroll->verticalScrollBar()->maximum(), 0);
    // The first click zooms and the second returns to the starting size, which fits without scroll
    // bars.
    form->btnZoom->click();
    form->btnZoom->click();
    QApplication::processEvents();
    EXPECT_EQ(form->ClientScroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(form->ClientScroll->verticalScrollBar()->maximum(), 0);
    // The grey client area fills the whole room again once the bars are gone.
    EXPECT_EQ(form->Client->size(), form->ClientScroll->viewport()->size());

    // A picture area too wide only scrolls across, and the client still fills
    // the room above the bar.
    acceptNew("700", "100", "wide");
    QApplication::processEvents();
    EXPECT_GT(form->ClientScroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(form->ClientScroll->verticalScrollBar()->maximum(), 0);
    // Only the height is compared, because the client is now wider than the room it is shown in.
    EXPECT_EQ(form->Client->height(), form->ClientScroll->viewport()->height());
}

} // namespace
