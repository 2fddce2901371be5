/*
 * Turns the first bytes of a BMP into a checked Info, a colour table and a pixel offset, and holds
 * arithmetic the row readers share. The header check comes first: the other functions take bit
 * count, header size and compression from Info without testing them again. The pixel offset
 * depends on the palette's length as stored, so it has to be worked out before growPalette()
 * lengthens the table. Refusals leave as exceptions, which readHead() turns into an empty result.
 */
#include "picture/BmpFormat.h"

#include "base/Error.h"
#include "picture/Bmp.h"

#include <algorithm>
#include <array>
#include <limits>

namespace dm::bmp {

void throwNotValid() {
    throw Error(kBmpNotValid);
}
void throwCutShort() {
    throw Error(kStreamReadError);
}

namespace {

struct HeaderKind {
    std::uint32_t size;
    PictureForm::Header kind;
};
constexpr std::array<HeaderKind, 6> kHeaderKinds{{
    {12, PictureForm::Header::Os2},
    {40, PictureForm::Header::Info40},
    {52, PictureForm::Header::Info52},
    {56, PictureForm::Header::Info56},
    {108, PictureForm::Header::Info108},
    {124, PictureForm::Header::Info124},
}};

} // namespace

PictureForm::Header headerKind(std::uint32_t size) {
    for (const auto& header : kHeaderKinds)
        if (header.size == size)
            return header.kind;
    throwNotValid();
}

std::uint32_t headerSize(PictureForm::Header kind) {
    for (const auto& header : kHeaderKinds)
        if (header.kind == kind)
            return header.size;
    return 40;
}

Info readHeaderOfAnySize(std::span<const std::uint8_t> bytes) {
    // The signature is judged before the length: two wrong bytes are not valid, while an empty
    // span or a lone "BM" is cut short.
    if (bytes.size() >= 2 && (bytes[0] != 'B' || bytes[1] != 'M'))
        throwNotValid();
    if (bytes.size() < kFileHeaderSize + 4)
        throwCutShort();
    Info h;
    h.offsetField = le32(&bytes[10]);
    h.size = le32(&bytes[kFileHeaderSize]);
    // Called only for its throw. Past it the size is one of six small values, so the sum below
    // stays small and the fields read further down lie inside the header.
    headerKind(h.size);
    if (bytes.size() < kFileHeaderSize + h.size)
        throwCutShort();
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
    // The lowest 32-bit height has no positive counterpart, so rows() could not return it.
    if (planes != 1 || h.width <= 0 || h.height == 0 ||
        h.height == std::numeric_limits<std::int32_t>::min())
        throwNotValid();
    const int bits = h.bitCount;
    switch (h.compression) {
    case kRgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            throwNotValid();
        // The OS/2 header knows only table pictures and 24 bits.
        if (h.size == kOs2HeaderSize && (bits == 16 || bits == 32))
            throwNotValid();
        break;
    case kRle8:
    case kRle4:
        // Run-length data is always stored bottom row first.
        if (bits != (h.compression == kRle8 ? 8 : 4) || h.topDown())
            throwNotValid();
        break;
    case kBitFields:
        if (bits != 16 && bits != 32)
            throwNotValid();
        break;
    default:
        throwNotValid();
    }
    if (h.compression == kBitFields) {
        // A 40-byte header is followed by the three masks; longer ones hold them.
        const std::size_t at = kFileHeaderSize + 40;
        // Only the 40-byte header can fail here, as it needs 14 + 40 + 12 = 66 bytes; longer
        // headers were already checked to their end.
        if (bytes.size() < at + 12)
            throwCutShort();
        for (int i = 0; i < 3; ++i)
            h.masks[i] = le32(&bytes[at + 4 * i]);
        if (!areUsableMasks(h.masks[0], h.masks[1], h.masks[2], bits))
            throwNotValid();
    }
    return h;
}

Info readHeader(std::span<const std::uint8_t> bytes) {
    const Info h = readHeaderOfAnySize(bytes);
    checkPictureSize(h.width, h.rows());
    return h;
}

std::vector<Color> readPalette(std::span<const std::uint8_t> bytes, const Info& h) {
    if (h.bitCount > 8)
        return {};
    // No masks need skipping after a 40-byte header, because bit fields are accepted only at 16
    // and 32 bits, which returned above.
    const std::size_t start = kFileHeaderSize + h.size;
    const std::size_t full = std::size_t{1} << h.bitCount;
    const bool os2 = h.size == kOs2HeaderSize;
    const std::size_t entrySize = os2 ? 3 : 4;
    std::size_t count = full;
    if (os2) {
        // With pixels at 74 and the table at 26, 48 bytes hold 16 entries. An offset of zero, or
        // one not past the table's start, leaves the full count.
        if (h.offsetField > start)
            count = std::min(full, (h.offsetField - start) / entrySize);
    } else if (h.colorsUsed != 0) {
        count = std::min<std::size_t>(full, h.colorsUsed);
    }
    if (bytes.size() < start + count * entrySize)
        throwCutShort();
    std::vector<Color> palette(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = &bytes[start + i * entrySize];
        // Entries are stored blue, green, red; the fourth byte of a Windows entry is ignored.
        palette[i] = rgb(e[2], e[1], e[0]);
    }
    return palette;
}

std::optional<Head> readHead(std::span<const std::uint8_t> bytes) {
    Head head;
    try {
        head.info = readHeaderOfAnySize(bytes);
        head.palette = readPalette(bytes, head.info);
    } catch (const Error&) {
        // Only dm::Error means unreadable headers; other exceptions, such as running out of
        // memory, pass through.
        return std::nullopt;
    }
    head.offset = pixelOffset(head.info, head.palette.size());
    return head;
}

std::uint32_t pixelOffset(const Info& h, std::size_t paletteSize) {
    if (h.offsetField != 0)
        return h.offsetField;
    // A 40-byte header with 256 colours gives 14 + 40 + 1024 = 1078; with bit fields and no table,
    // 14 + 40 + 12 = 66.
    return static_cast<std::uint32_t>(kFileHeaderSize + h.size +
                                      (h.compression == kBitFields && h.size == 40 ? 12 : 0) +
                                      paletteSize * (h.size == kOs2HeaderSize ? 3 : 4));
}

std::uint64_t pixelBytesNeeded(const Info& h) {
    const auto width = static_cast<std::uint64_t>(h.width);
    // Two rows of three 24-bit pixels need 12 + 9 = 21 bytes, the last row counting without
    // padding. Even the largest sides a header can give stay within 64 bits.
    return rowStride(h.width, h.bitCount) * static_cast<std::uint64_t>(h.rows() - 1) +
           (width * static_cast<std::uint64_t>(h.bitCount) + 7) / 8;
}

std::array<std::uint32_t, 3> pixelMasks(const Info& h) {
    if (h.compression == kBitFields)
        return {h.masks[0], h.masks[1], h.masks[2]};
    const std::uint32_t* def = h.bitCount == 16 ? kDefault16 : kDefault32;
    return {def[0], def[1], def[2]};
}

std::array<Color, 256> colorTable(const std::vector<Color>& palette) {
    std::array<Color, 256> table{};
    std::copy_n(palette.begin(), std::min<std::size_t>(palette.size(), 256), table.begin());
    return table;
}

void growPalette(std::vector<Color>& palette, unsigned highestIndex) {
    // Only ever lengthens: 16 entries and a highest index of 20 give 21 entries. The test also
    // keeps a longer table from being cut.
    if (highestIndex >= palette.size())
        palette.resize(highestIndex + 1, kBlack);
}

unsigned highestIndex(const std::uint8_t* row, std::int32_t width, int bitCount) {
    unsigned highest = 0;
    const auto n = static_cast<std::size_t>(width);
    if (bitCount == 8) {
        std::uint8_t most = 0;
        for (std::size_t x = 0; x < n; ++x)
            most = std::max(most, row[x]);
        highest = most;
    } else if (bitCount == 4) {
        for (std::size_t i = 0; i < n / 2; ++i)
            highest = std::max({highest, unsigned{row[i]} >> 4, unsigned{row[i]} & 15u});
        // With an odd width the low half of the last byte is padding; counting it could grow the
        // palette for a pixel that does not exist.
        if (n % 2 != 0)
            highest = std::max(highest, unsigned{row[n / 2]} >> 4);
    } else {
        unsigned any = 0;
        for (std::size_t i = 0; i < n / 8; ++i)
            any |= row[i];
        // Keeps just the picture's bits of the last byte: for a width of 10 two are left over, and
        // 0xFF00 >> 2 has the low byte 0xC0.
        if (n % 8 != 0)
            any |= row[n / 8] & (0xFF00u >> (n % 8));
        // With one bit per pixel, a single set bit anywhere means that index 1 is used.
        highest = any != 0;
    }
    return highest;
}

} // namespace dm::bmp
