#pragma once

#include "convert/ByteText.h"
#include "picture/Image.h"
#include "tools/convert/ConvertOptions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dm::tool {

// The C header, X bitmap, MicroPython module and raw bytes the options ask
// for, of a width x height picture converted from `path`, open for its rows
// (see RowsToOutputs); each is put in place once finished. Throws dm::Error
// for a name or format the outputs refuse, before any file is made.
std::vector<std::unique_ptr<StreamedText>> openStreamedOutputs(const std::string& path,
                                                               std::int32_t width,
                                                               std::int32_t height,
                                                               const ConvertOptions& options);

// Writes the outputs above and the preview the options ask for, of a
// picture converted from `path`; each file whole or not at all. Returns the
// lines to print about them (what RLE saved), each ending in a line feed.
std::string writeSourceOutputs(const std::string& path, const Image& picture,
                               const ConvertOptions& options);

// --decode: makes the picture the bytes of the one INPUT give and writes it
// to --out. Prints a warning when the file holds more bytes than the picture
// takes, errors with the file's name in front; returns the exit status.
int decodeBytes(const ConvertOptions& options, std::FILE* errors);

} // namespace dm::tool
