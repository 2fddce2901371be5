/*
 * Reads the width and height a picture declares straight from its first bytes, with no pixels
 * decoded. declaredSize() picks a reader by the format it is told, and a header that is cut short
 * or malformed gives nothing instead of an exception. Sizes are passed on as declared, even past
 * the program's limits, so the caller has to check them.
 */
#include "picture/DeclaredSize.h"

#include "picture/BmpFormat.h"

#include <limits>

namespace dm {
namespace {

// Widening before the shift matters: a first byte of 0x80 or more would not fit a signed int once
// shifted by 24.
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t be16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 8 | p[1];
}

// The signature, then the IHDR chunk's length and type, then its 13 bytes:
// width, height, bit depth, colour type, compression, filter, interlacing.
// Null when the start holds less than the fields asked for.
const std::uint8_t* pngHeader(std::span<const std::uint8_t> png, std::size_t fields) {
    // The length test comes first so that the reads at 8 and 12 stay inside the data; asking for 8
    // fields takes 24 bytes.
    if (png.size() < 16 + fields || be32(&png[8]) != 13 || be32(&png[12]) != 0x49484452) // "IHDR"
        return nullptr;
    return &png[16];
}

std::optional<PictureSize> pngSize(std::span<const std::uint8_t> png) {
    const std::uint8_t* header = pngHeader(png, 8);
    if (header == nullptr)
        return std::nullopt;
    return PictureSize{be32(header), be32(header + 4)};
}

// The first start-of-frame marker's size, stepping over the segments before it.
std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = jpeg[at + 1];
        // Extra 0xFF bytes may pad the space before a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = be16(&jpeg[at + 2]);
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Marker, length and precision take 5 bytes, then height comes before width, 2 bytes
            // each.
            if (at + 9 > jpeg.size())
                return std::nullopt;
            return PictureSize{be16(&jpeg[at + 7]), be16(&jpeg[at + 5])};
        }
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker: a segment of length 16 at offset
        // 2 puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

// "P1" to "P6", then width and height as decimal numbers between blanks and
// comments; numbers past any limit are held at the largest 64-bit value.
std::optional<PictureSize> pnmSize(std::span<const std::uint8_t> pnm) {
    std::size_t at = 2;
    const auto number = [&]() -> std::optional<std::int64_t> {
        for (;;) {
            while (at < pnm.size() && (pnm[at] == ' ' || (pnm[at] >= '\t' && pnm[at] <= '\r')))
                ++at;
            if (at < pnm.size() && pnm[at] == '#') {
                while (at < pnm.size() && pnm[at] != '\n' && pnm[at] != '\r')
                    ++at;
                continue;
            }
            break;
        }
        if (at >= pnm.size() || pnm[at] < '0' || pnm[at] > '9')
            return std::nullopt;
        std::int64_t value = 0;
        constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
        // The test stops before value * 10 + 9 could overflow. Digits are still consumed after
        // that, so the next number starts in the right place.
        for (; at < pnm.size() && pnm[at] >= '0' && pnm[at] <= '9'; ++at)
            value = value > (kMost - 9) / 10 ? kMost : value * 10 + (pnm[at] - '0');
        return value;
    };
    const auto width = number();
    // Both calls share `at`, so the height is looked for where the width ended.
    const auto height = width ? number() : std::nullopt;
    if (!height)
        return std::nullopt;
    return PictureSize{*width, *height};
}

std::optional<PictureSize> bmpSize(std::span<const std::uint8_t> bmp) {
    try {
        const bmp::Info info = bmp::readHeader(bmp);
        return PictureSize{info.width, info.rows()};
    } catch (const PictureTooLarge& tooLarge) {
        return PictureSize{tooLarge.width, tooLarge.height};
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<PictureSize> declaredSize(std::span<const std::uint8_t> bytes, PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return pngSize(bytes);
    case PictureFormat::Jpeg:
        return jpegSize(bytes);
    case PictureFormat::Pnm:
        return pnmSize(bytes);
    case PictureFormat::Bmp:
        return bmpSize(bytes);
    default:
        return std::nullopt;
    }
}

bool pngDecodedWide(std::span<const std::uint8_t> bytes) {
    // Interlacing is the last of the 13 bytes, so the whole chunk is needed here, not just the
    // size.
    const std::uint8_t* header = pngHeader(bytes, 13);
    return header != nullptr && header[8] == 16 && header[12] != 0;
}

} // namespace dm
