#pragma once

#include "convert/ByteFormat.h"
#include "convert/Target.h"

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
    std::optional<std::string> out;    // --out PICTURE.png|.bmp
    std::optional<Target> target;      // --target NAME
    std::optional<OnesRule> ones;      // --ones dark|light
    bool bin = false;                  // --bin
    bool noListing = false;            // --no-listing
    std::optional<std::string> outDir; // --out-dir DIR

    // Whether a conversion needs the whole picture in memory for these.
    bool needPicture() const { return cArray || xbm || preview || target || bin; }
};

bool sourceOptionIsFlag(std::string_view name);
bool sourceOptionTakesValue(std::string_view name);
// Sets what the option says; throws UsageError for a value it does not take.
void setSourceOption(SourceOptions& options, std::string_view name, std::string_view value);
// Throws UsageError for options that do not go together, given how many
// pictures (or byte files) the command line names in all.
void checkSourceOptions(const ConvertOptions& options, std::size_t pictureCount);

// Makes the folder of --out-dir when it is missing; throws UsageError when
// it is a file or cannot be made.
void makeOutputFolder(const SourceOptions& options);

// The format of the C array, the MicroPython module and the raw bytes:
// --c-format, else that of the target, else that of the layout.
ByteFormat arrayFormat(const ConvertOptions& options);
// Which pixels are 1 bits in those outputs: --ones, else dark.
OnesRule onesRule(const ConvertOptions& options);

// One file these options add for a picture, beside the listing and the hex stream.
struct SourceOutput {
    enum class Kind { CHeader, Xbm, PythonModule, RawBytes, Preview };
    Kind kind;
    std::string path;
};
// BASE.h, BASE.xbm, NAME.py (BASE as a Python name), BASE.bin and the preview, as
// asked, in --out-dir when given.
std::vector<SourceOutput> sourceOutputs(const std::string& picture, const ConvertOptions& options);
std::vector<std::string> sourceOutputNames(const std::string& picture,
                                           const ConvertOptions& options);

} // namespace dm::tool
