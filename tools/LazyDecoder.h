#pragma once

#include "picture/PictureDecoder.h"

#include <mutex>
#include <string>

namespace dm::tool {

// The Qt picture decoders, loaded the first time a picture needs them, so
// that converting BMPs never pays for loading Qt and the libraries behind it
// (most of the time and memory of converting a BMP). They live in a module
// beside the program; a module that cannot be loaded makes every picture of
// another format fail with a message saying so.
class LazyDecoder : public PictureDecoder {
public:
    // With `svg`, loads the decoders at once together with the application
    // object SVG text is drawn with; that must happen on the main thread.
    explicit LazyDecoder(bool svg);

    Image decode(std::span<const std::uint8_t> bytes, PictureFormat format) override;

private:
    PictureDecoder& loaded();

    bool svg_;
    std::once_flag once_;
    PictureDecoder* decoder_ = nullptr;
    std::string failure_;
};

} // namespace dm::tool
