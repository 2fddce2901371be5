#pragma once

#include "convert/ByteFormat.h"
#include "picture/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// The bytes of a hex stream file: pairs of hex digits on its first line; any
// other character between two pairs (the chunk delimiter of the horizontal
// layout) is passed over. Throws dm::Error saying what is wrong.
std::vector<std::uint8_t> bytesFromHexStream(std::string_view text);

// The numbers of the first brace-enclosed list in C or C++ source: hex
// (0x..), binary (0b..), octal (0..) and decimal, with integer suffixes and
// digit separators; inner braces are flattened and comments, strings and
// character literals before the list are passed over. Numbers above 255, an
// empty list and anything that is not a number throw dm::Error naming the line.
std::vector<std::uint8_t> bytesFromCSource(std::string_view text);

// What C source tells of its picture besides the numbers, to offer when
// asking for the size: NAME_WIDTH and NAME_HEIGHT defines (an X bitmap's
// NAME_width and NAME_height), and the format and 1-bit rule a header of this
// program names in its first line, or the format an X bitmap's NAME_bits
// array implies.
struct ArrayHints {
    std::int32_t width = 0; // 0: not told
    std::int32_t height = 0;
    std::optional<ByteFormat> format;
    std::optional<OnesRule> ones; // the 1-bit rule a header of this program names
};
ArrayHints arrayHints(std::string_view source);

struct ByteFile {
    std::vector<std::uint8_t> bytes;
    ArrayHints hints;
};

// Whether readByteFile() reads the file as C or C++ source, which may tell
// the picture's size, format and 1-bit rule (ArrayHints); a hex stream or raw
// bytes never do.
bool isSourceByteFile(const std::string& path);

// The bytes a file holds: a ".eep" file is a hex stream, a ".bin" file raw
// bytes, any other file C or C++ source. Errors name the file.
ByteFile readByteFile(const std::string& path);

struct ImportedPicture {
    Image picture;
    std::size_t extraBytes = 0; // bytes of the file beyond those the picture takes
    // With extra bytes, the warning for them: "File has N bytes, a W x H
    // picture needs M: the last K are left out"; else empty.
    std::string warning;
};

// "22 bytes fit 13 x 11 in hmsb or hlsb, not vpages": the formats in which
// `count` bytes are exactly a width x height picture, when `format` is not one
// of them; else empty.
std::string formatsThatFit(std::size_t count, std::int32_t width, std::int32_t height,
                           ByteFormat format);

// The picture that the bytes make in the format, set bits dark (light with
// OnesRule::Light). Too few bytes throw dm::Error, with formatsThatFit() as
// the message when some format fits them.
ImportedPicture pictureFromByteFile(const ByteFile& file, std::int32_t width, std::int32_t height,
                                    ByteFormat format, OnesRule ones = OnesRule::Dark);
ImportedPicture importBytes(const std::string& path, std::int32_t width, std::int32_t height,
                            ByteFormat format);

} // namespace dm
