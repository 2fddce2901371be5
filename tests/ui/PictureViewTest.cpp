// The picture control: partial refresh, stretching, mouse event order, and
// the colour order between the program's pictures and Qt's.

#include "ui/document/PictureView.h"
#include "tests/support/ui/TestApplication.h"
#include "ui/common/QtImage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace {

class PictureViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startTestApplication(); }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }

    PictureView view;
};

TEST_F(PictureViewTest, UpdatePictureRefreshesOnlyTheGivenRectangle) {
    view.setImage(dm::Image(20, 10));
    view.image().setPixel(2, 2, dm::kBlack);
    view.image().setPixel(15, 8, dm::kBlack);
    view.updatePicture(QRect(QPoint(4, 4), QPoint(0, 0))); // corners in either order
    EXPECT_EQ(view.mirror().pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(view.mirror().pixel(15, 8), qRgb(255, 255, 255));
    view.updatePicture(QRect(10, 5, 100, 100)); // clipped at the picture's edge
    EXPECT_EQ(view.mirror().pixel(15, 8), qRgb(0, 0, 0));
}

TEST_F(PictureViewTest, SetImageReplacesThePictureAndSaysSo) {
    int replaced = 0;
    QObject::connect(&view, &PictureView::pictureReplaced, [&] { ++replaced; });
    dm::Image picture(3, 2);
    picture.setPixel(1, 1, dm::rgb(10, 20, 30));
    view.setImage(picture);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(view.image(), picture);
    EXPECT_EQ(view.mirror().pixel(1, 1), qRgb(10, 20, 30));
}

TEST_F(PictureViewTest, ShowsThePictureAtItsSizeOrStretched) {
    dm::Image picture(2, 2);
    picture.setPixel(0, 0, dm::kBlack);
    view.resize(4, 4);
    view.setImage(picture);

    const QImage plain = view.grab().toImage();
    EXPECT_EQ(plain.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(plain.pixel(1, 1), qRgb(255, 255, 255));

    view.setStretch(true);
    const QImage stretched = view.grab().toImage();
    EXPECT_EQ(stretched.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(stretched.pixel(3, 3), qRgb(255, 255, 255));
}

TEST_F(PictureViewTest, ClickComesBetweenPressAndReleaseForTheLeftButtonInside) {
    view.resize(10, 10);
    std::vector<std::string> events;
    QObject::connect(&view, &PictureView::mouseDown, [&] { events.push_back("down"); });
    QObject::connect(&view, &PictureView::mouseMove, [&] { events.push_back("move"); });
    QObject::connect(&view, &PictureView::clicked, [&] { events.push_back("click"); });
    QObject::connect(&view, &PictureView::mouseUp, [&] { events.push_back("up"); });

    const struct {
        Qt::MouseButton button;
        QPoint release;
        std::vector<std::string> expected;
    } cases[] = {
        {Qt::LeftButton, {5, 5}, {"down", "move", "click", "up"}},
        {Qt::LeftButton, {50, 5}, {"down", "move", "up"}},
        {Qt::RightButton, {5, 5}, {"down", "move", "up"}},
    };
    for (const auto& c : cases) {
        events.clear();
        mouse(QEvent::MouseButtonPress, c.button, {2, 2});
        mouse(QEvent::MouseMove, c.button, c.release);
        mouse(QEvent::MouseButtonRelease, c.button, c.release);
        EXPECT_EQ(events, c.expected);
    }
}

TEST(QtImageTest, ColoursKeepTheirChannelsBothWays) {
    dm::Image picture(2, 1);
    picture.setPixel(0, 0, dm::rgb(0x12, 0x34, 0x56));
    const QImage image = qtimage::toQImage(picture);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(qtimage::fromQImage(image), picture);

    QImage translucent(1, 1, QImage::Format_ARGB32);
    translucent.fill(qRgba(0, 0, 0, 0));
    EXPECT_EQ(qtimage::fromQImage(translucent).pixel(0, 0), dm::kWhite);
}

} // namespace
