#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// Run-length encoding of picture bytes in the scheme of dotmason_rle.h, the
// decoder exported beside the C headers: packets of a count byte C, then
// C + 1 literal bytes (C below 128) or one byte repeated C - 126 times.

// The encoding of the bytes: runs of three or more equal bytes (of two where
// no literal packet is open) become run packets, the rest literal packets.
// It is never longer than the bytes plus one count byte per 128 of them.
std::vector<std::uint8_t> rleEncode(std::span<const std::uint8_t> bytes);

// Decodes with the exported decoder itself: writes at most out.size() bytes
// and returns how many it wrote.
std::size_t rleDecode(std::span<const std::uint8_t> stored, std::span<std::uint8_t> out);

// The lines a header with encoded arrays has after its opening: a comment
// saying how the arrays are encoded, `which` starting it ("The arrays whose
// icons_compressed[] entry is 1 are"), and the decoder's #include.
std::string rleHeaderLines(std::string_view which);

// The decoder's header file, written once into the folder of the headers
// that need it.
inline constexpr std::string_view kRleDecoderFile = "dotmason_rle.h";
std::string_view rleDecoderText();
// Writes kRleDecoderFile into the folder (empty: the current one), atomically.
void writeRleDecoder(const std::string& folder);

} // namespace dm
