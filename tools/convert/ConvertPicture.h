#pragma once

#include "tools/convert/ConvertOptions.h"

#include <string>

namespace dm {
class MemoryBudget;
class PictureDecoder;
} // namespace dm

namespace dm::tool {

// What converting one picture printed: the result lines for standard output
// on success, the error text for standard error on failure (each line ends
// with a line feed; UTF-8).
struct PictureOutcome {
    bool converted = false;
    std::string out;
    std::string err;
};

// Reads one picture and writes its listing and hex stream beside it. With a
// budget, the picture's memory is taken from it first, for as long as the
// picture is held.
PictureOutcome convertOnePicture(const std::string& path, const ConvertOptions& options,
                                 PictureDecoder& decoder, MemoryBudget* budget = nullptr);

} // namespace dm::tool
