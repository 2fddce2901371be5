/*
 * Reads and checks the options that choose output files, formats and the reverse conversion of
 * --decode, and lists the files each picture will produce. setSourceOption stores single values,
 * then checkSourceOptions judges them together, and only after that does main call
 * makeOutputFolder, so a refused command line leaves no new folder behind. arrayFormat and
 * sourceOutputs settle what applies when --target and the older style of single options are mixed.
 * Problems are thrown as UsageError.
 */
#include "tools/convert/SourceOptions.h"

#include "base/Error.h"
#include "base/SizeText.h"
#include "base/Text.h"
#include "convert/ByteSource.h"
#include "convert/CSource.h"
#include "convert/PythonModule.h"
#include "tools/convert/ConvertOptions.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace dm::tool {
namespace {

namespace fs = std::filesystem;

// Each name here and in kFlags needs its branch in setSourceOption, which passes over unknown
// names without an error. The array size must match too: a larger one would add empty entries that
// match an empty name.
constexpr std::array<std::string_view, 8> kValued = {"--c-array",    "--c-format", "--preview",
                                                     "--bytes-size", "--out",      "--target",
                                                     "--ones",       "--out-dir"};
constexpr std::array<std::string_view, 4> kFlags = {"--xbm", "--decode", "--bin", "--no-listing"};

} // namespace

bool sourceOptionIsFlag(std::string_view name) {
    return std::find(kFlags.begin(), kFlags.end(), name) != kFlags.end();
}

bool sourceOptionTakesValue(std::string_view name) {
    return std::find(kValued.begin(), kValued.end(), name) != kValued.end();
}

void setSourceOption(SourceOptions& options, std::string_view name, std::string_view value) {
    if (name == "--xbm") {
        options.xbm = true;
    } else if (name == "--decode") {
        options.decode = true;
    } else if (name == "--bin") {
        options.bin = true;
    } else if (name == "--no-listing") {
        options.noListing = true;
    } else if (name == "--target") {
        options.target = chosenWord(kTargets, name, value);
    } else if (name == "--ones") {
        options.ones = chosenWord(kOnesRules, name, value);
    } else if (name == "--out-dir") {
        if (value.empty())
            throw UsageError{"--out-dir needs a folder"};
        options.outDir = std::string(value);
    } else if (name == "--c-array") {
        options.cArray = std::string(value);
    } else if (name == "--c-format") {
        options.cFormat = chosenWord(kByteFormats, name, value);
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
        // Only the ending is looked at, in either case: "logo.PNG" passes, "logo" does not.
        if (!endsWithIgnoringCase(value, ".png") && !endsWithIgnoringCase(value, ".bmp"))
            throw UsageError{"--out names a .png or .bmp picture, not '" + std::string(value) +
                             "'"};
        options.out = std::string(value);
    }
}

void checkSourceOptions(const ConvertOptions& options, std::size_t pictureCount) {
    const SourceOptions& s = options.source;
    // The name is checked once every option is in: --target decides the language.
    if (s.cArray && *s.cArray != "auto") {
        try {
            checkNameIn(*s.cArray, s.target == Target::MicroPython);
        } catch (const Error& e) {
            throw UsageError{std::string("--c-array: ") + e.what()};
        }
    }
    if (s.decode) {
        // The size may be left out only when isSourceByteFile accepts the input. pictures must not
        // be empty, as front() is taken here.
        if (s.bytesWidth == 0 && !isSourceByteFile(options.pictures.front()))
            throw UsageError{"--decode needs --bytes-size WIDTHxHEIGHT: a hex stream or raw bytes "
                             "do not tell their size"};
        if (!s.out)
            throw UsageError{"--decode needs --out PICTURE.png or PICTURE.bmp"};
        if (s.needPicture() || s.noListing || s.outDir || options.prepare)
            throw UsageError{"--decode makes a picture from bytes and converts nothing: "
                             "--target, --c-array, --xbm, --bin, --preview, --no-listing, "
                             "--out-dir and the preparing options do not go with it"};
        // pictureCount is the number of items main listed from the inputs, not the number of
        // arguments.
        if (pictureCount != 1)
            throw UsageError{"--decode reads exactly one INPUT"};
        std::error_code error;
        // Compares the files themselves, so two spellings of one path are caught. When --out does
        // not exist yet, the call returns false and fills error instead of throwing, and the new
        // file is accepted.
        if (std::filesystem::equivalent(options.pictures.front(), *s.out, error))
            throw UsageError{"--out would write over the INPUT " + options.pictures.front()};
        // The checks below are about converting pictures and would wrongly refuse the options
        // --decode needs.
        return;
    }
    if (s.bytesWidth != 0 || s.out)
        throw UsageError{"--bytes-size and --out go with --decode"};
    // The outputs that hold bytes in a selectable format. X bitmaps and previews are not among
    // them, so "--xbm --c-format hmsb" is refused.
    const bool arrayOut = s.cArray || s.target || s.bin || options.sets.bundle;
    if (s.cFormat && !arrayOut)
        throw UsageError{"--c-format goes with --target, --c-array, --bin or --decode"};
    // Unlike --c-format, --ones also applies to an X bitmap, hence the extra test.
    if (s.ones && !arrayOut && !s.xbm)
        throw UsageError{"--ones changes the C header, X bitmap, raw bytes and MicroPython "
                         "outputs, never the listing: add --target, --c-array, --xbm or --bin"};
    if (s.noListing && !arrayOut && !s.xbm && !s.preview)
        throw UsageError{"--no-listing leaves nothing to write: add --target, --c-array, --xbm, "
                         "--bin or --preview"};
    // Tests the format that will really be used, including one that comes from the target when
    // --c-format is absent.
    if (s.target == Target::MicroPython && !frameBufferMode(arrayFormat(options)))
        throw UsageError{"--target micropython takes --c-format vpages, hmsb or hlsb: framebuf "
                         "has no mode for vpages-msb"};
    // --preview gives one fixed file name, which several pictures would share.
    if (s.preview && pictureCount > 1)
        throw UsageError{"--preview takes one PICTURE, not " + std::to_string(pictureCount)};
    if (s.cArray && *s.cArray != "auto" && pictureCount > 1)
        throw UsageError{"--c-array " + *s.cArray +
                         " would give every picture's array one name: use --c-array auto"};
}

void makeOutputFolder(const SourceOptions& options) {
    if (!options.outDir)
        return;
    const std::string& folder = *options.outDir;
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        throw UsageError{"--out-dir " + folder + " is a file, not a folder"};
    // create_directories also returns false when the folder already exists, so the call has failed
    // only if error is set as well.
    if (!fs::create_directories(folder, error) && error)
        throw UsageError{"--out-dir " + folder + " cannot be made: " + error.message()};
}

// The most specific choice wins: --c-format, then the format of the target, then the one matching
// the listing's layout. "--target raw --c-format hlsb" therefore uses hlsb.
ByteFormat arrayFormat(const ConvertOptions& options) {
    const SourceOptions& s = options.source;
    if (s.cFormat)
        return *s.cFormat;
    if (s.target)
        return targetName(*s.target).format;
    return formatOfLayout(options.layout);
}

// The default is filled in here and not in the options, so that checkSourceOptions can still tell
// whether --ones was given.
OnesRule onesRule(const ConvertOptions& options) {
    return options.source.ones.value_or(OnesRule::Dark);
}

// Lists the paths one picture leads to, besides its listing, without touching the disk. Other code
// plans by this list, such as writeRleDecoders for its folders, so a new kind of output has to be
// added here.
std::vector<SourceOutput> sourceOutputs(const std::string& picture, const ConvertOptions& options) {
    using Kind = SourceOutput::Kind;
    const SourceOptions& s = options.source;
    const std::string base = outputBaseName(picture, s.outDir.value_or(""));
    const std::optional<FileKind> file =
        s.target ? std::optional(targetName(*s.target).file) : std::nullopt;
    std::vector<SourceOutput> outputs;
    // --c-array makes a header by itself only when there is no target; with one, the target
    // decides the kind of file.
    if (file == FileKind::CHeader || (s.cArray && !file))
        outputs.push_back({Kind::CHeader, base + ".h"});
    if (s.xbm)
        outputs.push_back({Kind::Xbm, base + ".xbm"});
    if (file == FileKind::PythonModule) {
        // Python imports a module by its file name: name it as its frame buffer.
        const fs::path module =
            fs::path(base).parent_path() / pythonNameFrom(fs::path(base).filename().string());
        outputs.push_back({Kind::PythonModule, module.string() + ".py"});
    }
    // One test for both, so "--target raw --bin" lists the .bin file once.
    if (file == FileKind::RawBytes || s.bin)
        outputs.push_back({Kind::RawBytes, base + ".bin"});
    if (s.preview) {
        // With --out-dir build, "shot.png" becomes "build/shot.png", while an absolute path stays
        // as given.
        const bool inFolder = s.outDir && !fs::path(*s.preview).is_absolute();
        outputs.push_back(
            {Kind::Preview, inFolder ? (fs::path(*s.outDir) / *s.preview).string() : *s.preview});
    }
    return outputs;
}

std::vector<std::string> sourceOutputNames(const std::string& picture,
                                           const ConvertOptions& options) {
    std::vector<std::string> names;
    // The vector is a temporary that lives for this loop alone, so its paths can be moved out
    // instead of copied.
    for (SourceOutput& output : sourceOutputs(picture, options))
        names.push_back(std::move(output.path));
    return names;
}

} // namespace dm::tool
