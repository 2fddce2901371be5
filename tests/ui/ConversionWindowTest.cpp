// Both conversions run from the window's buttons, with its edits.

#include "tests/support/ui/WindowFixture.h"
#include "ui/conversion/ConversionController.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

namespace {

// Two columns and eight rows: the left column all black, the right black in
// its top row only.
dm::Image twoByEight() {
    // Read downwards with the top row as the lowest bit, column 0 gives $FF and column 1 gives
    // $01.
    dm::Image picture(2, 8);
    for (int y = 0; y < 8; ++y)
        picture.setPixel(0, y, dm::kBlack);
    picture.setPixel(1, 0, dm::kBlack);
    return picture;
}

// Nine columns, one row: columns 0 and 8 black.
dm::Image nineByOne() {
    // Nine pixels need two bytes. Column 0 is the highest bit of the first and column 8 the
    // highest bit of the second, so both are 0x80.
    dm::Image picture(9, 1);
    picture.setPixel(0, 0, dm::kBlack);
    picture.setPixel(8, 0, dm::kBlack);
    return picture;
}

// Reads the name as an assistive tool would. The widget must have an accessible interface, as the
// result is used without a check.
QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

class ConversionWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The converter builds its output names from this path, so they land in the test's folder.
        // The picture itself comes from Image1, and no pic.bmp is written.
        form->document().setPath(path("pic.bmp"));
    }
};

TEST_F(ConversionWindowTest, VerticalFillsTheMemoLabelsAndState) {
    form->Image1->setImage(twoByEight());
    form->ConvertBtn->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    const QString title = ";" + QString::fromStdString(path("pic.bmp")) + " (2 x 8)";
    EXPECT_EQ(form->Memo1->toPlainText(), title + "\nData: $FF,$01;");
    // 2 x 8 is 16 pixels, and at eight to a byte that makes 2 bytes.
    EXPECT_EQ(form->lbSize->text(), "SIZE: 16 pixels X:=2 Y:=8 Bytes:=2");
    EXPECT_EQ(form->lblXu->text(), "BITS");
    EXPECT_EQ(form->lblYu->text(), "BYTES");
    EXPECT_TRUE(form->btnEepSave->isEnabled());
    EXPECT_TRUE(form->btnWrLCD->isEnabled());
    const dm::ConversionState& state = form->conversion().state();
    EXPECT_EQ(state.convWidth, 2);
    EXPECT_EQ(state.convHeight, 8);
    EXPECT_EQ(state.pixelCount, 16);
    EXPECT_FALSE(state.horizontalLayout);
    EXPECT_EQ(state.convertedPath, path("pic.bmp"));
    EXPECT_EQ(state.hexStreamPath, path("pic.eep"));
    EXPECT_EQ(readFile(path("pic.eep")), "FF01\r\n");
    // The memo separates lines with a bare line feed, while the file has carriage returns too and
    // ends with an empty line.
    EXPECT_EQ(readFile(path("pic.bas")), title.toStdString() + "\r\nData: $FF,$01;\r\n\r\n");
}

TEST_F(ConversionWindowTest, HorizontalSwapsTheUnitsAndUsesTheEditsAsTyped) {
    form->Image1->setImage(nineByOne());
    // The space at the end matters: it has to come through to "db 0x80" in the memo.
    form->edLineHdr->setText("db ");
    form->edFrmt->setText("0x");
    form->edNumSep->setText(", ");
    form->edLineTrlr->setText("");
    form->edExt->setText("inc");
    form->edMCUBuff->setText("2");
    form->edTxDelim->setText(" ] ");
    form->cbLF->setChecked(false);
    form->Button1->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    // Only the end is compared, because the title line comes first.
    EXPECT_TRUE(form->Memo1->toPlainText().endsWith("\ndb 0x80, 0x80"));
    EXPECT_EQ(form->lblXu->text(), "BYTES");
    EXPECT_EQ(form->lblYu->text(), "BITS");
    // Assistive tools read the units and the size as they now stand.
    EXPECT_EQ(accessibleName(form->lblXu), "BYTES");
    EXPECT_EQ(accessibleName(form->lbSize), form->lbSize->text());
    EXPECT_TRUE(form->conversion().state().horizontalLayout);
    // The delimiter typed as " ] " is written as "]" after each of the two bytes, without its
    // spaces.
    EXPECT_EQ(readFile(path("pic.eep")), "80]80]\r\n");
    EXPECT_TRUE(std::filesystem::exists(path("pic.inc")));

    // Converting the other way afterwards has to turn both the layout flag and the unit labels
    // back.
    form->ConvertBtn->click();
    EXPECT_FALSE(form->conversion().state().horizontalLayout);
    EXPECT_EQ(form->lblXu->text(), "BITS");
}

// The first case fails on the buffer text, as "6 4" is not one integer, and the second on a folder
// that does not exist. Both must leave the later steps undone.
TEST_F(ConversionWindowTest, AFailedConversionRunsNoLaterStep) {
    const struct {
        const char* what;
        std::string documentPath;
        QString buffer;
    } cases[] = {
        {"buffer text", path("pic.bmp"), "6 4"},
        {"missing folder", path("none/pic.bmp"), "64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        form->Image1->setImage(nineByOne());
        form->document().setPath(c.documentPath);
        form->edMCUBuff->setText(c.buffer);
        // A text that no conversion writes, so finding it afterwards shows that the labels were
        // not touched.
        form->lblXu->setText("x-unit");
        form->Memo1->setPlainText("before");
        form->Button1->click();
        EXPECT_EQ(dialogs.errors.size(), 1);
        EXPECT_FALSE(form->btnEepSave->isEnabled());
        EXPECT_FALSE(form->btnWrLCD->isEnabled());
        EXPECT_EQ(form->lbSize->text(), "");
        EXPECT_EQ(form->lblXu->text(), "x-unit");
        // Button1 converts horizontally, so the flag would be true if it were set before the step
        // that failed.
        EXPECT_FALSE(form->conversion().state().horizontalLayout);
        // The path, by contrast, is recorded before either failure and stays.
        EXPECT_EQ(form->conversion().state().convertedPath, c.documentPath);
        // Each case expects exactly one error, so the list is emptied for the next.
        dialogs.errors.clear();
    }
}

TEST_F(ConversionWindowTest, BadBufferTextIsReportedAsTheIntegerError) {
    form->Image1->setImage(nineByOne());
    form->edMCUBuff->setText("abc");
    form->Button1->click();
    EXPECT_EQ(dialogs.errors, QStringList({"'abc' is not a valid integer value."}));
}

} // namespace
