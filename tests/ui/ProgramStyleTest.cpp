/*
 * Compares the program's own style with a plain Fusion style made by Qt, icon by icon. Both
 * toolbar extension icons are checked through their size lists, through pixmaps at normal and
 * double scale, and by painting them. One further icon stands for those the program style passes
 * through.
 */
#include "ui/window/ProgramStyle.h"
#include "tests/support/ui/TestApplication.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Paints through QIcon::paint, a different route from asking for a pixmap. The transparent fill
// matters: a new QImage has undefined pixels, which would spoil the comparison.
QImage drawn(const QIcon& icon, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// The extension icons are read late, but they are Fusion's own, at every size
// and however they are asked for.
TEST(ProgramStyleTest, ExtensionIconsAreFusionsOwn) {
    // The application must exist before styles and pixmaps are made.
    startTestApplication();
    const std::unique_ptr<QStyle> ours(createProgramStyle());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon late = ours->standardIcon(which);
        const QIcon made = fusion->standardIcon(which);
        EXPECT_FALSE(late.isNull()) << which;
        EXPECT_EQ(late.availableSizes(), made.availableSizes()) << which;
        for (const int side : {8, 16, 32}) {
            EXPECT_EQ(late.pixmap(side).toImage(), made.pixmap(side).toImage()) << which << side;
            EXPECT_EQ(late.pixmap(QSize(side, side), 2.0).toImage(),
                      made.pixmap(QSize(side, side), 2.0).toImage())
                << which << side;
            EXPECT_EQ(drawn(late, side), drawn(made, side)) << which << side;
        }
        // Copying a QIcon shares its engine, so the copy must paint the same.
        EXPECT_EQ(drawn(QIcon(late), 16), drawn(made, 16)) << "a copy, " << which;
    }
    // Every other icon is Fusion's, unchanged.
    EXPECT_EQ(ours->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
              fusion->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}

} // namespace
