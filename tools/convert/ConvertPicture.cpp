#include "tools/convert/ConvertPicture.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/ConversionState.h"
#include "convert/StreamConvert.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureRows.h"
#include "tools/convert/SourceOutputs.h"

#include <exception>
#include <new>
#include <optional>

namespace dm::tool {
namespace {

// The picture prepared a row at a time from the file's rows; nothing when its
// rows cannot be read that way.
std::optional<ConversionOutcome> convertPreparedFile(const std::string& path,
                                                     const ConvertOptions& options,
                                                     ConversionInput& input,
                                                     ConversionState& state) {
    std::unique_ptr<ColorRows> first = openPictureRows(path);
    if (!first)
        return std::nullopt;
    prepare::PreparedRows prepared(
        [&path, &first] { return first ? std::move(first) : openPictureRows(path); },
        *options.prepare);
    return convertPictureRows(options.layout, prepared, path, input, state);
}

} // namespace

PictureOutcome convertOnePicture(const std::string& path, const ConvertOptions& options,
                                 PictureDecoder& decoder) {
    PictureOutcome outcome;
    try {
        FixedConversionInput input = options.input;
        input.folder = options.source.outDir.value_or("");
        ConversionState state;
        // BMP and PNG convert straight from their rows, prepared on the way
        // when that needs no whole picture.
        std::optional<ConversionOutcome> converted;
        if (!options.source.needPicture()) {
            if (!options.prepare)
                converted = convertFileRows(options.layout, path, input, state);
            else if (prepare::preparesInRows(*options.prepare))
                converted = convertPreparedFile(path, options, input, state);
        }
        if (!converted) {
            std::vector<std::string> warnings;
            Image picture = readPictureFile(path, decoder, &warnings);
            for (const std::string& warning : warnings)
                outcome.err += "warning: " + warning + "\n";
            if (options.prepare)
                picture = prepare::prepare(picture, *options.prepare);
            if (options.source.noListing)
                converted = ConversionOutcome{
                    conversionSizeText(picture.width(), picture.height()), {}, {}};
            else
                converted = convertPicture(options.layout, picture, path, input, state);
            writeSourceOutputs(path, picture, options);
        }
        outcome.out = converted->sizeText + "\n";
        outcome.converted = true;
    } catch (const Error& e) {
        outcome.err = latin1ToUtf8(errorBoxText(e.what())) + "\n";
    } catch (const std::bad_alloc&) {
        outcome.err = errorBoxText("Out of memory") + "\n";
    } catch (const std::exception& e) {
        outcome.err = errorBoxText(e.what()) + "\n";
    }
    return outcome;
}

} // namespace dm::tool
