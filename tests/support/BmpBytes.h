/*
 * A BmpLayout describes one file and bmpBytes() lays it out in order: 14-byte file header, info
 * header, leftover masks, palette, pixels. put16() and put32() append little-endian whatever the
 * host's byte order, while set32() overwrites fields known only once later parts are in place.
 * Values are neither checked nor padded, so a layout can also describe a malformed file.
 */
#pragma once

// Builds small BMP files byte by byte, independently of the writer under test.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace dm::test {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// The four bytes must already exist, as the vector is not grown.
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xFF;
}

struct BmpLayout {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks = {};   // written inside or after the header
    std::vector<std::uint32_t> palette = {}; // 0x00RRGGBB as stored (blue first in the file)
    Bytes pixels = {};                       // exactly as stored
};

inline Bytes bmpBytes(const BmpLayout& s) {
    Bytes b{'B', 'M'};
    put32(b, 0); // file size, patched below
    put32(b, 0);
    put32(b, 0); // pixel offset, patched below
    put32(b, s.headerSize);
    // The 12-byte header holds 16-bit sizes; masks, compression and colorsUsed are ignored.
    if (s.headerSize == 12) {
        put16(b, s.width);
        put16(b, s.height);
        put16(b, s.planes);
        put16(b, s.bitCount);
    } else {
        put32(b, s.width);
        put32(b, s.height);
        put16(b, s.planes);
        put16(b, s.bitCount);
        put32(b, s.compression);
        put32(b, static_cast<std::uint32_t>(s.pixels.size()));
        put32(b, 2835);
        put32(b, 2835);
        put32(b, s.colorsUsed);
        put32(b, 0);
        std::size_t inHeader = 0;
        // Size 40 leaves every mask for after the header; size 52 takes three inside.
        for (; inHeader < s.masks.size() && 40 + 4 * inHeader < s.headerSize; ++inHeader)
            put32(b, s.masks[inHeader]);
        // Zero-fills a longer header; a size below 40 cuts off fields already written.
        b.resize(14 + s.headerSize, 0);
        for (std::size_t i = inHeader; i < s.masks.size(); ++i)
            put32(b, s.masks[i]);
    }
    for (std::uint32_t c : s.palette) {
        b.push_back(c & 0xFF);
        b.push_back((c >> 8) & 0xFF);
        b.push_back((c >> 16) & 0xFF);
        if (s.headerSize != 12)
            b.push_back(0);
    }
    // Taken before the pixels go in, so the size is their offset: 54 for a 40-byte header without
    // masks or palette.
    set32(b, 10, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    set32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

} // namespace dm::test
