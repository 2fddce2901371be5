// Image > Prepare for Display in the main window.

#include "tests/support/ui/WindowFixture.h"

#include "convert/ByteSource.h"
#include "prepare/Prepare.h"
#include "tests/support/Child.h"
#include "ui/common/QtImage.h"
#include "ui/conversion/ConversionController.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"
#include "ui/prepare/PrepareDialog.h"
#include "ui/prepare/PreviewView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>

namespace {

// A grey ramp with a dark disc: something to dither.
dm::Image photo() {
    dm::Image picture(300, 200);
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            // The disc test is strict, so a pixel exactly 60 from the centre (150, 100) still
            // belongs to the ramp.
            const bool disc = (x - 150) * (x - 150) + (y - 100) * (y - 100) < 60 * 60;
            // Integer scaling puts the ramp's ends exactly on 0 at x = 0 and 255 at x = 299.
            const auto level = static_cast<std::uint8_t>(disc ? 40 : x * 255 / 299);
            // The third channel runs against the other two, so the left edge is (0, 0, 255), the
            // right edge (255, 255, 0) and the disc (40, 40, 215).
            picture.setPixel(x, y, dm::rgb(level, level, static_cast<std::uint8_t>(255 - level)));
        }
    return picture;
}

class PrepareWindowTest : public WindowTest {
protected:
    // Runs the dialog; `choose` sets its controls and says OK or Cancel.
    void runDialog(std::function<bool(PrepareDialog&)> choose) {
        // The handler is queued before the item is triggered, because the dialog runs inside
        // trigger() and takes its answer from this queue. A dialog of another type fails the
        // expectation and counts as cancelled, without `choose` being called.
        dialogs.dialogRuns.push_back([choose](QDialog& dialog) {
            auto* prepare = dynamic_cast<PrepareDialog*>(&dialog);
            EXPECT_NE(prepare, nullptr) << dialog.windowTitle().toStdString();
            return prepare != nullptr && choose(*prepare);
        });
        form->mmiPrepare->trigger();
        // An empty queue proves that the dialog really opened; otherwise the checks inside
        // `choose` would be skipped without a failure.
        EXPECT_TRUE(dialogs.dialogRuns.empty());
    }
};

TEST_F(PrepareWindowTest, OkReplacesThePictureWithThePreviewedResult) {
    EXPECT_EQ(form->mmiImage->title(), "&Image");
    EXPECT_EQ(form->mmiPrepare->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    form->Image1->setImage(photo());
    // These options are built by hand and not read from the dialog, so the later comparison also
    // checks how the combo box indexes map to option values.
    dm::prepare::Options chosen{128, 64, dm::prepare::Fit::Inside};
    chosen.dither = dm::prepare::Dither::FloydSteinberg;
    chosen.flipHorizontal = true;
    runDialog([](PrepareDialog& dialog) {
        dm::test::child<QComboBox>(dialog, "cbSize")->setCurrentIndex(0); // 128x64
        dm::test::child<QComboBox>(dialog, "cbFit")->setCurrentIndex(0);
        dm::test::child<QComboBox>(dialog, "cbDither")->setCurrentIndex(1);
        dm::test::child<QCheckBox>(dialog, "cbFlipH")->setChecked(true);
        // Brings the preview up to date at once, so that the label and both views below are read
        // for the choices just made.
        dialog.refreshPreview();
        EXPECT_EQ(dm::test::child<QLabel>(dialog, "lblResult")->text(), "128 x 64");
        EXPECT_EQ(dm::test::child<PreviewView>(dialog, "pvActual")->size(), QSize(128, 64));
        EXPECT_EQ(dm::test::child<PreviewView>(dialog, "pvDouble")->size(), QSize(256, 128));
        // The preview must be the very picture that OK hands over, not an approximation of it.
        EXPECT_EQ(qtimage::fromQImage(dm::test::child<PreviewView>(dialog, "pvActual")->image()),
                  dialog.result());
        return true;
    });
    // photo() gives the same pixels on every call, so preparing a fresh one with the same options
    // must match the window's picture exactly.
    EXPECT_EQ(form->Image1->image(), dm::prepare::prepare(photo(), chosen));
    EXPECT_TRUE(form->ImageModified);
    EXPECT_EQ(form->Panel1->size(), QSize(128, 64));
    // The conversion has to follow the new size, or the next Convert would still work with the 300
    // x 200 of the source.
    EXPECT_EQ(form->conversion().state().convWidth, 128);
    EXPECT_EQ(form->conversion().state().convHeight, 64);

    // Converted, the display data holds the dithered picture as shown.
    form->document().setPath(path("photo.png"));
    // Convert takes the output name from the document path: photo.png gives photo.eep in the same
    // directory, which is read back below.
    form->ConvertBtn->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    // Reading the bytes back at 128 x 64 must give the same picture, so neither the page layout
    // nor a second threshold may alter the dithered pixels.
    EXPECT_EQ(dm::importBytes(path("photo.eep"), 128, 64, dm::ByteFormat::VerticalPages).picture,
              form->Image1->image());
}

TEST_F(PrepareWindowTest, CancelChangesNothingAndWritesNoSection) {
    // Closing a window in which the dialog was never run gives the settings text to compare with;
    // start() then opens a fresh window for the real run.
    ASSERT_TRUE(form->close()); // a run that never opens the dialog
    const std::string untouched = settings();
    start();
    form->Image1->setImage(photo());
    // Taken after the photo is set, so the comparison below sees only what the dialog does to the
    // panel.
    const QSize panel = form->Panel1->size();
    runDialog([](PrepareDialog& dialog) {
        // Both controls are moved away from their starting state, so a cancelled dialog that still
        // applied or stored its choices would be noticed.
        dm::test::child<QComboBox>(dialog, "cbSize")->setCurrentIndex(2);
        dm::test::child<QCheckBox>(dialog, "cbInvert")->setChecked(true);
        return false;
    });
    EXPECT_EQ(form->Image1->image(), photo());
    EXPECT_FALSE(form->ImageModified);
    EXPECT_EQ(form->Panel1->size(), panel);
    closeDiscarding();
    EXPECT_EQ(settings(), untouched);
}

TEST_F(PrepareWindowTest, ChoicesAreKeptBesideTheOtherSettings) {
    ASSERT_TRUE(form->close());
    // The text written without the dialog serves as a prefix: a later run may add its section
    // after it but not alter a byte of it.
    const std::string before = settings();
    start();
    runDialog([](PrepareDialog& dialog) {
        // The entry is looked up by its text, so the test does not depend on where Custom stands
        // in the list.
        dm::test::child<QComboBox>(dialog, "cbSize")
            ->setCurrentIndex(dm::test::child<QComboBox>(dialog, "cbSize")->findText("Custom"));
        dm::test::child<QSpinBox>(dialog, "edWidth")->setValue(200);
        dm::test::child<QSpinBox>(dialog, "edHeight")->setValue(40);
        dm::test::child<QComboBox>(dialog, "cbFit")->setCurrentIndex(1);
        dm::test::child<QComboBox>(dialog, "cbRotate")->setCurrentIndex(3);
        dm::test::child<QCheckBox>(dialog, "cbAuto")->setChecked(true);
        dm::test::child<QComboBox>(dialog, "cbDither")->setCurrentIndex(4);
        return true;
    });
    // The custom size is that of the finished picture: a rotation by 270 degrees does not swap 200
    // x 40 into 40 x 200.
    EXPECT_EQ(form->Image1->image().width(), 200);
    closeDiscarding();
    EXPECT_EQ(settings().substr(0, before.size()), before);
    // The indexes chosen above are stored as words and values: fit 1 as fill, rotation 3 as 270,
    // dither 4 as bayer8. Controls left alone are written too, with their defaults, such as
    // Threshold=128 and Flip=none.
    EXPECT_EQ(settings().substr(before.size()), "[Prepare]\r\n"
                                                "Size=custom\r\n"
                                                "CustomSize=200x40\r\n"
                                                "Fit=fill\r\n"
                                                "Rotate=270\r\n"
                                                "Flip=none\r\n"
                                                "Threshold=128\r\n"
                                                "AutoThreshold=1\r\n"
                                                "Dither=bayer8\r\n"
                                                "Invert=0\r\n");
    // A new window has to get the choices back from the stored settings, as the earlier one is
    // closed.
    start();
    runDialog([](PrepareDialog& dialog) {
        EXPECT_EQ(dm::test::child<QComboBox>(dialog, "cbSize")->currentText(), "Custom");
        EXPECT_EQ(dm::test::child<QSpinBox>(dialog, "edWidth")->value(), 200);
        EXPECT_EQ(dm::test::child<QComboBox>(dialog, "cbRotate")->currentIndex(), 3);
        EXPECT_TRUE(dm::test::child<QCheckBox>(dialog, "cbAuto")->isChecked());
        EXPECT_FALSE(dm::test::child<QSpinBox>(dialog, "edThreshold")->isEnabled());
        // With the automatic threshold on, the label also names the value found. Only the text
        // before the number is compared, since the number depends on the picture.
        EXPECT_TRUE(
            dm::test::child<QLabel>(dialog, "lblResult")->text().startsWith("200 x 40, threshold "))
            << dm::test::child<QLabel>(dialog, "lblResult")->text().toStdString();
        EXPECT_EQ(dm::test::child<QComboBox>(dialog, "cbDither")->currentIndex(), 4);
        return false;
    });
}

TEST_F(PrepareWindowTest, KeepPreparesAtThePicturesOwnSizeAndIsKeptAsKeep) {
    form->Image1->setImage(photo());
    runDialog([](PrepareDialog& dialog) {
        dm::test::child<QComboBox>(dialog, "cbSize")
            ->setCurrentIndex(dm::test::child<QComboBox>(dialog, "cbSize")->findText("Keep"));
        dialog.refreshPreview();
        EXPECT_EQ(dm::test::child<QLabel>(dialog, "lblResult")->text(), "300 x 200");
        // Keep makes the target the picture's own size, so there is nothing to fit and the choice
        // is switched off.
        EXPECT_FALSE(dm::test::child<QComboBox>(dialog, "cbFit")->isEnabled());
        return true;
    });
    EXPECT_EQ(form->Image1->image().width(), 300);
    EXPECT_EQ(form->Image1->image().height(), 200);
    closeDiscarding();
    // Searching for both lines together also checks that Size comes first in the section. The word
    // Keep is stored, not 300x200, so that a later picture of another size keeps its own.
    EXPECT_NE(settings().find("[Prepare]\r\nSize=Keep\r\n"), std::string::npos) << settings();
    start();
    runDialog([](PrepareDialog& dialog) {
        EXPECT_EQ(dm::test::child<QComboBox>(dialog, "cbSize")->currentText(), "Keep");
        return false;
    });
}

TEST_F(PrepareWindowTest, TheCaptionFollowsTheSizeThroughUndoAndRedo) {
    const std::string file = path("photo.png");
    // The caption needs a file name and the size of an opened picture, so the photo is written to
    // disk first and opened from there.
    ASSERT_TRUE(qtimage::toQImage(photo()).save(QString::fromStdString(file)));
    form->openAtStart(QString::fromStdString(file));
    const QString opened = "DOTMASON Ver 1.6 for BMP images  File: photo.png (300 x 200)";
    EXPECT_EQ(form->windowTitle(), opened);
    runDialog([](PrepareDialog& dialog) {
        dm::test::child<QComboBox>(dialog, "cbSize")->setCurrentIndex(0); // 128x64
        return true;
    });
    const QString prepared = "DOTMASON Ver 1.6 for BMP images  File: photo.png (128 x 64)";
    EXPECT_EQ(form->windowTitle(), prepared);
    // Undo changes the picture's size without opening a file, and the caption must follow that as
    // well.
    form->mmiUndo->trigger();
    EXPECT_EQ(form->windowTitle(), opened);
    form->mmiRedo->trigger();
    EXPECT_EQ(form->windowTitle(), prepared);
    closeDiscarding();
}

TEST_F(PrepareWindowTest, AutoShowsTheThresholdItFoundAndKeepsTheOneTyped) {
    form->Image1->setImage(photo());
    runDialog([](PrepareDialog& dialog) {
        dm::test::child<QCheckBox>(dialog, "cbAuto")->setChecked(false);
        // The value is typed while the automatic threshold is off, because the field is disabled
        // once it is on.
        dm::test::child<QSpinBox>(dialog, "edThreshold")->setValue(90);
        dm::test::child<QCheckBox>(dialog, "cbAuto")->setChecked(true);
        dialog.refreshPreview();
        int found = 0;
        // Works out the automatic threshold separately: prepare() reports the value it used
        // through its last argument.
        dm::prepare::prepare(photo(), dialog.setup().options, found);
        // If the value found happened to be 90, the checks below could not tell it from the typed
        // one.
        EXPECT_NE(found, 90);
        EXPECT_EQ(dm::test::child<QSpinBox>(dialog, "edThreshold")->value(), found);
        EXPECT_EQ(dm::test::child<QSlider>(dialog, "tbThreshold")->value(), found);
        EXPECT_FALSE(dm::test::child<QSpinBox>(dialog, "edThreshold")->isEnabled());
        // The field shows the found value, but the options still hold the typed 90, which is how
        // switching the automatic threshold off can bring it back.
        EXPECT_EQ(dialog.setup().options.threshold, 90);
        dm::test::child<QCheckBox>(dialog, "cbAuto")->setChecked(false);
        EXPECT_EQ(dm::test::child<QSpinBox>(dialog, "edThreshold")->value(), 90);
        EXPECT_TRUE(dm::test::child<QSpinBox>(dialog, "edThreshold")->isEnabled());
        return false;
    });
}

} // namespace
