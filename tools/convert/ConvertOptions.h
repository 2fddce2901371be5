#pragma once

#include "convert/Conversion.h"
#include "prepare/Prepare.h"
#include "tools/common/CommandLine.h"
#include "tools/convert/SetOptions.h"
#include "tools/convert/SourceOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace dm::tool {

// What the command line asks for.
struct ConvertOptions {
    Layout layout = Layout::Vertical;
    FixedConversionInput input;              // the output texts; its memo is not kept
    std::vector<std::string> pictures;       // files and folders as given
    std::optional<prepare::Options> prepare; // set by any of the preparing options
    SourceOptions source;                    // C header, X bitmap, preview, --decode
    unsigned jobs = 0;                       // pictures converted at once; 0: one a core
    SetOptions sets;                         // frames, tiles, bundles, compression
};

// Reads the arguments after the program name. Returns nothing when --help was
// asked for; throws UsageError.
std::optional<ConvertOptions> parseConvertOptions(int argc, const char* const* argv);

} // namespace dm::tool
