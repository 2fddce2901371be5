// Opening pictures of every format in the window: the open dialog, drops, the
// start-up argument, failures that change nothing, and the names that saving
// and converting then use.

#include "picture/Bmp.h"
#include "tests/support/ui/WindowFixture.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace {

using Answer = Dialogs::Answer;

// 20 x 10, white, with a black 4 x 4 square at the top left and a fully
// transparent black pixel at the bottom right.
QImage photo() {
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    image.setPixel(19, 9, qRgba(0, 0, 0, 0));
    return image;
}

class OpenPictureTest : public WindowTest {
protected:
    std::string savePicture(const QString& name, const char* format) {
        EXPECT_TRUE(photo().save(dir.filePath(name), format));
        return path(name);
    }
    void openFile(const std::string& file) {
        dialogs.openNames.push_back(QString::fromStdString(file));
        form->btnOpen->click();
    }
    void drop(const std::string& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        // Qt delivers a drop to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &event);
    }
    // `name` as the caption shows it; `file` in the test's folder, if not `name`.
    void expectOpened(const QString& name, const QString& file = {}) {
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
        EXPECT_EQ(form->windowTitle(),
                  "DOTMASON Ver 1.6 for BMP images  File: " + name + " (20 x 10)");
        const dm::Image& picture = form->Image1->image();
        ASSERT_EQ(picture.width(), 20);
        EXPECT_EQ(picture.pixel(0, 0), dm::kBlack);
        EXPECT_EQ(picture.pixel(19, 9), dm::kWhite); // transparent on white
        EXPECT_EQ(form->document().path(), path(file.isEmpty() ? name : file));
        EXPECT_FALSE(form->ImageModified);
    }
};

TEST_F(OpenPictureTest, OpenOffersEveryPictureAndStartsInTheDocumentsFolder) {
    dialogs.openNames.push_back(std::nullopt);
    form->btnOpen->click();
    EXPECT_EQ(dialogs.fileFilters.back(),
              "All pictures (*.bmp *.png *.jpg *.jpeg *.gif *.pbm *.pgm *.ppm "
              "*.xbm *.tif *.tiff *.webp *.svg);;Bitmaps (*.bmp)");
    EXPECT_EQ(dialogs.fileInitials.back(), dir.filePath(""));

    std::filesystem::create_directory(path("art"));
    const std::string file = savePicture("art/photo.png", "png");
    openFile(file);
    expectOpened("photo.png", "art/photo.png");

    // Both dialogs now start beside the photo; saving proposes a BMP there.
    dialogs.openNames.push_back(std::nullopt);
    form->btnOpen->click();
    EXPECT_EQ(dialogs.fileInitials.back(), QString::fromStdString(file));
    dialogs.saveNames.push_back(std::nullopt);
    form->btnBMPSave->click();
    EXPECT_EQ(dialogs.fileInitials.back(), dir.filePath("art/photo.bmp"));
    EXPECT_EQ(dialogs.fileFilters.back(), "Bitmaps (*.bmp)");
}

TEST_F(OpenPictureTest, SavingAnOpenedPictureNeverWritesBmpBytesIntoTheOriginal) {
    const std::string png = savePicture("photo.png", "png");
    openFile(png);
    form->ImageModified = true;
    dialogs.saveNames.push_back(dir.filePath("photo.bmp")); // as proposed
    form->btnBMPSave->click();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_EQ(QImage(QString::fromStdString(png)).format(), QImage::Format_ARGB32);
    const dm::Image saved = dm::readBmpFile(path("photo.bmp"));
    EXPECT_EQ(saved.form().bitCount, 24);
    EXPECT_EQ(saved.pixel(0, 0), dm::kBlack);

    // A PNG named .bmp is offered under its own name, and becomes a BMP.
    const std::string misnamed = savePicture("misnamed.bmp", "png");
    openFile(misnamed);
    expectOpened("misnamed.bmp");
    dialogs.saveNames.push_back(std::nullopt);
    form->btnBMPSave->click();
    EXPECT_EQ(dialogs.fileInitials.back(), QString::fromStdString(misnamed));
}

TEST_F(OpenPictureTest, AFailedOpenKeepsThePictureAndConvertWritesNothingInItsName) {
    openFile(savePicture("logo.png", "png"));
    expectOpened("logo.png");
    const std::string jpeg = savePicture("photo.jpg", "jpeg");
    const std::string png = savePicture("broken.png", "png");
    std::filesystem::resize_file(png, std::filesystem::file_size(png) / 2);
    std::filesystem::resize_file(jpeg, 30);
    for (const std::string& damaged : {png, jpeg}) {
        SCOPED_TRACE(damaged);
        dialogs.errors.clear();
        openFile(damaged);
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(
            dialogs.errors[0].startsWith(QString::fromStdString("Cannot read " + damaged + ": ")))
            << dialogs.errors[0].toStdString();
        dialogs.errors.clear();
        expectOpened("logo.png");
    }
    form->ConvertBtn->click();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(readFile(path("logo.eep")).substr(0, 8), "0F0F0F0F");
    for (const char* name : {"broken.bas", "broken.eep", "photo.bas", "photo.eep"})
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
}

TEST_F(OpenPictureTest, ConvertingReplacesTheExtensionWhateverItsLength) {
    openFile(savePicture("logo.jpeg", "jpeg"));
    form->ConvertBtn->click();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_TRUE(std::filesystem::exists(path("logo.bas")));
    EXPECT_EQ(readFile(path("logo.eep")).substr(0, 8), "0F0F0F0F");
}

TEST_F(OpenPictureTest, ADroppedPictureOpensAfterTheSaveChangesPrompt) {
    const std::string file = savePicture("photo.tif", "tiff");
    form->ImageModified = true;
    dialogs.yesNoCancel.push_back(Answer::Cancel);
    drop(file);
    EXPECT_EQ(dialogs.asked, QStringList({"File has changed, save?"}));
    EXPECT_EQ(form->Image1->image().width(), 256);

    dialogs.yesNoCancel.push_back(Answer::No);
    drop(file);
    expectOpened("photo.tif");
}

TEST_F(OpenPictureTest, ThePictureNamedAtStartOpensWithoutAQuestion) {
    form->openAtStart(QString::fromStdString(savePicture("photo.gif.png", "png")));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    expectOpened("photo.gif.png");

    form->openAtStart(dir.filePath("missing.png"));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("missing.png"));
}

TEST_F(OpenPictureTest, AnSvgNamingAnotherFileOpensWithoutItAndSaysWhatWasLeftOut) {
    const std::string secret = savePicture("secret.png", "png");
    const std::string svg = path("drawing.svg");
    std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                          "<image width='20' height='10' href='" +
                              secret + "'/></svg>";
    form->openAtStart(QString::fromStdString(svg));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_EQ(form->Image1->image().pixel(0, 0), dm::kWhite); // the secret's black is not there
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              "The SVG's reference to \"" + secret +
                  "\" is left out: only pictures held in the file itself (data: addresses) are "
                  "drawn.");
}

} // namespace
