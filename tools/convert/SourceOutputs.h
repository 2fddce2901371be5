#pragma once

#include "picture/Image.h"
#include "tools/convert/ConvertOptions.h"

#include <cstdio>
#include <string>

namespace dm::tool {

// Writes the C header, the X bitmap and the preview the options ask for, of a
// picture converted from `path`; each file whole or not at all.
void writeSourceOutputs(const std::string& path, const Image& picture,
                        const ConvertOptions& options);

// --decode: makes the picture the bytes of the one INPUT give and writes it
// to --out. Prints a warning when the file holds more bytes than the picture
// takes, errors with the file's name in front; returns the exit status.
int decodeBytes(const ConvertOptions& options, std::FILE* errors);

} // namespace dm::tool
