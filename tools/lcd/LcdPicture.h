#pragma once

#include "picture/Image.h"
#include "picture/LcdLook.h"

#include <QImage>

#include <string>

namespace dm {

class Lcd;

// The display's pixels as a picture: pixels that are on black, the others white.
Image lcdPicture(const Lcd& lcd);

// The display as a panel in a look shows it, each pixel a zoom x zoom square.
QImage lcdImage(const Image& pixels, const LcdLook& look, int zoom);

} // namespace dm
