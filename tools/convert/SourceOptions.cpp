#include "tools/convert/SourceOptions.h"

#include "base/Error.h"
#include "base/SizeText.h"
#include "base/Text.h"
#include "convert/CSource.h"
#include "tools/convert/ConvertOptions.h"

#include <array>
#include <filesystem>

namespace dm::tool {
namespace {

constexpr std::array<std::string_view, 5> kValued = {"--c-array", "--c-format", "--preview",
                                                     "--bytes-size", "--out"};

} // namespace

bool isSourceOption(std::string_view name) {
    return name == "--xbm" || name == "--decode" || sourceOptionTakesValue(name);
}

bool sourceOptionTakesValue(std::string_view name) {
    for (const std::string_view valued : kValued)
        if (valued == name)
            return true;
    return false;
}

void setSourceOption(SourceOptions& options, std::string_view name, std::string_view value) {
    if (name == "--xbm") {
        options.xbm = true;
    } else if (name == "--decode") {
        options.decode = true;
    } else if (name == "--c-array") {
        if (value != "auto") {
            try {
                checkArrayName(value);
            } catch (const Error& e) {
                throw UsageError{std::string("--c-array: ") + e.what()};
            }
        }
        options.cArray = std::string(value);
    } else if (name == "--c-format") {
        options.cFormat = formatFromKey(value);
        if (!options.cFormat)
            throw UsageError{"--c-format is hmsb, hlsb, vpages or vpages-msb, not '" +
                             std::string(value) + "'"};
    } else if (name == "--preview") {
        options.preview = std::string(value);
    } else if (name == "--bytes-size") {
        const std::optional<SizeWxH> size = sizeFromText(value, kMaxSide);
        if (!size)
            throw UsageError{"--bytes-size is WIDTHxHEIGHT with sides of 1 to " +
                             std::to_string(kMaxSide) + ", not '" + std::string(value) + "'"};
        options.bytesWidth = size->width;
        options.bytesHeight = size->height;
    } else if (name == "--out") {
        if (!endsWithIgnoringCase(value, ".png") && !endsWithIgnoringCase(value, ".bmp"))
            throw UsageError{"--out names a .png or .bmp picture, not '" + std::string(value) +
                             "'"};
        options.out = std::string(value);
    }
}

void checkSourceOptions(const ConvertOptions& options, std::size_t pictureCount) {
    const SourceOptions& s = options.source;
    if (s.decode) {
        if (s.bytesWidth == 0)
            throw UsageError{"--decode needs --bytes-size WIDTHxHEIGHT"};
        if (!s.out)
            throw UsageError{"--decode needs --out PICTURE.png or PICTURE.bmp"};
        if (s.needPicture() || options.prepare)
            throw UsageError{"--decode makes a picture from bytes and converts nothing: "
                             "--c-array, --xbm, --preview and the preparing options do not go "
                             "with it"};
        if (pictureCount != 1)
            throw UsageError{"--decode reads exactly one INPUT"};
        std::error_code error;
        if (std::filesystem::equivalent(options.pictures.front(), *s.out, error))
            throw UsageError{"--out would write over the INPUT " + options.pictures.front()};
        return;
    }
    if (s.bytesWidth != 0 || s.out)
        throw UsageError{"--bytes-size and --out go with --decode"};
    if (s.cFormat && !s.cArray)
        throw UsageError{"--c-format goes with --c-array or --decode"};
    if (s.preview && pictureCount > 1)
        throw UsageError{"--preview takes one PICTURE, not " + std::to_string(pictureCount)};
    if (s.cArray && *s.cArray != "auto" && pictureCount > 1)
        throw UsageError{"--c-array " + *s.cArray +
                         " would give every picture's array one name: use --c-array auto"};
}

ByteFormat arrayFormat(const ConvertOptions& options) {
    return options.source.cFormat.value_or(formatOfLayout(options.layout));
}

std::vector<std::string> sourceOutputNames(const std::string& picture,
                                           const ConvertOptions& options) {
    std::vector<std::string> names;
    const std::string base = outputBaseName(picture);
    if (options.source.cArray)
        names.push_back(base + ".h");
    if (options.source.xbm)
        names.push_back(base + ".xbm");
    if (options.source.preview)
        names.push_back(*options.source.preview);
    return names;
}

} // namespace dm::tool
