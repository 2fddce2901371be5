#pragma once

#include "picture/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dm {

// BMP reading and writing. Refusals throw dm::Error with the texts
// "Bitmap image is not valid" and "Stream read error".
Image readBmp(std::span<const std::uint8_t> bytes);
Image readBmpFile(const std::string& path);

std::vector<std::uint8_t> writeBmp(const Image& image);
void writeBmpFile(const Image& image, const std::string& path);

} // namespace dm
