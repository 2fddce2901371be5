// The File menu's exports and Import Bytes, and the LCD preview window.

#include "convert/ByteSource.h"
#include "convert/CSource.h"
#include "picture/LcdLook.h"
#include "tests/support/Child.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/QtImage.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"
#include "ui/export/ExportDialogs.h"
#include "ui/preview/LcdPreviewWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QColorSpace>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <sys/stat.h>
#include <tuple>

namespace {

// 128 x 64, the panel size users export most, with nothing symmetric in it.
dm::Image panelPicture() {
    // The pattern depends on x and y alone, so each call gives the same picture and a test can
    // compare with a fresh one. A mirrored picture or a swapped bit order would show as a
    // difference.
    dm::Image picture(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            if ((x * 7 + y * y) % 11 < 4 || (x == 3 && y < 40))
                picture.setPixel(x, y, dm::kBlack);
    return picture;
}

// Turns a callback for one dialog type into the general form the queue takes. If another dialog
// opens, the test fails and the dialog is cancelled, so the callback is not run on a wrong type. D
// must be named at the call because it cannot be deduced from a lambda.
template <typename D> std::function<bool(QDialog&)> answer(std::function<bool(D&)> fill) {
    return [fill](QDialog& dialog) {
        auto* asked = dynamic_cast<D*>(&dialog);
        EXPECT_NE(asked, nullptr) << dialog.windowTitle().toStdString();
        return asked && fill(*asked);
    };
}

class ExportWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The path only names the document; no logo.bmp is written here. Tests that call start()
        // for a new window have to repeat these steps.
        form->document().setPath(path("logo.bmp"));
        form->Image1->setImage(panelPicture());
    }
};

TEST_F(ExportWindowTest, CSourceExportedThenImportedGivesThePictureBack) {
    const dm::Image picture = panelPicture();
    // Kept to show later that the import does not turn the document into another one.
    const QString title = form->windowTitle();
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        EXPECT_EQ(d.edArrayName->text(), "logo");
        EXPECT_EQ(d.cbFormat->currentText(), "Vertical pages"); // as the conversions write
        d.cbFormat->setCurrentIndex(1);                         // Horizontal, LSB first
        return true;
    }));
    // Given without an ending; the export adds the .h that is read below.
    dialogs.saveNames.push_back(QString::fromStdString(path("logo")));
    form->mmiExportC->trigger();
    // Stops here on an error, since there would be no file to read.
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    const std::string header = readFile(path("logo.h"));
    // Only the first line is compared: it carries the size, format and rule that the import below
    // relies on.
    EXPECT_EQ(header.substr(0, header.find('\n')),
              "/* logo.bmp: 128 x 64 pixels, Horizontal, LSB first, 1 bits are dark pixels; "
              "targets u8g2 */");

    // Blanks the picture so that the import has something to bring back. The flag is cleared so
    // that a later true can only come from the import.
    form->btnClear->click();
    form->ImageModified = false;
    dialogs.openNames.push_back(QString::fromStdString(path("logo.h")));
    dialogs.dialogRuns.push_back(answer<ImportBytesDialog>([](ImportBytesDialog& d) {
        // 128 pixels make 16 bytes a row, and 64 rows make 1024.
        EXPECT_EQ(d.lblBytes->text(), "logo.h holds 1024 bytes.");
        EXPECT_EQ(d.edWidth->value(), 128);
        EXPECT_EQ(d.edHeight->value(), 64);
        EXPECT_EQ(d.cbFormat->currentText(), "Horizontal, LSB first");
        return true;
    }));
    form->mmiImportBytes->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_EQ(form->Image1->image(), picture);
    EXPECT_TRUE(form->ImageModified);
    // The picture came from logo.h, but the document stays logo.bmp, with its title, and no save
    // question is asked.
    EXPECT_EQ(form->document().path(), path("logo.bmp"));
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join(' ').toStdString();

    // The import is one step: undone, the cleared picture is back.
    form->mmiUndo->trigger();
    EXPECT_EQ(form->Image1->image(), dm::Image(128, 64));
}

TEST_F(ExportWindowTest, ChoicesAreKeptInTheirOwnSectionOnlyOnceAnExportWasMade) {
    // Closing without an export must not write the section.
    form->close();
    ASSERT_FALSE(form->isVisible());
    EXPECT_EQ(settings().find("[Export]"), std::string::npos) << settings();

    // Opens a new window, which knows nothing of the path set before.
    start();
    form->document().setPath(path("logo.bmp"));
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        d.edArrayName->setText("splash");
        return true;
    }));
    dialogs.saveNames.push_back(QString::fromStdString(path("splash.xbm")));
    form->mmiExportXbm->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_NE(readFile(path("splash.xbm")).find("splash_bits[]"), std::string::npos);
    // The picture's file name is stored beside the array name, so that the name can be offered
    // again for that picture only. Lines end in CR LF.
    EXPECT_NE(settings().find("[Export]\r\nFormat=vpages\r\nName=splash\r\nPicture=logo.bmp\r\n"),
              std::string::npos)
        << settings();

    // The next export of the same picture offers the name typed for it, and
    // the replace question guards the file.
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        EXPECT_EQ(d.edArrayName->text(), "splash");
        return true;
    }));
    dialogs.saveNames.push_back(QString::fromStdString(path("splash.xbm")));
    // Refusing to replace the file leads back to the file dialog, which the empty name then
    // cancels. Both answers are used up by one export.
    dialogs.yesNo.push_back(false);
    dialogs.saveNames.push_back(std::nullopt);
    form->mmiExportXbm->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(
        dialogs.asked[0].endsWith("splash.xbm already exists.\nDo you want to replace it?"));

    // The close writes the output format beside the section, which stays.
    form->close();
    EXPECT_NE(settings().find("[Export]\r\nFormat=vpages\r\nName=splash\r\n"), std::string::npos)
        << settings();
    EXPECT_NE(settings().find("[Setup]"), std::string::npos) << settings();
}

TEST_F(ExportWindowTest, BadNamesAreExplainedAndAskedAgain) {
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        // A reserved word is a well-formed identifier, so a check of the characters alone would
        // let it through.
        d.edArrayName->setText("class");
        return true;
    }));
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        // The dialog opens again with the refused name still in it, to be corrected rather than
        // typed anew.
        EXPECT_EQ(d.edArrayName->text(), "class");
        return false;
    }));
    form->mmiExportC->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0],
              "The array name \"class\" is a word of C or C++ and cannot name an array.");
    // The name is checked before the file is chosen, so no file dialog was opened at all.
    EXPECT_TRUE(dialogs.fileTitles.isEmpty());
}

TEST_F(ExportWindowTest, ImportFaultsKeepThePictureAndAskAgainAsTyped) {
    writeFile(path("short.bin"), std::string(7, '\x0F'));
    writeFile(path("big.h"), "const char a[] = {\n 12,\n 300 };");
    dialogs.openNames.push_back(QString::fromStdString(path("short.bin")));
    dialogs.dialogRuns.push_back(answer<ImportBytesDialog>([](ImportBytesDialog& d) {
        // Nine pixels need 2 bytes a row, so 4 rows take 8 bytes, one more than the file has.
        d.edWidth->setValue(9);
        d.edHeight->setValue(4);
        d.cbFormat->setCurrentIndex(0);
        return true;
    }));
    // The error comes back to the dialog, with the values as typed.
    dialogs.dialogRuns.push_back(answer<ImportBytesDialog>([](ImportBytesDialog& d) {
        EXPECT_EQ(d.lblBytes->text(), "short.bin holds 7 bytes.");
        EXPECT_EQ(d.edWidth->value(), 9);
        EXPECT_EQ(d.edHeight->value(), 4);
        EXPECT_EQ(d.cbFormat->currentIndex(), 0);
        return false;
    }));
    // This file fails while it is being read, before any dialog, so a file name is queued for it
    // but no dialog answer. The number 300 stands on its third line.
    dialogs.openNames.push_back(QString::fromStdString(path("big.h")));
    form->mmiImportBytes->trigger();
    // The first import used both answers: the failed try and the cancelled one.
    EXPECT_TRUE(dialogs.dialogRuns.empty());
    form->mmiImportBytes->trigger();
    ASSERT_EQ(dialogs.errors.size(), 2);
    EXPECT_EQ(dialogs.errors[0], "File has 7 bytes, a 9 x 4 picture needs 8.");
    EXPECT_EQ(dialogs.errors[1],
              QString::fromStdString("File \"" + path("big.h") +
                                     "\": Line 3: the number 300 is above 255."));
    // Neither fault may touch the picture or mark it as modified.
    EXPECT_EQ(form->Image1->image(), panelPicture());
    EXPECT_FALSE(form->ImageModified);

    // Extra bytes are taken, and said so in the status bar.
    dialogs.openNames.push_back(QString::fromStdString(path("short.bin")));
    dialogs.dialogRuns.push_back(answer<ImportBytesDialog>([](ImportBytesDialog& d) {
        // With 3 rows the picture takes 6 of the 7 bytes, so the import goes through and leaves
        // one byte out.
        d.edWidth->setValue(9);
        d.edHeight->setValue(3);
        d.cbFormat->setCurrentIndex(0);
        return true;
    }));
    form->mmiImportBytes->trigger();
    EXPECT_EQ(form->Image1->image().width(), 9);
    EXPECT_EQ(form->StatusBar1->currentMessage(),
              "File has 7 bytes, a 9 x 3 picture needs 6: the last 1 are left out");
}

TEST_F(ExportWindowTest, AHeaderOffersItsOwnSizeFormatAndRule) {
    const dm::Image picture = panelPicture();
    // Written with choices other than the usual ones, MSB first and 1 bits for light pixels, so
    // that the values offered must come from the header itself.
    writeFile(path("lit.h"), dm::cHeaderText(picture, dm::ByteFormat::HorizontalMsb, {"lit", ""},
                                             {dm::OnesRule::Light, dm::Declaration::Const}));
    form->btnClear->click();
    form->ImageModified = false;
    dialogs.openNames.push_back(QString::fromStdString(path("lit.h")));
    dialogs.dialogRuns.push_back(answer<ImportBytesDialog>([](ImportBytesDialog& d) {
        EXPECT_EQ(d.edWidth->value(), 128);
        EXPECT_EQ(d.edHeight->value(), 64);
        EXPECT_EQ(d.cbFormat->currentText(), "Horizontal, MSB first");
        EXPECT_EQ(d.cbOnes->currentText(), "Light pixels");
        return true;
    }));
    form->mmiImportBytes->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    // The dialog was accepted as offered. A rule read wrongly would give the picture back
    // inverted.
    EXPECT_EQ(form->Image1->image(), picture);
}

TEST_F(ExportWindowTest, AStreamIsOfferedTheLastConversionsSizeOrOneItFills) {
    // 128 x 64 converted, then the picture grown: the stream still fits the conversion.
    form->ConvertBtn->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    // The open picture is now larger than the converted one, which tells the two possible sources
    // of a size apart.
    form->Image1->setImage(dm::Image(256, 128));
    writeFile(path("half.bin"), std::string(512, '\x55'));
    // A raw stream names no size. logo.eep holds the 1024 bytes of the 128 x 64 conversion, so
    // that size is offered. The 512 bytes of half.bin do not fit it: at the picture's width of 256
    // a page of 8 rows takes 256 bytes, so 2 pages give a height of 16.
    for (const auto& [file, width, height] :
         {std::tuple{"logo.eep", 128, 64}, std::tuple{"half.bin", 256, 16}}) {
        dialogs.openNames.push_back(QString::fromStdString(path(file)));
        // The bindings file, width and height are captured by copy, which C++ allows from C++20
        // on.
        dialogs.dialogRuns.push_back(answer<ImportBytesDialog>([=](ImportBytesDialog& d) {
            EXPECT_EQ(d.edWidth->value(), width) << file;
            EXPECT_EQ(d.edHeight->value(), height) << file;
            EXPECT_EQ(d.cbFormat->currentText(), "Vertical pages");
            // Cancelled, so that the picture is still 256 wide for the second file.
            return false;
        }));
        form->mmiImportBytes->trigger();
    }
    EXPECT_TRUE(dialogs.dialogRuns.empty());
}

TEST_F(ExportWindowTest, ControlShiftEExportsAlsoFromAnEditWhichKeepsControlE) {
    // Shortcuts work only in the active window, and the edit needs the focus to get the key first.
    QApplication::setActiveWindow(form.get());
    form->edLineHdr->setFocus();
    QTest::keyClick(form->edLineHdr, Qt::Key_E, Qt::ControlModifier); // no dialog
    // Queued after the plain Ctrl+E, so the export shortcut is the one that must use it up.
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog&) { return false; }));
    QTest::keyClick(form->edLineHdr, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs.dialogRuns.empty());
}

// The target brings its format and file; size and byte count follow the choices.
TEST_F(ExportWindowTest, ATargetChoosesFormatAndFileAndThePreviewShowsItsRule) {
    form->mmiLcdPreview->trigger();
    LcdPreviewWindow& preview = *form->LcdPreview;
    // At zoom 1 a preview pixel is a picture pixel, so the two can be compared by the same
    // coordinates below.
    dm::test::child<QSpinBox>(preview, "edZoom")->setValue(1);
    dm::test::child<QComboBox>(preview, "cbLook")->setCurrentIndex(2); // Black OLED: 1 bits lit
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        EXPECT_EQ(d.cbTarget->currentIndex(), 0); // none yet: a header as before
        EXPECT_EQ(d.lblSize->text(), "128 x 64 pixels");
        // One bit a pixel: 128 * 64 / 8 = 1024 bytes.
        EXPECT_EQ(d.lblByteCount->text(), "1024 bytes in a C header");
        // Choosing a target also moves the format box, and a second choice must move it again.
        d.chooseTarget(dm::Target::U8g2);
        EXPECT_EQ(d.cbFormat->currentText(), "Horizontal, LSB first");
        d.chooseTarget(dm::Target::Ssd1306);
        EXPECT_EQ(d.cbFormat->currentText(), "Vertical pages");
        EXPECT_EQ(d.cbTarget->currentText(), "ssd1306: SSD1306 OLED page buffer");
        // Set after the target, so that it is the user's own choice which the file, the settings
        // and the preview have to follow.
        choicebox::choose(d.cbOnes, dm::kOnesRules, dm::OnesRule::Light);
        return true;
    }));
    dialogs.saveNames.push_back(QString::fromStdString(path("logo.h")));
    form->mmiExportC->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    const std::string header = readFile(path("logo.h"));
    EXPECT_NE(header.find("static const uint8_t logo[1024] = {"), std::string::npos) << header;
    EXPECT_NE(header.find("1 bits are light pixels"), std::string::npos);
    EXPECT_NE(settings().find("Target=ssd1306\r\nOnes=light\r\n"), std::string::npos) << settings();

    // On the OLED look the lit pixels are the picture's light ones: it looks as drawn.
    EXPECT_EQ(dm::test::child<QLabel>(preview, "lblConversion")->text(),
              "Last export, logo.h for ssd1306, 1 bits are light "
              "pixels: 128 x 64 pixels, Vertical pages: 1024 bytes");
    const dm::Image picture = panelPicture();
    const QImage& shown = preview.shownImage();
    // Guards the loops below, which read pixels by position.
    ASSERT_EQ(shown.size(), QSize(128, 64));
    // Counts the wrong pixels and checks once, instead of reporting up to 8192 failures. Light
    // pixels are the 1 bits here and the look lights them, so black ink must show black and the
    // rest white.
    int differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            differ += shown.pixel(x, y) != qtimage::toQRgb(picture.pixel(x, y) == dm::kBlack
                                                               ? dm::rgb(0, 0, 0)
                                                               : dm::rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(differ, 0);

    // The next export offers the same; MicroPython writes a module, checked for its names.
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        EXPECT_EQ(d.chosenTarget(), dm::Target::Ssd1306);
        EXPECT_EQ(d.cbOnes->currentText(), "Light pixels");
        d.chooseTarget(dm::Target::MicroPython);
        // In MicroPython's MONO_HLSB the leftmost pixel is bit 7, so it is the counterpart of the
        // format with the MSB first, despite its name.
        d.cbFormat->setCurrentIndex(0); // hmsb: MONO_HLSB
        EXPECT_EQ(d.lblByteCount->text(), "1024 bytes in a MicroPython module");
        // A harmless name in C but a reserved word in Python: the check has to follow the target.
        d.edArrayName->setText("None");
        return true;
    }));
    // Answers the dialog that comes back after the refused name; the other choices are left as
    // they were made.
    dialogs.dialogRuns.push_back(answer<ArrayDialog>([](ArrayDialog& d) {
        d.edArrayName->setText("logo");
        return true;
    }));
    dialogs.saveNames.push_back(QString::fromStdString(path("logo.py")));
    form->mmiExportC->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("word of Python")) << dialogs.errors[0].toStdString();
    EXPECT_NE(readFile(path("logo.py")).find("WIDTH, HEIGHT, framebuf.MONO_HLSB)\n"),
              std::string::npos);
}

// The preview shows the bytes the conversion wrote, read from its hex stream.
TEST_F(ExportWindowTest, PreviewShowsTheConvertedBytesAndFollowsEachConversion) {
    form->mmiLcdPreview->trigger();
    LcdPreviewWindow& preview = *form->LcdPreview;
    ASSERT_TRUE(preview.isVisible());
    dm::test::child<QSpinBox>(preview, "edZoom")->setValue(1);
    // The two buttons write different formats, vertical pages and horizontal rows, and the open
    // preview has to follow each of them.
    for (QPushButton* convert : {form->ConvertBtn, form->Button1}) {
        convert->click();
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
        const bool horizontal = convert == form->Button1;
        // Read back from the file on disk, so the preview is held against the bytes written and
        // not against the picture they came from.
        const auto stream = dm::bytesFromHexStream(readFile(path("logo.eep")));
        const dm::Image sent = dm::pictureFromBytes(stream.data(), stream.size(), 128, 64,
                                                    horizontal ? dm::ByteFormat::HorizontalMsb
                                                               : dm::ByteFormat::VerticalPages);
        // Relies on the box listing the looks in the same order as allLcdLooks.
        for (int look = 0; look < dm::test::child<QComboBox>(preview, "cbLook")->count(); ++look) {
            dm::test::child<QComboBox>(preview, "cbLook")->setCurrentIndex(look);
            const dm::LcdLook& colours = dm::allLcdLooks()[std::size_t(look)];
            const QImage& shown = preview.shownImage();
            ASSERT_EQ(shown.size(), QSize(128, 64));
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 128; ++x)
                    ASSERT_EQ(shown.pixel(x, y),
                              qtimage::toQRgb(sent.pixel(x, y) == dm::kBlack ? colours.pixel
                                                                             : colours.background))
                        << x << "," << y;
        }
        EXPECT_EQ(dm::test::child<QLabel>(preview, "lblConversion")->text(),
                  horizontal ? "128 x 64 pixels, Horizontal, MSB first: 1024 bytes"
                             : "128 x 64 pixels, Vertical pages: 1024 bytes");
    }

    dm::test::child<QSpinBox>(preview, "edZoom")->setValue(4);
    dm::test::child<QCheckBox>(preview, "cbGrid")->setChecked(true);
    // Four times 128 x 64. The grid is drawn within the pixels and does not add to the size.
    EXPECT_EQ(preview.shownImage().size(), QSize(512, 256));
    // The save starts in the picture's folder, as every other dialog does.
    dialogs.saveNames.push_back(QString::fromStdString(path("panel")));
    dm::test::child<QPushButton>(preview, "btnSaveImage")->click();
    // The offered name is a full path in the picture's folder, and the typed "panel" gets its .png
    // ending.
    EXPECT_EQ(dialogs.fileInitials.constLast(), QString::fromStdString(path("lcd_preview.png")));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    // The PNG writer marks its pixels as sRGB, which the window shows.
    QImage shown = preview.shownImage();
    // Done on a copy, since the preview's own image carries no such mark and the comparison would
    // take it into account.
    shown.setColorSpace(QColorSpace::SRgb);
    EXPECT_EQ(
        QImage(QString::fromStdString(path("panel.png"))).convertToFormat(QImage::Format_RGB32),
        shown);
    // Saved through the one writer of every file: a pipe is refused, not replaced.
    ASSERT_EQ(::mkfifo(path("pipe.png").c_str(), 0600), 0);
    dialogs.saveNames.push_back(QString::fromStdString(path("pipe.png")));
    // The user agrees to replace it, so the refusal comes from the writer and not from the
    // question.
    dialogs.yesNo.push_back(true); // replace it
    dm::test::child<QPushButton>(preview, "btnSaveImage")->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors.front().toStdString(),
              "Cannot create file \"" + path("pipe.png") + "\". It is not a file.");
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.png")));
}

TEST_F(ExportWindowTest, PreviewGrowsWithTheZoomAndKeepsZoomAndLook) {
    ASSERT_TRUE(form->close());
    // The settings as an ordinary close leaves them, used as the base for both comparisons below.
    const std::string untouched = settings();
    start();
    form->document().setPath(path("logo.bmp"));
    form->Image1->setImage(panelPicture());
    form->ConvertBtn->click();
    form->mmiLcdPreview->trigger();
    LcdPreviewWindow& preview = *form->LcdPreview;
    ASSERT_TRUE(preview.isVisible());
    // Cleared before the close, so that it does not meet an unsaved picture.
    form->ImageModified = false;
    ASSERT_TRUE(form->close());
    EXPECT_EQ(settings(), untouched); // looked at, nothing chosen: no section

    start();
    form->document().setPath(path("logo.bmp"));
    form->Image1->setImage(panelPicture());
    form->ConvertBtn->click();
    form->mmiLcdPreview->trigger();
    LcdPreviewWindow& shown = *form->LcdPreview;
    dm::test::child<QSpinBox>(shown, "edZoom")->setValue(1);
    // At one screen pixel for each picture pixel there is no room for grid lines.
    EXPECT_FALSE(dm::test::child<QCheckBox>(shown, "cbGrid")->isEnabled());
    // Taken as values, since the window's size changes with the zoom set next.
    const QSize small = shown.size();
    dm::test::child<QSpinBox>(shown, "edZoom")->setValue(4);
    EXPECT_TRUE(dm::test::child<QCheckBox>(shown, "cbGrid")->isEnabled());
    const QSize large = shown.size();
    EXPECT_GT(large.width(), small.width());
    EXPECT_GT(large.height(), small.height());
    // The whole display shows, in its bezel, without scrolling.
    QApplication::processEvents(); // the layout follows the new size
    const QSize glass = dm::test::child<QLabel>(shown, "imgPreview")->size();
    // At zoom 4 the display alone is 512 x 256; the bezel may add to that.
    EXPECT_GE(glass.width(), 512);
    EXPECT_GE(glass.height(), 256);
    const QSize room =
        shown.findChild<QScrollArea*>(QStringLiteral("PreviewScroll"))->viewport()->size();
    // The visible part of the scroll area must hold the whole label, or scroll bars would be
    // needed.
    EXPECT_GE(room.width(), glass.width());
    EXPECT_GE(room.height(), glass.height());
    dm::test::child<QComboBox>(shown, "cbLook")->setCurrentIndex(1);
    form->ImageModified = false;
    ASSERT_TRUE(form->close());
    // The old text must be an unchanged beginning: the new section is added at the end and nothing
    // else is rewritten.
    EXPECT_EQ(settings().substr(0, untouched.size()), untouched);
    EXPECT_EQ(settings().substr(untouched.size()),
              "[Preview]\r\nZoom=4\r\nLook=Blue backlight\r\n");

    start();
    // The values are read back by a new window, before its preview has been opened.
    EXPECT_EQ(dm::test::child<QSpinBox>(*form->LcdPreview, "edZoom")->value(), 4);
    EXPECT_EQ(dm::test::child<QComboBox>(*form->LcdPreview, "cbLook")->currentIndex(), 1);
}

// A drop of one local file, as the window system delivers it.
bool dragAccepted(QWidget& window, const std::string& file) {
    // The event keeps only a pointer to this data, so it has to live until sendEvent returns.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

// Sends the drop alone, without the drag that would come before it on a desktop.
void drop(QWidget& window, const std::string& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
}

TEST_F(ExportWindowTest, DroppedBytesOpenImportBytesAndOtherFilesAreRefusedInTheDrag) {
    // Capital letters in the ending must not matter. In the byte 0x81 both end bits are set, so
    // the top left pixel is dark whichever end of the byte comes first.
    writeFile(path("logo.BIN"), std::string(1024, '\x81'));
    writeFile(path("font.h"), "const unsigned char f[] = { 1, 2, 3 };\n");
    writeFile(path("notes.txt"), "not a picture");
    // A file without an ending, which can be known as a picture only by the PNG signature it
    // starts with.
    writeFile(path("photo"), "\x89PNG\r\n\x1A\n and the rest");
    // logo.eep and the art files are not on the disk, so their ending alone decides. notes.txt has
    // an unsuitable ending and content, and "nothing" has neither an ending nor a file.
    const struct {
        const char* file;
        bool accepted;
    } drags[] = {{"logo.BIN", true}, {"font.h", true},     {"logo.eep", true},
                 {"art.c", true},    {"art.png", true},    {"art.JPEG", true},
                 {"photo", true},    {"notes.txt", false}, {"nothing", false}};
    for (const auto& d : drags)
        EXPECT_EQ(dragAccepted(*form, path(d.file)), d.accepted) << d.file;

    dialogs.dialogRuns.push_back(answer<ImportBytesDialog>([](ImportBytesDialog& d) {
        EXPECT_EQ(d.lblBytes->text(), "logo.BIN holds 1024 bytes.");
        // Accepted as offered, so the values the dialog proposes must already fit the 1024 bytes.
        return true;
    }));
    drop(*form, path("logo.BIN"));
    EXPECT_TRUE(dialogs.dialogRuns.empty());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_TRUE(dialogs.asked.isEmpty()); // a step of this picture: nothing to save first
    EXPECT_EQ(form->Image1->image().pixel(0, 0), dm::kBlack);
    form->ImageModified = false;
}

} // namespace
