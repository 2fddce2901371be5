#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm {

// A width and a height in pixels, as "WxH" writes them.
struct SizeWxH {
    std::int32_t width = 0, height = 0;

    bool operator==(const SizeWxH&) const = default;
};

// "WxH": two whole decimal numbers around one "x" or "X", nothing else, each
// from 1 to maxSide; nothing when the text is no such size. Each caller words
// its own message.
std::optional<SizeWxH> sizeFromText(std::string_view text, std::int32_t maxSide);

// "WxH" as sizeFromText() reads it.
std::string sizeText(std::int32_t width, std::int32_t height);

} // namespace dm
