/*
 * Copies pictures between dm::Image and QImage row by row, converting each pixel's channel order.
 * Both directions use Format_RGB32, whose scan lines can be read as arrays of QRgb.
 */
#include "ui/common/QtImage.h"

#include <QPainter>

namespace qtimage {

QImage toQImage(const dm::Image& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    copyArea(picture, image, image.rect());
    return image;
}

dm::Image fromQImage(const QImage& image) {
    // Checked before anything of that size is allocated.
    dm::checkPictureSize(image.width(), image.height());
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    dm::Image picture(flat.width(), flat.height());
    for (int y = 0; y < flat.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        dm::Color* target = picture.row(y);
        for (int x = 0; x < flat.width(); ++x)
            target[x] = fromQRgb(source[x]);
    }
    return picture;
}

void copyArea(const dm::Image& picture, QImage& target, const QRect& area) {
    // Clipping to both images keeps the row pointers in range; an empty result has its bottom
    // above its top, so the loop doesn't run.
    const QRect clipped = area & QRect(0, 0, picture.width(), picture.height()) & target.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const dm::Color* source = picture.row(y);
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            line[x] = toQRgb(source[x]);
    }
}

} // namespace qtimage
