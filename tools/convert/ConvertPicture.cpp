#include "tools/convert/ConvertPicture.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/MemoryBudget.h"
#include "base/Text.h"
#include "convert/ConversionState.h"
#include "convert/RowsToOutputs.h"
#include "convert/StreamConvert.h"
#include "picture/DeclaredSize.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureRows.h"
#include "tools/convert/SourceOutputs.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>

namespace dm::tool {
namespace {

// The picture converted, and prepared and written to the other outputs, from
// the file's rows as they are read; nothing when its rows cannot be read that
// way.
std::optional<ConversionOutcome> convertFromRows(const std::string& path,
                                                 const ConvertOptions& options,
                                                 ConversionInput& input, ConversionState& state) {
    std::unique_ptr<ColorRows> first = openPictureRows(path);
    if (!first || (options.prepare && !prepare::preparesInRows(*options.prepare, *first)))
        return std::nullopt;
    ColorRows* rows = first.get();
    std::optional<prepare::PreparedRows> prepared;
    if (options.prepare) {
        prepared.emplace(
            [&path, &first] { return first ? std::move(first) : openPictureRows(path); },
            *options.prepare);
        rows = &*prepared;
    }
    std::vector<std::unique_ptr<StreamedText>> outputs =
        openStreamedOutputs(path, rows->width(), rows->height(), options);
    ConversionOutcome outcome;
    writeOutputsBeside(*rows, outputs, [&](RowsToOutputs& written) {
        if (options.source.noListing) {
            for (std::int32_t y = 0; y < written.height(); ++y)
                written.next();
            outcome.sizeText = conversionSizeText(written.width(), written.height());
        } else {
            OutputLines lines(written, options.layout);
            outcome = convertLines(options.layout, written.width(), written.height(), lines, path,
                                   input, state);
        }
    });
    return outcome;
}

// The option that has a picture read whole, for the refusal of one too
// large to be; empty when no option does (the file's own kind does).
std::string optionReadingWhole(const ConvertOptions& options) {
    if (options.source.preview)
        return "--preview";
    if (options.prepare && options.prepare->rotate != 0)
        return "--rotate";
    if (options.prepare && options.prepare->flipVertical)
        return "--flip";
    return {};
}

// The size the picture file declares when it is past the limits of a whole picture.
std::optional<PictureSize> sizeTooLarge(const std::string& path) {
    InputFile file(path);
    std::vector<std::uint8_t> head(static_cast<std::size_t>(pictureHeadSize(file)));
    head.resize(file.readAt(0, head.data(), head.size()));
    const std::optional<PictureFormat> format = pictureFormat(head, path);
    const std::optional<PictureSize> size = format ? declaredSize(head, *format) : std::nullopt;
    if (!size || fitsLimits(size->width, size->height))
        return std::nullopt;
    return size;
}

// The picture read whole. One too large for that is refused by its size,
// followed by the option that has it read whole when one does.
Image readWhole(const std::string& path, const ConvertOptions& options, PictureDecoder& decoder,
                std::vector<std::string>& warnings) {
    try {
        return readPictureFile(path, decoder, &warnings);
    } catch (const Error&) {
        const std::optional<PictureSize> size = sizeTooLarge(path);
        if (!size)
            throw;
        const std::string option = optionReadingWhole(options);
        const Error refusal =
            pictureReadError(path, PictureTooLarge(size->width, size->height).what());
        throw Error(refusal.what() +
                    (option.empty() ? "" : "; " + option + " needs the whole picture"));
    }
}

} // namespace

namespace {

// Enough of a file to tell its picture's size for every format that has one
// near its start, whatever comes before it (a JPEG's thumbnail, say).
constexpr std::uint64_t kMemoryHeadBytes = std::uint64_t{1} << 20;

// What reading the file whole and working on its picture takes: the reader's
// need, and about a byte a pixel more for preparing and the outputs.
std::uint64_t wholePictureMemory(const std::string& path, PictureDecoder& decoder) {
    InputFile file(path);
    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kMemoryHeadBytes)));
    head.resize(file.readAt(0, head.data(), head.size()));
    const ReadingMemory reading = pictureReadingMemory(head, file.size(), path, decoder);
    return reading.bytes + reading.pixels;
}

std::optional<MemoryBudget::Share> take(MemoryBudget* budget, std::uint64_t bytes) {
    if (budget == nullptr)
        return std::nullopt;
    return budget->take(bytes);
}

} // namespace

PictureOutcome convertOnePicture(const std::string& path, const ConvertOptions& options,
                                 PictureDecoder& decoder, MemoryBudget* budget) {
    PictureOutcome outcome;
    try {
        FixedConversionInput input = options.input;
        input.folder = options.source.outDir.value_or("");
        ConversionState state;
        // BMP and PNG convert straight from their rows, prepared and written
        // to the other outputs on the way when that needs no whole picture.
        // What RLE saves is told from the whole picture.
        std::optional<ConversionOutcome> converted;
        std::string saved;
        const bool whole = options.source.preview || options.sets.compress;
        {
            // Rows of the widest picture, and what preparing them keeps.
            const auto share =
                take(budget, pictureRowsMemory(kMaxSide) +
                                 (options.prepare ? prepare::PreparedRows::memory(
                                                        kMaxSide, kMaxSide, *options.prepare)
                                                  : 0));
            if (!options.prepare && !options.source.needPicture())
                converted = convertFileRows(options.layout, path, input, state);
            else if (!whole)
                converted = convertFromRows(path, options, input, state);
        }
        if (!converted) {
            const auto share =
                budget ? take(budget, wholePictureMemory(path, decoder)) : std::nullopt;
            std::vector<std::string> warnings;
            Image picture = readWhole(path, options, decoder, warnings);
            for (const std::string& warning : warnings)
                outcome.err += "warning: " + warning + "\n";
            if (options.prepare)
                picture = prepare::prepare(picture, *options.prepare);
            if (options.source.noListing)
                converted = ConversionOutcome{
                    conversionSizeText(picture.width(), picture.height()), {}, {}};
            else
                converted = convertPicture(options.layout, picture, path, input, state);
            saved = writeSourceOutputs(path, picture, options);
        }
        outcome.out = converted->sizeText + "\n" + saved;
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
