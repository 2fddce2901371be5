#pragma once

#include <cstdint>
#include <string>

namespace dm {

// What the last conversion left for the frames and the transfers. The window's
// new-image dialog also writes convWidth and convHeight.
struct ConversionState {
    std::string convertedPath; // the document path the conversion ran on
    std::string hexStreamPath; // the ".eep" file it wrote
    std::string hexLine;       // hex digits of the band or row being formed
    std::int32_t convWidth = 0;
    std::int32_t convHeight = 0;
    std::int32_t pixelCount = 0;
    bool horizontalLayout = false;
};

} // namespace dm
