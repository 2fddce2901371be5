// Export C Source offers "All frames of FILE" for a picture opened from an
// animation: every frame as read, in the dialog's format, in one header that
// a compiled program walks back through NAME_frames[].

#include "convert/ByteFormat.h"
#include "picture/Bmp.h"
#include "tests/support/BundleWalk.h"
#include "tests/support/CommandRun.h"
#include "tests/support/GifWriter.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/document/PictureView.h"
#include "ui/export/ExportDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Tests the C export of all frames of an animation, from opening a GIF to compiling and running a
// program that reads the header back. The pictures come from a formula whose pattern shifts with
// `kind`, so swapped or repeated frames are noticed: pixel (1, 0) gives 2 and is black for kind 0,
// but gives 4 and stays white for kind 1. The fixture's queues hold the answers to file prompts
// and dialogs, so they must be filled before the action that uses them.
dm::Image frame(int kind) {
    dm::Image picture(24, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x * (kind + 2) + y * 5 + kind) % 7 < 3)
                picture.setPixel(x, y, dm::kBlack);
    return picture;
}

class FramesExportTest : public WindowTest {
protected:
    void open(const std::string& file) {
        dialogs.openNames.push_back(QString::fromStdString(file));
        form->btnOpen->click();
        // A failed ASSERT leaves only this helper; the calling test is marked failed but carries
        // on.
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    }

    // Opens Export C Source, lets `look` see the dialog and cancels.
    void lookAtDialog(const std::function<void(ArrayDialog&)>& look) {
        // Returning false cancels the export, so no file name has to be queued for it.
        dialogs.dialogRuns.push_back([look](QDialog& dialog) {
            auto* asked = dynamic_cast<ArrayDialog*>(&dialog);
            EXPECT_NE(asked, nullptr);
            if (asked)
                look(*asked);
            return false;
        });
        form->mmiExportC->trigger();
    }
};

TEST_F(FramesExportTest, AllFramesOfAGifGoIntoOneHeaderInTheChosenFormat) {
    const std::vector<dm::Image> frames = {frame(0), frame(1), frame(2)};
    writeFile(path("walk.gif"),
              dm::test::gifFile(
                  24, 10, {{frames[0], 0, 0, 10}, {frames[1], 0, 0, 30}, {frames[2], 0, 0, 5}}));
    open(path("walk.gif"));
    EXPECT_EQ(form->Image1->image(), frames[0]); // the document is the first frame

    dialogs.dialogRuns.push_back([](QDialog& dialog) {
        auto* d = dynamic_cast<ArrayDialog*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (!d)
            return false;
        EXPECT_EQ(d->chkAllFrames->text(), "&All frames of walk.gif");
        EXPECT_TRUE(d->chkAllFrames->isEnabled());
        d->chkAllFrames->setChecked(true);
        d->edArrayName->setText("walk");
        FormatChoice::choose(d->cbFormat, dm::ByteFormat::HorizontalMsb);
        // A row of 24 pixels takes 3 bytes, and 10 rows make 30 per frame, so three frames need at
        // most 90.
        EXPECT_EQ(d->lblByteCount->text(), "3 frames of 30 bytes, at most 90 in a C header");
        return true;
    });
    // Given without an extension; the header is then read back as walk.h.
    dialogs.saveNames.push_back(QString::fromStdString(path("walk")));
    form->mmiExportC->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();

    // The name and format must repeat those set in the dialog, since the generated program is
    // written around them.
    const dm::test::BundleShape shape{"walk", dm::ByteFormat::HorizontalMsb, true, false, true};
    writeFile(path("walk.c"), dm::test::bundleWalkProgram(shape));
    // With -Werror, a header that merely draws a warning in C99 fails the test too. The program
    // takes the path "walk", which stays free because the export adds its extension.
    const dm::test::CommandRun build = dm::test::run("gcc -std=c99 -Wall -Wextra -Werror -o " +
                                                     path("walk") + " " + path("walk.c"));
    ASSERT_EQ(build.status, 0) << build.output << readFile(path("walk.h"));
    const std::vector<dm::test::WalkedPicture> back =
        dm::test::readWalk(dm::test::run(path("walk")).output);
    // Has to stop the test on a mismatch, because the loop indexes `frames` and `delays` by the
    // entries read back.
    ASSERT_EQ(back.size(), frames.size());
    // GIF delays count hundredths of a second, so the 10, 30 and 5 written above come back as 100,
    // 300 and 50 ms.
    const unsigned long delays[] = {100, 300, 50};
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(dm::pictureFromBytes(back[i].bytes.data(), back[i].bytes.size(), back[i].width,
                                       back[i].height, dm::ByteFormat::HorizontalMsb),
                  frames[i])
            << i;
        EXPECT_EQ(back[i].delayMs, delays[i]) << i;
    }
    EXPECT_NE(readFile(path("walk.h")).find("walk_walk_2"), std::string::npos);
}

TEST_F(FramesExportTest, AllFramesIsGreyedWithAHintOtherwise) {
    writeFile(path("walk.gif"),
              dm::test::gifFile(24, 10, {{frame(0), 0, 0, 10}, {frame(1), 0, 0, 10}}));
    dm::writeBmpFile(frame(3), path("still.bmp"));
    // Opens a fresh dialog each time it is called, so the box is judged by the document's state at
    // that moment.
    const auto greyed = [this](const QString& hint) {
        lookAtDialog([hint](ArrayDialog& d) {
            EXPECT_FALSE(d.chkAllFrames->isEnabled());
            EXPECT_TRUE(d.chkAllFrames->toolTip().contains(hint))
                << d.chkAllFrames->toolTip().toStdString();
        });
    };
    // Must come before the first open(), while the document still has no file behind it.
    greyed("was not opened from a file"); // the start-up picture

    open(path("still.bmp"));
    greyed("still.bmp holds one picture");

    open(path("walk.gif"));
    // Only the flag is set and no pixel changes: the flag alone is enough to grey the box.
    form->ImageModified = true; // drawn on
    greyed("has changed since walk.gif was opened");

    // Back as it was opened (an undo to it), the raw target is refused.
    form->ImageModified = false;
    // If the cast fails, the dialog is cancelled and no error appears, so the count checked below
    // still catches it.
    dialogs.dialogRuns.push_back([](QDialog& dialog) {
        auto* d = dynamic_cast<ArrayDialog*>(&dialog);
        if (!d)
            return false;
        d->chkAllFrames->setChecked(true);
        d->chooseTarget(dm::Target::Raw);
        return true;
    });
    // The refusal brings the dialog up a second time, and without this entry nothing would be
    // queued to answer it.
    dialogs.dialogRuns.push_back([](QDialog&) { return false; }); // asked again: Cancel
    form->mmiExportC->trigger();
    // Stops the test if the list is empty, since front() on an empty list is undefined.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.front().contains("raw bytes hold one picture"));
}

} // namespace
