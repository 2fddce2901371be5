#include "tools/lcd/LcdPicture.h"

#include "base/Error.h"
#include "receiver/Lcd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dm {

LcdPixels LcdPixels::of(const Lcd& lcd) {
    LcdPixels pixels;
    pixels.width = lcd.width();
    pixels.height = lcd.height();
    pixels.generation = lcd.generation();
    pixels.on.resize(static_cast<std::size_t>(lcd.width()) *
                     static_cast<std::size_t>(lcd.height()));
    std::size_t i = 0;
    for (int y = 0; y < lcd.height(); ++y)
        for (int x = 0; x < lcd.width(); ++x)
            pixels.on[i++] = lcd.pixel(x, y);
    return pixels;
}

QImage lcdImage(const LcdPixels& pixels, const LcdLook& look, int zoom) {
    QImage image(pixels.width * zoom, pixels.height * zoom, QImage::Format_RGB32);
    const QRgb background = 0xFF000000u | look.background;
    const QRgb pixel = 0xFF000000u | look.pixel;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* row = pixels.on.data() + static_cast<std::size_t>(y / zoom) *
                                                         static_cast<std::size_t>(pixels.width);
        for (int x = 0; x < image.width(); ++x)
            line[x] = row[x / zoom] ? pixel : background;
    }
    return image;
}

void saveLcdPng(const LcdPixels& pixels, const std::string& path) {
    static constexpr LcdLook paper{"paper", 0xFFFFFF, 0x000000};
    const std::string partial = path + ".partial";
    if (!lcdImage(pixels, paper, 1).save(QString::fromStdString(partial), "PNG")) {
        std::remove(partial.c_str());
        throw Error("cannot write " + path);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(partial.c_str());
        throw Error("cannot write " + path + ": " + std::strerror(error));
    }
}

} // namespace dm
