/*
 * Converts sizes such as "640x480" from and to text: sizeFromText() cuts at the first x and has
 * side() check each half.
 */
#include "base/SizeText.h"

#include <charconv>

namespace dm {

namespace {

std::optional<std::int32_t> side(std::string_view text, std::int32_t maxSide) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars() takes no leading space or plus sign, and stopping before the end means stray
    // characters: "3x4x5" leaves "4x5" as the height, which fails here.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > maxSide)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<SizeWxH> sizeFromText(std::string_view text, std::int32_t maxSide) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = side(text.substr(0, x), maxSide);
    const auto height = side(text.substr(x + 1), maxSide);
    if (!width || !height)
        return std::nullopt;
    return SizeWxH{*width, *height};
}

std::string sizeText(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace dm
