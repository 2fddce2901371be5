#pragma once

#include "picture/Image.h"

#include <QImage>
#include <QRect>

// The program's pictures hold 0x00BBGGRR colours; Qt's hold 0xAARRGGBB.
namespace qtimage {

constexpr QRgb toQRgb(dm::Color c) {
    return 0xFF000000u | QRgb{dm::redOf(c)} << 16 | QRgb{dm::greenOf(c)} << 8 | dm::blueOf(c);
}
constexpr dm::Color fromQRgb(QRgb c) {
    return dm::rgb(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                   static_cast<std::uint8_t>(qBlue(c)));
}

// A full-colour QImage (Format_RGB32) of the picture.
QImage toQImage(const dm::Image& picture);

// The picture of any QImage; transparency is laid over white, as it shows on
// a white picture.
dm::Image fromQImage(const QImage& image);

// Copies the part `area` of the picture into `target`, which has the picture's size.
void copyArea(const dm::Image& picture, QImage& target, const QRect& area);

} // namespace qtimage
