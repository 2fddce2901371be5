// dotmason-convert: converts pictures the way the window's conversion
// buttons do, for build scripts and batch work.

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/Text.h"
#include "picture/PictureDecoder.h"
#include "tools/convert/ConvertBatch.h"
#include "tools/convert/ConvertBundle.h"
#include "tools/convert/ConvertHelp.h"
#include "tools/convert/ConvertOptions.h"
#include "tools/convert/ConvertPicture.h"
#include "tools/convert/LazyDecoder.h"
#include "tools/convert/SourceOutputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// The tool reports every failure in its own words; Qt's log and the decoding
// libraries' own complaints ("libpng error: ...") would only repeat them
// between the result lines. They go nowhere; the tool's errors go to the
// standard error it was given.
// Returns where the tool's own errors go.
FILE* silenceLibraries() {
    const int report = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    FILE* errors = report < 0 ? nullptr : ::fdopen(report, "w");
    if (errors == nullptr || nowhere < 0 || ::dup2(nowhere, STDERR_FILENO) < 0)
        errors = stderr;
    if (nowhere >= 0)
        ::close(nowhere);
    return errors;
}

// Whether the picture is named as one the Qt decoders read (the program
// reads BMP and PNG itself). Only the name is looked at, so that the workers
// start at once; a picture whose content is of another format than its name
// says is left to the main thread (see LazyDecoder).
bool namedForDecoders(const dm::tool::BatchItem& item) {
    const std::optional<dm::PictureFormat> named = dm::pictureFormatOfName(item.path);
    return item.problem.empty() && named != dm::PictureFormat::Bmp &&
           named != dm::PictureFormat::Png;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<dm::tool::ConvertOptions> options;
    std::vector<dm::tool::BatchItem> items;
    try {
        options = dm::tool::parseConvertOptions(argc, argv);
        if (options) {
            items = dm::tool::listPictures(options->pictures);
            dm::tool::checkSourceOptions(*options, items.size());
            dm::tool::checkSetOptions(*options);
            if (!options->source.decode) {
                if (!options->sets.bundle)
                    dm::tool::refuseSharedOutputs(items, *options);
                dm::tool::makeOutputFolder(options->source);
            }
        }
    } catch (const dm::tool::UsageError& e) {
        std::fputs(dm::tool::usageErrorText(e.problem).c_str(), stderr);
        return 2;
    }
    if (!options) {
        std::fputs(dm::tool::convertHelp().c_str(), stdout);
        return 0;
    }
    FILE* const errors = silenceLibraries();
    if (options->source.decode)
        return dm::tool::decodeBytes(*options, errors);
    std::error_code error;
    const bool onePicture = options->pictures.size() == 1 &&
                            !std::filesystem::is_directory(options->pictures[0], error);
    dm::tool::LazyDecoder decoder(
        !onePicture && std::any_of(items.begin(), items.end(), namedForDecoders),
        std::any_of(items.begin(), items.end(), [](const dm::tool::BatchItem& item) {
            return dm::pictureFormatOfName(item.path) == dm::PictureFormat::Svg;
        }));
    if (options->sets.bundle)
        return dm::tool::runBundle(items, *options, decoder, errors);
    try {
        dm::tool::writeRleDecoders(items, *options);
    } catch (const dm::Error& e) {
        std::fprintf(errors, "%s\n", dm::latin1ToUtf8(dm::errorBoxText(e.what())).c_str());
        return 1;
    }
    if (onePicture) {
        const dm::tool::PictureOutcome outcome =
            dm::tool::convertOnePicture(options->pictures.front(), *options, decoder);
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), errors);
        return outcome.converted ? 0 : 1;
    }
    return dm::tool::runBatch(items, *options, decoder, errors);
}
