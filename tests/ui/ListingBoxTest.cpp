// A long listing fills Memo1 in pieces after the conversion returns.

#include "tests/support/ui/WindowFixture.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Rows of 2048 pixels, a few dark: in the horizontal layout each row is a
// listing line of about a kilobyte, far more than one piece of the box.
dm::Image tallPicture(std::int32_t height) {
    dm::Image picture(2048, height);
    for (std::int32_t y = 0; y < height; ++y)
        picture.setPixel((y * 37) % 2048, y, dm::kBlack);
    return picture;
}

class ListingBoxTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form->document().setPath(path("tall.bmp"));
    }

    // The listing's lines as the file holds them, less the empty last one.
    QString listingLines() const {
        QString text = QString::fromLatin1(readFile(path("tall.bas")));
        text.replace("\r\n", "\n");
        EXPECT_TRUE(text.endsWith("\n\n"));
        text.chop(2);
        return text;
    }

    // Lets the event loop run until the box holds `text` (at most ten seconds).
    bool waitForText(const QString& text) {
        QElapsedTimer clock;
        clock.start();
        while (form->Memo1->toPlainText() != text && clock.elapsed() < 10000)
            QApplication::processEvents();
        return form->Memo1->toPlainText() == text;
    }
};

TEST_F(ListingBoxTest, FillsAfterTheConversionAndCopiesExactlyTheListing) {
    form->Image1->setImage(tallPicture(1024));
    form->Button1->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    const QString listing = listingLines();
    const QString shown = form->Memo1->toPlainText();
    EXPECT_LT(shown.size(), listing.size()) << "the box was filled before the click returned";
    EXPECT_TRUE(listing.startsWith(shown));

    ASSERT_TRUE(waitForText(listing));
    form->Memo1->selectAll();
    form->Memo1->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), listing);
}

TEST_F(ListingBoxTest, ANewConversionReplacesAFillUnderWay) {
    form->Image1->setImage(tallPicture(1024));
    form->Button1->click();
    form->Image1->setImage(tallPicture(600));
    form->Button1->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    const QString listing = listingLines();
    ASSERT_TRUE(waitForText(listing));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(form->Memo1->toPlainText(), listing);
}

} // namespace
