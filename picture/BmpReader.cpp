#include "picture/Bmp.h"

#include "base/Error.h"
#include "picture/BmpFormat.h"
#include "picture/Rle.h"

#include <algorithm>
#include <array>
#include <limits>

namespace dm {
namespace {

using namespace bmp;

[[noreturn]] void notValid() {
    throw Error(kBmpNotValid);
}
[[noreturn]] void cutShort() {
    throw Error(kStreamReadError);
}

struct Header {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative for rows stored from the top
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
};

PictureForm::Header headerKind(std::uint32_t size) {
    switch (size) {
    case 12:
        return PictureForm::Header::Os2;
    case 40:
        return PictureForm::Header::Info40;
    case 52:
        return PictureForm::Header::Info52;
    case 56:
        return PictureForm::Header::Info56;
    case 108:
        return PictureForm::Header::Info108;
    case 124:
        return PictureForm::Header::Info124;
    default:
        notValid();
    }
}

Header readHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kFileHeaderSize + 4)
        cutShort();
    Header h;
    h.size = le32(&bytes[kFileHeaderSize]);
    headerKind(h.size);
    if (bytes.size() < kFileHeaderSize + h.size)
        cutShort();
    const std::uint8_t* p = &bytes[kFileHeaderSize];
    int planes = 0;
    if (h.size == kOs2HeaderSize) {
        h.width = le16(p + 4);
        h.height = le16(p + 6);
        planes = le16(p + 8);
        h.bitCount = le16(p + 10);
    } else {
        h.width = static_cast<std::int32_t>(le32(p + 4));
        h.height = static_cast<std::int32_t>(le32(p + 8));
        planes = le16(p + 12);
        h.bitCount = le16(p + 14);
        h.compression = le32(p + 16);
        h.colorsUsed = le32(p + 32);
    }
    if (planes != 1 || h.width <= 0 || h.height == 0 ||
        h.height == std::numeric_limits<std::int32_t>::min())
        notValid();
    const int bits = h.bitCount;
    const bool topDown = h.height < 0;
    switch (h.compression) {
    case kRgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            notValid();
        // The OS/2 header knows only table pictures and 24 bits.
        if (h.size == kOs2HeaderSize && (bits == 16 || bits == 32))
            notValid();
        break;
    case kRle8:
    case kRle4:
        // Run-length data is always stored bottom row first.
        if (bits != (h.compression == kRle8 ? 8 : 4) || topDown)
            notValid();
        break;
    case kBitFields:
        if (bits != 16 && bits != 32)
            notValid();
        break;
    default:
        notValid();
    }
    if (h.compression == kBitFields) {
        // A 40-byte header is followed by the three masks; longer ones hold them.
        const std::size_t at = kFileHeaderSize + 40;
        if (bytes.size() < at + 12)
            cutShort();
        for (int i = 0; i < 3; ++i)
            h.masks[i] = le32(&bytes[at + 4 * i]);
        if (!areUsableMasks(h.masks[0], h.masks[1], h.masks[2], bits))
            notValid();
    }
    return h;
}

// The colour table, read from just after the header; OS/2 entries are three
// bytes and their count follows from where the pixels start.
std::vector<Color> readPalette(std::span<const std::uint8_t> bytes, const Header& h,
                               std::uint32_t pixelOffset) {
    if (h.bitCount > 8)
        return {};
    const std::size_t start = kFileHeaderSize + h.size;
    const std::size_t full = std::size_t{1} << h.bitCount;
    const bool os2 = h.size == kOs2HeaderSize;
    const std::size_t entrySize = os2 ? 3 : 4;
    std::size_t count = full;
    if (os2) {
        if (pixelOffset > start)
            count = std::min(full, (pixelOffset - start) / entrySize);
    } else if (h.colorsUsed != 0) {
        count = std::min<std::size_t>(full, h.colorsUsed);
    }
    if (bytes.size() < start + count * entrySize)
        cutShort();
    std::vector<Color> palette(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = &bytes[start + i * entrySize];
        palette[i] = rgb(e[2], e[1], e[0]);
    }
    return palette;
}

// Calls f(x, index) for the palette index of each pixel of a row, high bits first.
template <class F> void forEachIndex(const std::uint8_t* src, std::int32_t width, int bits, F&& f) {
    if (bits == 8) {
        for (std::int32_t x = 0; x < width; ++x)
            f(x, src[x]);
        return;
    }
    const unsigned mask = (1u << bits) - 1;
    std::int32_t x = 0;
    for (std::size_t i = 0; x < width; ++i) {
        const unsigned byte = src[i];
        for (int shift = 8 - bits; shift >= 0 && x < width; shift -= bits, ++x)
            f(x, static_cast<std::uint8_t>((byte >> shift) & mask));
    }
}

// Indices past the end of a short table show black. The table grows by black
// entries to the highest index the pixels use, so that saving the picture
// keeps those pixels black instead of moving them to the nearest table colour.
std::array<Color, 256> fullTable(std::vector<Color>& palette, unsigned highestIndex) {
    if (highestIndex >= palette.size())
        palette.resize(highestIndex + 1, kBlack);
    std::array<Color, 256> table{};
    std::copy(palette.begin(), palette.end(), table.begin());
    return table;
}

void readMaskedRow(const std::uint8_t* src, Color* dst, std::int32_t width, int bits,
                   const std::uint32_t (&masks)[3]) {
    if (bits == 32 && masks[0] == kDefault32[0] && masks[1] == kDefault32[1] &&
        masks[2] == kDefault32[2]) {
        for (std::int32_t x = 0; x < width; ++x, src += 4)
            dst[x] = rgb(src[2], src[1], src[0]);
        return;
    }
    const Channel r(masks[0]), g(masks[1]), b(masks[2]);
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t v = bits == 16 ? le16(src + 2 * x) : le32(src + 4 * x);
        dst[x] = rgb(r.read(v), g.read(v), b.read(v));
    }
}

Image readRows(std::span<const std::uint8_t> bytes, const Header& h, std::uint32_t pixelOffset,
               std::vector<Color>& palette) {
    const std::int32_t width = static_cast<std::int32_t>(h.width);
    const std::int32_t height = static_cast<std::int32_t>(h.height < 0 ? -h.height : h.height);
    const std::uint64_t stride = rowStride(width, h.bitCount);
    // The last row's padding may be missing; its pixels may not.
    const std::uint64_t needed =
        stride * static_cast<std::uint64_t>(height - 1) +
        (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(h.bitCount) + 7) / 8;
    if (pixelOffset > bytes.size() || bytes.size() - pixelOffset < needed)
        cutShort();

    const auto rowAt = [&](std::int32_t r) {
        return bytes.data() + pixelOffset + stride * static_cast<std::uint64_t>(r);
    };
    unsigned highest = 0;
    if (h.bitCount <= 8 && palette.size() < (std::size_t{1} << h.bitCount))
        for (std::int32_t r = 0; r < height; ++r)
            forEachIndex(rowAt(r), width, h.bitCount, [&](std::int32_t, std::uint8_t i) {
                highest = std::max<unsigned>(highest, i);
            });
    const auto table = h.bitCount <= 8 ? fullTable(palette, highest) : std::array<Color, 256>{};

    Image image(width, height, Image::Unset{});
    std::uint32_t masks[3];
    for (int i = 0; i < 3; ++i)
        masks[i] = h.compression == kBitFields ? h.masks[i]
                   : h.bitCount == 16          ? kDefault16[i]
                                               : kDefault32[i];
    for (std::int32_t r = 0; r < height; ++r) {
        const std::uint8_t* src = rowAt(r);
        Color* dst = image.row(h.height < 0 ? r : height - 1 - r);
        switch (h.bitCount) {
        case 24:
            for (std::int32_t x = 0; x < width; ++x, src += 3)
                dst[x] = rgb(src[2], src[1], src[0]);
            break;
        case 16:
        case 32:
            readMaskedRow(src, dst, width, h.bitCount, masks);
            break;
        default:
            forEachIndex(src, width, h.bitCount,
                         [&](std::int32_t x, std::uint8_t i) { dst[x] = table[i]; });
        }
    }
    return image;
}

Image readRunLength(std::span<const std::uint8_t> bytes, const Header& h, std::uint32_t pixelOffset,
                    std::vector<Color>& palette) {
    if (pixelOffset > bytes.size())
        cutShort();
    const std::int32_t width = static_cast<std::int32_t>(h.width);
    const std::int32_t height = static_cast<std::int32_t>(h.height);
    const std::vector<std::uint8_t> indices =
        expandRle(bytes.subspan(pixelOffset), h.bitCount, width, height);
    const auto table = fullTable(palette, *std::max_element(indices.begin(), indices.end()));
    Image image(width, height, Image::Unset{});
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* src = indices.data() + static_cast<std::size_t>(y) * width;
        Color* dst = image.row(height - 1 - y);
        for (std::int32_t x = 0; x < width; ++x)
            dst[x] = table[src[x]];
    }
    return image;
}

} // namespace

Image readBmp(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && (bytes[0] != 'B' || bytes[1] != 'M'))
        notValid();
    const Header h = readHeader(bytes);
    checkPictureSize(h.width, h.height < 0 ? -h.height : h.height);

    const std::uint32_t offsetField = le32(&bytes[10]);
    std::vector<Color> palette = readPalette(bytes, h, offsetField);
    const std::uint32_t pixelOffset =
        offsetField != 0
            ? offsetField
            : static_cast<std::uint32_t>(kFileHeaderSize + h.size +
                                         (h.compression == kBitFields && h.size == 40 ? 12 : 0) +
                                         palette.size() * (h.size == kOs2HeaderSize ? 3 : 4));

    const bool runLength = h.compression == kRle8 || h.compression == kRle4;
    Image image = runLength ? readRunLength(bytes, h, pixelOffset, palette)
                            : readRows(bytes, h, pixelOffset, palette);

    PictureForm form;
    form.header = headerKind(h.size);
    form.bitCount = h.bitCount;
    form.compression = h.compression == kRle8        ? PictureForm::Compression::Rle8
                       : h.compression == kRle4      ? PictureForm::Compression::Rle4
                       : h.compression == kBitFields ? PictureForm::Compression::BitFields
                                                     : PictureForm::Compression::None;
    form.palette = std::move(palette);
    if (h.compression == kBitFields) {
        form.redMask = h.masks[0];
        form.greenMask = h.masks[1];
        form.blueMask = h.masks[2];
    }
    form.topDown = h.height < 0;
    image.setForm(std::move(form));
    return image;
}

} // namespace dm
