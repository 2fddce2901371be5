#pragma once

#include "base/Choice.h"
#include "convert/Conversion.h"
#include "picture/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// How the pixels of a picture are packed into the bytes a display takes.
enum class ByteFormat {
    HorizontalMsb,    // rows of whole bytes, leftmost pixel in bit 7 (the horizontal layout)
    HorizontalLsb,    // rows of whole bytes, leftmost pixel in bit 0 (X bitmap order)
    VerticalPages,    // bands of eight rows, top row in bit 0, columns left to right
    VerticalPagesMsb, // bands of eight rows, top row in bit 7
};

// The caption is also the one of the first line of a C header, where reading
// the header back looks for it.
inline constexpr Choice<ByteFormat> kByteFormats[] = {
    {ByteFormat::HorizontalMsb, "hmsb", "hmsb", "Horizontal, MSB first"},
    {ByteFormat::HorizontalLsb, "hlsb", "hlsb", "Horizontal, LSB first"},
    {ByteFormat::VerticalPages, "vpages", "vpages", "Vertical pages"},
    {ByteFormat::VerticalPagesMsb, "vpages-msb", "vpages-msb", "Vertical pages, MSB top"},
};

// Which pixels of the picture become 1 bits: its dark ones (its ink, what an
// LCD darkens) or its light ones (what an OLED should light to look like it).
enum class OnesRule { Dark, Light };
inline constexpr Choice<OnesRule> kOnesRules[] = {
    {OnesRule::Dark, "dark", "dark", "Dark pixels"},
    {OnesRule::Light, "light", "light", "Light pixels"},
};
// "1 bits are dark pixels": the rule as the first line of a header says it.
std::string onesPhrase(OnesRule rule);

// Bytes of a picture in a format, as a conversion hands them on.
struct PictureBytes {
    std::vector<std::uint8_t> bytes;
    ByteFormat format = ByteFormat::VerticalPages;
    std::int32_t width = 0, height = 0;
};

// The settings key, which is also the command-line word.
std::string_view formatKey(ByteFormat format);
std::string_view formatCaption(ByteFormat format);
// The format of a settings key or command-line word, in any letter case.
std::optional<ByteFormat> formatFromKey(std::string_view key);

// Whether the format packs bands of eight rows (else rows of whole bytes).
bool isVertical(ByteFormat format);
// Whether the format keeps the bit order of the conversions' layouts.
bool isLayoutOrder(ByteFormat format);

// The format whose bytes are these with their bits swapped.
ByteFormat bitSwapped(ByteFormat format);
// The format of the bytes a conversion in this layout writes.
ByteFormat formatOfLayout(Layout layout);

// Bytes of a width x height picture in the format: the vertical formats pad
// the last band, the horizontal ones the last byte of each row, with 0 bits.
std::int64_t formatByteCount(ByteFormat format, std::int32_t width, std::int32_t height);

// Every byte of the picture in the format, in the order a display takes them;
// the padding bits are 0 whatever the rule.
std::vector<std::uint8_t> pictureBytes(const Image& picture, ByteFormat format,
                                       OnesRule ones = OnesRule::Dark);

// Turns bytes of a width x height picture in the format from one rule to the
// other: every picture bit flips, the padding bits stay 0.
void flipOnes(std::uint8_t* bytes, std::size_t count, ByteFormat format, std::int32_t width,
              std::int32_t height);

// The picture that bytes in the format make: set bits black (white with
// OnesRule::Light), the rest the other colour; the padding bits play no part. Needs at least
// formatByteCount() bytes and reads only those; with fewer it throws dm::Error "File has N bytes, a
// W x H picture needs M".
Image pictureFromBytes(const std::uint8_t* bytes, std::size_t count, std::int32_t width,
                       std::int32_t height, ByteFormat format, OnesRule ones = OnesRule::Dark);

} // namespace dm
