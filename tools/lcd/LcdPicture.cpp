/*
 * Turns a display's pixels into a plain picture, and such a picture into a Qt image of a panel:
 * lcdPreview() applies look and zoom, then qtImageOf() copies the result pixel by pixel.
 */
#include "tools/lcd/LcdPicture.h"

#include "convert/LcdPreview.h"
#include "receiver/Lcd.h"

namespace dm {

namespace {

QImage qtImageOf(const Image& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // Format_RGB32 keeps one 32-bit QRgb per pixel, so a scan line can be filled as an array.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const Color* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(redOf(row[x]), greenOf(row[x]), blueOf(row[x]));
    }
    return image;
}

} // namespace

Image lcdPicture(const Lcd& lcd) {
    Image picture(lcd.width(), lcd.height());
    for (int y = 0; y < lcd.height(); ++y)
        for (int x = 0; x < lcd.width(); ++x)
            if (lcd.pixel(x, y))
                picture.setPixel(x, y, kBlack);
    return picture;
}

QImage lcdImage(const Image& pixels, const LcdLook& look, int zoom) {
    return qtImageOf(lcdPreview(pixels, look, zoom, false));
}

} // namespace dm
