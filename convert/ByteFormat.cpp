/*
 * Packs pictures into bytes of eight pixels, in four layouts, and unpacks them again. Packing
 * always starts from the band or row packer, which knows one bit order for each direction; the
 * other two formats are made by reversing the bits, and the light-ones rule by inverting them
 * afterwards. Unpacking needs no such passes, as it picks each pixel's bit by the format directly.
 */
#include "convert/ByteFormat.h"

#include "base/Error.h"
#include "convert/PixelBytes.h"

namespace dm {

// A vertical byte holds eight rows of one column, a horizontal one eight columns of one row.
bool isVertical(ByteFormat format) {
    return format == ByteFormat::VerticalPages || format == ByteFormat::VerticalPagesMsb;
}

// The formats whose bit order the packers of PixelBytes.h give directly; the others need
// reverseBits() in pictureBytes().
bool isLayoutOrder(ByteFormat format) {
    return format == ByteFormat::VerticalPages || format == ByteFormat::HorizontalMsb;
}

// Whether a byte's first pixel is its bit 0 (else its bit 7).
bool isLowBitFirst(ByteFormat format) {
    return format == ByteFormat::VerticalPages || format == ByteFormat::HorizontalLsb;
}

// The rule's key doubles as a word of this sentence, so renaming a key also changes the text
// written into exported files.
std::string onesPhrase(OnesRule rule) {
    return "1 bits are " + std::string(choiceOf(kOnesRules, rule).key) + " pixels";
}

std::string_view formatKey(ByteFormat format) {
    return choiceOf(kByteFormats, format).key;
}

std::string_view formatCaption(ByteFormat format) {
    return choiceOf(kByteFormats, format).caption;
}

std::optional<ByteFormat> formatFromKey(std::string_view key) {
    return choiceByKey(kByteFormats, key);
}

// Swaps within a direction, so applying it twice gives the format back.
ByteFormat bitSwapped(ByteFormat format) {
    switch (format) {
    case ByteFormat::HorizontalMsb:
        return ByteFormat::HorizontalLsb;
    case ByteFormat::HorizontalLsb:
        return ByteFormat::HorizontalMsb;
    case ByteFormat::VerticalPages:
        return ByteFormat::VerticalPagesMsb;
    case ByteFormat::VerticalPagesMsb:
        break;
    }
    return ByteFormat::VerticalPages;
}

ByteFormat formatOfLayout(Layout layout) {
    return layout == Layout::Horizontal ? ByteFormat::HorizontalMsb : ByteFormat::VerticalPages;
}

// Widened to 64 bits before multiplying, so large sides do not overflow. A picture of 10 x 20
// takes 10 * 3 = 30 bytes in vertical formats and 2 * 20 = 40 in horizontal ones.
std::int64_t formatByteCount(ByteFormat format, std::int32_t width, std::int32_t height) {
    if (isVertical(format))
        return std::int64_t{width} * bandCount(height);
    return std::int64_t{rowByteCount(width)} * height;
}

std::vector<std::uint8_t> pictureBytes(const Image& picture, ByteFormat format, OnesRule ones) {
    const std::int32_t width = picture.width();
    const std::int32_t height = picture.height();
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(formatByteCount(format, width, height)));
    if (isVertical(format)) {
        for (std::int32_t band = 0; band < bandCount(height); ++band)
            formBandBytes(picture, band, bytes.data() + std::size_t(band) * std::size_t(width));
    } else {
        const auto perRow = static_cast<std::size_t>(rowByteCount(width));
        // A picture of width 0 has rows of no bytes, so the packer is not called for them.
        for (std::int32_t y = 0; y < height && perRow > 0; ++y)
            formRowBytes(picture, y, bytes.data() + std::size_t(y) * perRow);
    }
    // Reversal has to come before flipOnes(), which finds the padding bits by the bit order of the
    // final format.
    if (!isLayoutOrder(format))
        reverseBits(bytes.data(), bytes.size());
    if (ones == OnesRule::Light)
        flipOnes(bytes.data(), bytes.size(), format, width, height);
    return bytes;
}

// Inverting also turns the unused bits of partly filled bytes, so these are cleared afterwards;
// otherwise zero padding would come out as ones.
void flipOnes(std::uint8_t* bytes, std::size_t count, ByteFormat format, std::int32_t width,
              std::int32_t height) {
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    // The bits that hold pixels in a byte that reaches past the picture: the
    // first `used` of the byte, counted from the end that comes first.
    const bool lowFirst = isLowBitFirst(format);
    // `used` is 1 to 7, since whole bytes return early below. For 3 the mask is 0x07 with the low
    // bit first and 0xE0 with the high bit first.
    const auto keep = [lowFirst](int used) {
        const unsigned low = (1u << used) - 1u;
        return static_cast<std::uint8_t>(lowFirst ? low : low << (8 - used));
    };
    if (isVertical(format)) {
        if (height % 8 == 0 || width == 0)
            return;
        const std::uint8_t mask = keep(height % 8);
        // Only the last band can reach below the picture. At 10 x 20 it starts at byte 20 and
        // holds 4 rows, so VerticalPages keeps 0x0F.
        const std::size_t last = std::size_t(bandCount(height) - 1) * std::size_t(width);
        for (std::size_t x = last; x < last + std::size_t(width) && x < count; ++x)
            bytes[x] &= mask;
    } else {
        if (width % 8 == 0)
            return;
        const std::uint8_t mask = keep(width % 8);
        const auto perRow = static_cast<std::size_t>(rowByteCount(width));
        // Here the last byte of each row is partly filled. At width 10 in HorizontalMsb these are
        // bytes 1, 3, 5 and so on, masked with 0xC0.
        for (std::size_t end = perRow; end <= count; end += perRow)
            bytes[end - 1] &= mask;
    }
}

// Bytes beyond the needed count are ignored; too few throw before any are read. The size check
// comes first, so the count is worked out from accepted sides.
Image pictureFromBytes(const std::uint8_t* bytes, std::size_t count, std::int32_t width,
                       std::int32_t height, ByteFormat format, OnesRule ones) {
    checkPictureSize(width, height);
    const std::int64_t needed = formatByteCount(format, width, height);
    if (count < static_cast<std::uint64_t>(needed))
        throw Error("File has " + std::to_string(count) + " bytes, a " + std::to_string(width) +
                    " x " + std::to_string(height) + " picture needs " + std::to_string(needed));
    // Bit b of a byte, counted from the pixel that comes first in it.
    const bool lowFirst = isLowBitFirst(format);
    auto bit = [lowFirst](std::uint8_t byte, std::int32_t i) {
        return ((lowFirst ? byte >> i : byte >> (7 - i)) & 1) != 0;
    };
    const Color one = ones == OnesRule::Light ? kWhite : kBlack;
    const Color zero = ones == OnesRule::Light ? kBlack : kWhite;
    // The pixels start unset, which is fine only because the loop below writes every one of them.
    Image picture(width, height, Image::Unset{});
    const auto perRow = static_cast<std::size_t>(rowByteCount(width));
    for (std::int32_t y = 0; y < height; ++y) {
        Color* row = picture.row(y);
        if (isVertical(format)) {
            // Eight successive rows read the same band, each taking another bit: at width 128, row
            // 11 reads from byte 128 on, pixel 3 of each byte.
            const std::uint8_t* band = bytes + std::size_t(y / 8) * std::size_t(width);
            for (std::int32_t x = 0; x < width; ++x)
                row[x] = bit(band[x], y % 8) ? one : zero;
        } else {
            const std::uint8_t* line = bytes + std::size_t(y) * perRow;
            for (std::int32_t x = 0; x < width; ++x)
                row[x] = bit(line[x / 8], x % 8) ? one : zero;
        }
    }
    return picture;
}

} // namespace dm
