// Image > Font to Table in the main window.

#include "tests/support/ui/WindowFixture.h"

#include "convert/ByteFormat.h"
#include "convert/ByteSource.h"
#include "font/FontTable.h"
#include "ui/common/QtImage.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"
#include "ui/font/FontTableDialog.h"
#include "ui/preview/LcdPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>

#include <cstdlib>

namespace {

// Tests the Image menu's font-to-table dialog through the real main window, comparing what it
// makes with tables built directly by the font core. Each test queues a callback that plays the
// user, triggers the action or drops a file, and then checks the document, written files or saved
// settings. The callback's return value stands for how the dialog ended: true for accepted, false
// for closed. The tests need the Terminus and DejaVu fonts installed at the paths they name.
constexpr const char* kTerminus = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";

class FontWindowTest : public WindowTest {
protected:
    // Runs the dialog; `use` sets its controls and says whether it was accepted.
    void runDialog(std::function<bool(FontTableDialog&)> use) {
        // The callback must be queued before the trigger below, because the dialog runs inside
        // that call. EXPECT is used with an explicit return since the ASSERT macros return void
        // and can't compile in a lambda that returns bool.
        dialogs.dialogRuns.push_back([use](QDialog& dialog) {
            auto* font = dynamic_cast<FontTableDialog*>(&dialog);
            EXPECT_NE(font, nullptr) << dialog.windowTitle().toStdString();
            if (font == nullptr)
                return false;
            // Runs before the grab, so the picture shows the final controls. The file is named
            // after the test alone, so a test that calls runDialog twice keeps only the second
            // picture.
            const bool accepted = use(*font);
            // DOTMASON_SHOT=FOLDER keeps a picture of the dialog as each test left it.
            if (const char* shot = std::getenv("DOTMASON_SHOT"))
                font->grab().save(QString::fromLocal8Bit(shot) + "/" +
                                  testing::UnitTest::GetInstance()->current_test_info()->name() +
                                  ".png");
            return accepted;
        });
        form->mmiFontTable->trigger();
        // An entry still queued means the action never opened a dialog, and the checks inside
        // `use` never ran.
        EXPECT_TRUE(dialogs.dialogRuns.empty());
    }

    // The same table as the core makes it.
    static dm::font::MadeTable coreTable(const char* file, const dm::font::TableChoice& choice) {
        // The font is local and gone when this returns, so the table handed back has to be usable
        // without it.
        dm::font::Font font = dm::font::Font::open(file);
        return dm::font::makeTable(font, choice);
    }
};

TEST_F(FontWindowTest, PutInPictureReplacesThePictureAsOneUndoableStep) {
    EXPECT_EQ(form->mmiFontTable->text(), "&Font to Table...");
    EXPECT_EQ(form->mmiFontTable->parent(), form->mmiImage);
    // Kept so that one undo can be shown to bring back exactly this picture, and not some state in
    // between.
    const dm::Image before = form->Image1->image();
    runDialog([](FontTableDialog& dialog) {
        dialog.rbFile->setChecked(true);
        dialog.edFontFile->setText(QString::fromLatin1(kTerminus));
        dialog.btnAscii->click();
        // The warnings, buttons and sheet checked next depend on the controls just set, so the
        // preview is brought up to date first.
        dialog.refreshPreview();
        EXPECT_TRUE(dialog.btnPut->isEnabled()) << dialog.lblWarnings->text().toStdString();
        EXPECT_EQ(dialog.lblWarnings->text().toStdString(),
                  "Terminus 16 px: 95 glyphs, 602 bytes of glyphs, cells 8 x 16");
        // 95 glyphs in 8 x 16 cells fill 16 columns and 6 rows: 16 * 8 = 128 wide and 6 * 16 = 96
        // high, which doubles to 256 x 192.
        EXPECT_EQ(dialog.pvSheet->pixmap().size(), QSize(256, 192)); // 2x by default
        dialog.btnPut->click();
        return dialog.result() == QDialog::Accepted;
    });
    // Left at its defaults, which have to agree with what the dialog was given: printable ASCII at
    // 16 pixels. Changing a default in the core or in the dialog alone breaks the comparison.
    dm::font::TableChoice choice;
    const dm::Image sheet = dm::font::glyphSheet(coreTable(kTerminus, choice));
    EXPECT_EQ(form->Image1->image(), sheet);
    EXPECT_TRUE(form->ImageModified);
    // The panel takes the sheet's real size, 128 x 96, not the doubled size of the dialog's
    // preview.
    EXPECT_EQ(form->Panel1->size(), QSize(128, 96));
    form->mmiUndo->trigger();
    EXPECT_EQ(form->Image1->image(), before);
    form->mmiRedo->trigger();
    EXPECT_EQ(form->Image1->image(), sheet);

    // The sheet converts as any picture does, and the LCD preview shows its bytes.
    form->document().setPath(path("terminus.bmp"));
    form->mmiLcdPreview->trigger();
    form->ConvertBtn->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    // The raw bytes carry no dimensions, so the reader is told 128 x 96; at one bit per pixel that
    // is 128 * 96 / 8 = 1536 bytes.
    EXPECT_EQ(dm::importBytes(path("terminus.eep"), 128, 96, dm::ByteFormat::VerticalPages).picture,
              sheet);
    EXPECT_EQ(form->LcdPreview->displayPixels(), sheet);
    closeDiscarding();
    // Read after closing the window. The choices are stored under the font group once the sheet
    // has been put in the picture.
    EXPECT_NE(settings().find("[Font]\r\nSource=file\r\nFile=" + std::string(kTerminus)),
              std::string::npos)
        << settings();
}

TEST_F(FontWindowTest, ExportWritesTheHeaderOfTheChoicesAndClosingKeepsThePicture) {
    const dm::Image before = form->Image1->image();
    const std::string target = path("mono.h");
    // Answers the save prompt that the Export button raises, so it has to be queued before the
    // dialog runs.
    dialogs.saveNames.push_back(QString::fromStdString(target));
    runDialog([](FontTableDialog& dialog) {
        dialog.rbFamily->setChecked(true);
        dialog.cbFamily->setCurrentIndex(dialog.cbFamily->findText("DejaVu Sans Mono"));
        dialog.cbStyle->setCurrentIndex(dialog.cbStyle->findText("Bold"));
        dialog.edSize->setValue(12);
        dialog.edChars->setText("48-57,U+00B0");
        dialog.cbTable->setCurrentIndex(1); // fixed
        dialog.cbFormat->setCurrentIndex(
            dm::choiceIndex(dm::kByteFormats, dm::ByteFormat::HorizontalMsb));
        dialog.refreshPreview();
        // The name is built from family, style and size. The field itself stays empty, so the
        // exported header must fall back on this placeholder, as the comparison with
        // tableHeaderText() confirms.
        EXPECT_EQ(dialog.edArrayName->placeholderText(), "dejavu_sans_mono_bold_12px");
        dialog.btnExport->click();
        return false; // closed
    });
    EXPECT_EQ(form->Image1->image(), before);
    EXPECT_FALSE(form->ImageModified);
    dm::font::TableChoice choice;
    // Repeats by hand the choices made in the dialog: size 12, the ten digits plus U+00B0, fixed
    // cells, rows with the high bit first. The two lists must be changed together.
    choice.size.value = 12;
    choice.chars = dm::font::parseCharSet("48-57,U+00B0");
    choice.kind = dm::font::TableKind::Fixed;
    choice.format = dm::ByteFormat::HorizontalMsb;
    // The dialog was given a family and style, the core a file. The headers match only if the
    // dialog resolves "DejaVu Sans Mono" Bold to this same font.
    const dm::font::MadeTable made =
        coreTable("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", choice);
    EXPECT_EQ(readFile(target), dm::font::tableHeaderText(made, "dejavu_sans_mono_bold_12px"));
    // A plain close is enough here because the picture was never modified.
    ASSERT_TRUE(form->close());
    // The dialog was closed without being accepted, yet its choices are stored: exporting counts
    // as using them.
    EXPECT_NE(settings().find("Source=family\r\n"), std::string::npos);
    EXPECT_NE(settings().find("Table=fixed\r\nFormat=hmsb\r\n"), std::string::npos);
    // Starts the window afresh, so the values checked next come from the stored settings and not
    // from the earlier dialog.
    start();
    runDialog([](FontTableDialog& dialog) {
        EXPECT_TRUE(dialog.rbFamily->isChecked());
        EXPECT_EQ(dialog.cbStyle->currentText(), "Bold");
        EXPECT_EQ(dialog.edChars->text(), "48-57,U+00B0");
        return false;
    });
}

TEST_F(FontWindowTest, FaultsShowInTheDialogAndLeaveNothingToPut) {
    runDialog([](FontTableDialog& dialog) {
        dialog.rbFile->setChecked(true);
        dialog.edFontFile->setText(QString::fromLatin1(kTerminus));
        // Every row sets both characters and size and has a single fault, so its message can't
        // come from the row before: a reversed range, a character the font lacks, then a size it
        // doesn't have.
        const struct {
            const char* chars;
            int size;
            const char* words;
        } cases[] = {
            {"126-32", 16, "is reversed"},
            {"U+3042", 16, "none of the characters asked for"},
            {"32-126", 14, "its sizes are 16 pixels"},
        };
        for (const auto& c : cases) {
            dialog.edChars->setText(c.chars);
            dialog.edSize->setValue(c.size);
            dialog.refreshPreview();
            EXPECT_NE(dialog.lblWarnings->text().toStdString().find(c.words), std::string::npos)
                << dialog.lblWarnings->text().toStdString();
            EXPECT_FALSE(dialog.btnPut->isEnabled());
            EXPECT_FALSE(dialog.btnExport->isEnabled());
        }
        // U+3042 alone was a fault above; next to 65, which the font has, it only earns a warning.
        dialog.edChars->setText("65,U+3042");
        dialog.edSize->setValue(16);
        dialog.refreshPreview();
        EXPECT_NE(dialog.lblWarnings->text().toStdString().find("Warning: U+3042 not in the font"),
                  std::string::npos);
        // A cell too small clips, with a warning, and the sheet has the cells asked.
        dialog.cbOwnCell->setChecked(true);
        dialog.edCellWidth->setValue(6);
        dialog.edCellHeight->setValue(10);
        dialog.refreshPreview();
        EXPECT_NE(dialog.lblWarnings->text().toStdString().find(
                      "Warning: U+0041 do not fit the 6 x 10 cell of the glyph sheet and are "
                      "clipped there"),
                  std::string::npos)
            << dialog.lblWarnings->text().toStdString();
        // Only the letter A is left to draw, so the sheet is a single cell and its size is the 6 x
        // 10 asked for.
        EXPECT_EQ(dialog.sheet().width(), 6);
        EXPECT_EQ(dialog.sheet().height(), 10);
        return false;
    });
    closeDiscarding();
    EXPECT_EQ(settings().find("[Font]"), std::string::npos); // the dialog was only closed
}

TEST_F(FontWindowTest, ADroppedFontFileOpensFontToTableWithIt) {
    // The flag says whether the window should accept the drag. The last entry sits in a font
    // folder but is an index, not a font.
    const struct {
        const char* file;
        bool font;
    } drops[] = {{kTerminus, true},
                 {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true},
                 {"/usr/share/fonts/opentype/terminus/terminus-normal.otb", true},
                 {"/usr/share/fonts/X11/misc/fonts.dir", false}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.file);
        // The events only point to this data and don't own it, so it has to outlive both of them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromLatin1(d.file))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), d.font);
        // Qt sends no drop to a widget that refused the drag, so none is sent here either and no
        // dialog is queued.
        if (!d.font)
            continue;
        const std::string file = d.file;
        dialogs.dialogRuns.push_back([file](QDialog& dialog) {
            auto* font = dynamic_cast<FontTableDialog*>(&dialog);
            EXPECT_NE(font, nullptr);
            if (font != nullptr) {
                EXPECT_TRUE(font->rbFile->isChecked());
                EXPECT_EQ(font->edFontFile->text().toStdString(), file);
                // Nothing calls refreshPreview() here: the dialog must have loaded the dropped
                // file by itself for the button to be enabled.
                EXPECT_TRUE(font->btnPut->isEnabled()) << font->lblWarnings->text().toStdString();
            }
            return false;
        });
        // sendEvent() returns only after the handler has finished, dialog included, so the queue
        // can be checked right after it.
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &dropped);
        EXPECT_TRUE(dialogs.dialogRuns.empty());
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

} // namespace
