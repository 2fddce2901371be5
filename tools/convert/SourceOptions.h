#pragma once

#include "convert/ByteFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tool {

struct ConvertOptions;

// The outputs for source code and for the eye besides the listing, and the
// way back from bytes to a picture.
struct SourceOptions {
    std::optional<std::string> cArray;  // --c-array NAME, or "auto"
    std::optional<ByteFormat> cFormat;  // --c-format
    bool xbm = false;                   // --xbm
    std::optional<std::string> preview; // --preview FILE.png
    bool decode = false;                // --decode
    std::int32_t bytesWidth = 0;        // --bytes-size WxH
    std::int32_t bytesHeight = 0;
    std::optional<std::string> out; // --out PICTURE.png|.bmp

    // Whether a conversion needs the whole picture in memory for these.
    bool needPicture() const { return cArray || xbm || preview; }
};

bool isSourceOption(std::string_view name);
bool sourceOptionTakesValue(std::string_view name);
// Sets what the option says; throws UsageError for a value it does not take.
void setSourceOption(SourceOptions& options, std::string_view name, std::string_view value);
// Throws UsageError for options that do not go together, given how many
// pictures (or byte files) the command line names in all.
void checkSourceOptions(const ConvertOptions& options, std::size_t pictureCount);

// The format of the C array: --c-format, else that of the layout.
ByteFormat arrayFormat(const ConvertOptions& options);

// The files these options add for one picture, beside the listing and the
// hex stream: BASE.h, BASE.xbm, the preview.
std::vector<std::string> sourceOutputNames(const std::string& picture,
                                           const ConvertOptions& options);

} // namespace dm::tool
