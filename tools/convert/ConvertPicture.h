#pragma once

#include "tools/convert/ConvertOptions.h"

#include <string>

namespace dm {
class PictureDecoder;
}

namespace dm::tool {

// What converting one picture printed: the result lines for standard output
// on success, the error text for standard error on failure (each line ends
// with a line feed; UTF-8).
struct PictureOutcome {
    bool converted = false;
    std::string out;
    std::string err;
};

// Reads one picture and writes its listing and hex stream beside it.
PictureOutcome convertOnePicture(const std::string& path, const ConvertOptions& options,
                                 PictureDecoder& decoder);

} // namespace dm::tool
