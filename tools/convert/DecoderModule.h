#pragma once

// How dotmason-convert finds its Qt picture decoders in the module it loads.

namespace dm {
class PictureDecoder;
}

namespace dm::tool {

inline constexpr const char* kDecoderModule = "dotmason-decoders.so";
inline constexpr const char* kOpenDecoder = "dotmason_open_decoder";

// The module's one entry: the decoder, made on the first call; with `svg`
// also the application object SVG text needs. Qt's own messages are silenced
// (the tool reports every failure in its own words).
using OpenDecoder = PictureDecoder* (*)(bool svg);

} // namespace dm::tool
