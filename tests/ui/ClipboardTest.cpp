/*
 * Checks that Clipboard carries pictures to and from the application's clipboard. One test puts a
 * picture in and decodes the PNG and BMP data that others would read; the next goes the other way,
 * with a Qt image and then bare PNG bytes. The last counts change signals and tries text. The
 * clipboard is shared by the whole process, so it is emptied before each test.
 */
#include "ui/paste/Clipboard.h"
#include "tests/support/ui/TestApplication.h"

#include "base/Error.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startTestApplication(); }
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
};

// The marked pixels sit in opposite corners and the colour has three different channels, so a flip
// or swapped channels would show.
dm::Image pattern() {
    dm::Image image(3, 2, dm::kWhite);
    image.setPixel(0, 0, dm::kBlack);
    image.setPixel(2, 1, dm::rgb(0x12, 0x34, 0x56));
    return image;
}

TEST_F(ClipboardTest, APictureComesBackAndOtherProgramsGetItAsPngAndBmp) {
    Clipboard clipboard;
    EXPECT_FALSE(clipboard.holdsPicture());
    clipboard.putPicture(pattern());
    EXPECT_TRUE(clipboard.holdsPicture());
    EXPECT_EQ(clipboard.picture(), pattern());

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    for (const char* format : {"PNG", "BMP"}) {
        const QString mime = QStringLiteral("image/") + QString::fromLatin1(format).toLower();
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(data->data(mime), format)) << format;
        ASSERT_EQ(decoded.size(), QSize(3, 2)) << format;
        // The mask drops the alpha byte: 0xFF123456 becomes 0x123456.
        EXPECT_EQ(decoded.pixel(0, 0) & 0xFFFFFF, 0x000000u) << format;
        EXPECT_EQ(decoded.pixel(2, 1) & 0xFFFFFF, 0x123456u) << format;
    }
}

TEST_F(ClipboardTest, ReadsAPictureAnotherProgramPutInAnyFormat) {
    Clipboard clipboard;
    QImage other(2, 1, QImage::Format_ARGB32);
    // Its colour channels are black, so ignoring alpha would give black instead of white.
    other.setPixel(0, 0, qRgba(0, 0, 0, 0));
    other.setPixel(1, 0, qRgba(255, 0, 0, 255));

    QGuiApplication::clipboard()->setImage(other);
    ASSERT_TRUE(clipboard.holdsPicture());
    dm::Image got = clipboard.picture();
    EXPECT_EQ(got.pixel(0, 0), dm::kWhite) << "transparent shows as the white of a picture";
    EXPECT_EQ(got.pixel(1, 0), dm::rgb(255, 0, 0));

    // Only encoded bytes, as a program on another toolkit offers them.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    other.save(&buffer, "PNG");
    // The clipboard takes ownership in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(clipboard.holdsPicture());
    got = clipboard.picture();
    EXPECT_EQ(got.width(), 2);
    EXPECT_EQ(got.pixel(1, 0), dm::rgb(255, 0, 0));
}

TEST_F(ClipboardTest, EveryChangeIsSignalledAndTextIsNoPicture) {
    Clipboard clipboard;
    int changes = 0;
    // Connected after SetUp has cleared the clipboard, so that change is not counted.
    QObject::connect(&clipboard, &Clipboard::changed, [&] { ++changes; });
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(clipboard.holdsPicture());
    EXPECT_THROW(clipboard.picture(), dm::Error);
    clipboard.putPicture(pattern());
    EXPECT_EQ(changes, 2);
}

} // namespace
