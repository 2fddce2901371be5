/*
 * Reads and checks the options for bundles, frames, tiles and RLE, and works out what they write.
 * setSetOption checks one value at a time; checkSetOptions judges the combinations once all
 * options are in, since the order on the command line is free. The later helpers count on those
 * checks having passed. writeRleDecoders takes its folders from sourceOutputs, so the decoder
 * header lands where the C headers go.
 */
#include "tools/convert/SetOptions.h"

#include "base/Error.h"
#include "base/SizeText.h"
#include "convert/CSource.h"
#include "convert/PythonModule.h"
#include "convert/RleBytes.h"
#include "picture/Image.h"
#include "tools/convert/ConvertBatch.h"
#include "tools/convert/ConvertOptions.h"

#include <charconv>
#include <filesystem>
#include <set>

namespace dm::tool {
namespace {

namespace fs = std::filesystem;

bool writesPython(const ConvertOptions& options) {
    return options.source.target == Target::MicroPython;
}

// A target outranks --c-array: "--target raw --c-array logo" writes no C header. sourceOutputs
// decides by the same rule, and the two must stay in step, or --compress would be accepted for a
// call with no header to compress.
bool writesCHeader(const ConvertOptions& options) {
    const SourceOptions& s = options.source;
    return s.target ? targetName(*s.target).file == FileKind::CHeader : s.cArray.has_value();
}

} // namespace

bool setOptionIsFlag(std::string_view name) {
    return name == "--frames";
}

bool setOptionTakesValue(std::string_view name) {
    return name == "--tiles" || name == "--tiles-count" || name == "--bundle" ||
           name == "--compress";
}

void setSetOption(SetOptions& options, std::string_view name, std::string_view value) {
    if (name == "--frames") {
        options.frames = true;
    } else if (name == "--tiles") {
        const std::optional<SizeWxH> size = sizeFromText(value, kMaxSide);
        if (!size)
            throw UsageError{"--tiles is WIDTHxHEIGHT with sides of 1 to " +
                             std::to_string(kMaxSide) + ", not '" + std::string(value) + "'"};
        options.tileWidth = size->width;
        options.tileHeight = size->height;
    } else if (name == "--tiles-count") {
        std::size_t count = 0;
        // The type is unsigned, so from_chars refuses "-3" by itself. 0 is refused because
        // tilesCount uses it to mean that no count was given.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
            count == 0)
            throw UsageError{"--tiles-count takes a number of tiles from 1, not '" +
                             std::string(value) + "'"};
        options.tilesCount = count;
    } else if (name == "--bundle") {
        options.bundle = std::string(value);
    } else if (name == "--compress") {
        if (value != "rle")
            throw UsageError{"--compress is rle, not '" + std::string(value) + "'"};
        options.compress = true;
    }
}

void checkSetOptions(const ConvertOptions& options) {
    const SetOptions& set = options.sets;
    const SourceOptions& s = options.source;
    // Repeats of an option cannot matter here: each field only shows whether its option was set. A
    // tile width of 0 can stand for no --tiles because sizes start at 1.
    const bool any = set.frames || set.tiles() || set.tilesCount != 0 || set.bundle || set.compress;
    if (any && s.decode)
        throw UsageError{"--frames, --tiles, --bundle and --compress do not go with --decode"};
    if (set.tilesCount != 0 && !set.tiles())
        throw UsageError{"--tiles-count goes with --tiles WIDTHxHEIGHT"};
    if ((set.frames || set.tiles()) && !set.bundle)
        throw UsageError{"--frames and --tiles put their pictures in one header: add --bundle "
                         "NAME"};
    if (set.bundle) {
        try {
            // The name is checked by the rules of the language written, which --target decides, so
            // this has to wait until all options are read.
            checkNameIn(*set.bundle, writesPython(options));
        } catch (const Error& e) {
            throw UsageError{std::string("--bundle: ") + e.what()};
        }
        if (s.cArray || s.xbm || s.bin || s.preview)
            throw UsageError{"--bundle writes one header of every picture: --c-array, --xbm, "
                             "--bin and --preview do not go with it"};
        if (s.target && targetName(*s.target).file == FileKind::RawBytes)
            throw UsageError{"--bundle writes a C header or a MicroPython module, not raw "
                             "bytes: --target raw does not go with it"};
    }
    if (set.compress && writesPython(options))
        throw UsageError{"--compress rle goes with C headers: MicroPython's framebuf takes the "
                         "bytes plain"};
    // A bundle needs no further test here: raw targets were refused above with --bundle, and
    // MicroPython with --compress, which leaves a C header.
    if (set.compress && !set.bundle && !writesCHeader(options))
        throw UsageError{"--compress rle compresses C headers: add --bundle NAME, --c-array or "
                         "a --target that writes one"};
}

// With compressed set, plain must not be 0, as it is the divisor, and kept must not exceed it, as
// the subtraction is unsigned. The percentage is rounded down: 300 to 100 bytes gives 200 * 100 /
// 300 = 66.
std::string savingText(std::size_t plain, std::size_t kept, bool compressed) {
    if (!compressed)
        return "RLE saves nothing on " + std::to_string(plain) + " bytes: stored plain";
    return "RLE " + std::to_string(plain) + " -> " + std::to_string(kept) + " bytes, " +
           std::to_string((plain - kept) * 100 / plain) + "% saved";
}

// Call it only when --bundle was given, as the name is dereferenced without a test.
std::string bundlePath(const ConvertOptions& options) {
    const std::string file = *options.sets.bundle + (writesPython(options) ? ".py" : ".h");
    return options.source.outDir ? (fs::path(*options.source.outDir) / file).string() : file;
}

void writeRleDecoders(const std::vector<BatchItem>& items, const ConvertOptions& options) {
    if (!options.sets.compress)
        return;
    // The set keeps each folder once: headers a/x.h and a/y.h lead to a single decoder in "a".
    // Items with a problem are left out, so they cause no decoder to be written.
    std::set<std::string> folders;
    for (const BatchItem& item : items)
        if (item.problem.empty())
            for (const SourceOutput& output : sourceOutputs(item.path, options))
                if (output.kind == SourceOutput::Kind::CHeader)
                    folders.insert(fs::path(output.path).parent_path().string());
    for (const std::string& folder : folders)
        writeRleDecoder(folder);
}

} // namespace dm::tool
