/*
 * Makes the extra files of a conversion from a picture, and makes a picture from a file of bytes.
 * openStreamedOutputs pairs the text of each streamed output with its path and bit format;
 * writeSourceOutputs feeds these from one pass over the rows, then goes through the same list
 * again for the RLE report and the preview, which need the whole picture. Both let errors pass to
 * the caller, while decodeBytes turns an Error into a printed line and an exit status.
 */
#include "tools/convert/SourceOutputs.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/ByteSource.h"
#include "convert/ByteText.h"
#include "convert/CSource.h"
#include "convert/PythonModule.h"
#include "convert/RowsToOutputs.h"
#include "picture/Bmp.h"
#include "picture/PngWriter.h"

#include <filesystem>

namespace dm::tool {

namespace fs = std::filesystem;

std::vector<std::unique_ptr<StreamedText>> openStreamedOutputs(const std::string& path,
                                                               std::int32_t width,
                                                               std::int32_t height,
                                                               const ConvertOptions& options) {
    using Kind = SourceOutput::Kind;
    const SourceOptions& s = options.source;
    const std::string baseName = fs::path(outputBaseName(path)).filename().string();
    // "auto" counts as no name: the C name then comes from arrayNameFrom and the Python name from
    // pythonNameFrom, both out of the input's base name. A given name goes into both unchanged.
    const bool given = s.cArray && *s.cArray != "auto";
    const std::string pictureName = utf8ToLatin1(fs::path(path).filename().string());
    const ArrayTexts texts{given ? *s.cArray : arrayNameFrom(baseName), pictureName};
    const ByteFormat format = arrayFormat(options);
    const OnesRule ones = onesRule(options);
    const Declaration declaration = declarationOf(s.target);
    std::vector<std::unique_ptr<StreamedText>> outputs;
    for (const SourceOutput& output : sourceOutputs(path, options)) {
        std::unique_ptr<ByteText> text;
        // The bit format StreamedText gets must agree with the text it feeds. The X bitmap alone
        // departs from --c-format, as XBM keeps the leftmost pixel in the lowest bit of a byte.
        ByteFormat written = format;
        switch (output.kind) {
        case Kind::CHeader:
            text = cHeaderByteText(width, height, format, texts,
                                   {ones, declaration, options.sets.compress});
            break;
        case Kind::Xbm:
            text = xbmByteText(width, height, texts);
            written = ByteFormat::HorizontalLsb;
            break;
        case Kind::PythonModule:
            text =
                pythonByteText(width, height, format,
                               {given ? *s.cArray : pythonNameFrom(baseName), pictureName}, ones);
            break;
        case Kind::RawBytes:
            text = rawByteText(width, height);
            break;
        case Kind::Preview:
            // Goes on with the next output, not just out of the switch, so no StreamedText is made
            // with an empty text. writeSourceOutputs writes the preview itself.
            continue;
        }
        outputs.push_back(std::make_unique<StreamedText>(output.path, std::move(text), width,
                                                         height, written, ones));
    }
    return outputs;
}

std::string writeSourceOutputs(const std::string& path, const Image& picture,
                               const ConvertOptions& options) {
    std::vector<std::unique_ptr<StreamedText>> outputs =
        openStreamedOutputs(path, picture.width(), picture.height(), options);
    ImageRows rows(picture);
    // next() runs once per row: 64 times for a picture 64 pixels high.
    writeOutputsBeside(rows, outputs, [](RowsToOutputs& written) {
        for (std::int32_t y = 0; y < written.height(); ++y)
            written.next();
    });
    std::string report;
    for (const SourceOutput& output : sourceOutputs(path, options)) {
        if (output.kind == SourceOutput::Kind::CHeader && options.sets.compress) {
            // Packs the picture again to learn the sizes. Format and ones rule have to be those
            // openStreamedOutputs gave the header, or the report would tell of other bytes.
            const StoredBytes stored =
                storedBytes(pictureBytes(picture, arrayFormat(options), onesRule(options)), true);
            report += fs::path(output.path).filename().string() + ": " +
                      savingText(stored.plainSize, stored.bytes.size(), stored.compressed) + "\n";
        }
        if (output.kind != SourceOutput::Kind::Preview)
            continue;
        // What the display shows: the converted bytes read back, dark pixels black.
        const ByteFormat shown = formatOfLayout(options.layout);
        // Packing and reading back use the same format, that of the layout; --c-format has no say
        // in the preview.
        const std::vector<std::uint8_t> bytes = pictureBytes(picture, shown);
        writePngOrBmpFile(
            pictureFromBytes(bytes.data(), bytes.size(), picture.width(), picture.height(), shown),
            output.path);
    }
    return report;
}

// Needs at least one input in options.pictures and a value in --out; both are read here without a
// test.
int decodeBytes(const ConvertOptions& options, std::FILE* errors) {
    const SourceOptions& s = options.source;
    const std::string& input = options.pictures.front();
    // The reader's messages name the file; the size check's speak of "File".
    std::string prefix;
    try {
        const ByteFile file = readByteFile(input);
        prefix = input + ": ";
        // What the command line does not say, a header of this program tells.
        const bool sized = s.bytesWidth != 0;
        // Width and height come from the same source, so a side from the command line is not mixed
        // with one from the file. With --bytes-size 128x64 the size in the file's hints is
        // ignored.
        const std::int32_t width = sized ? s.bytesWidth : file.hints.width;
        const std::int32_t height = sized ? s.bytesHeight : file.hints.height;
        if (width == 0 || height == 0)
            throw Error("The file does not tell the picture's size: give --bytes-size "
                        "WIDTHxHEIGHT");
        // The command line wins, then the file's own hint. arrayFormat is the last resort, and as
        // --c-format is unset by then, it gives the format of the target or layout.
        const ByteFormat format =
            s.cFormat ? *s.cFormat : file.hints.format.value_or(arrayFormat(options));
        const OnesRule ones = s.ones ? *s.ones : file.hints.ones.value_or(OnesRule::Dark);
        const ImportedPicture imported = pictureFromByteFile(file, width, height, format, ones);
        // From here on an error concerns the output picture, so the input's name must not stand in
        // front of it.
        prefix.clear();
        writePngOrBmpFile(imported.picture, *s.out);
        // A warning leaves the exit status at 0, as the picture has been written by then.
        if (!imported.warning.empty())
            std::fprintf(errors, "%s: %s\n", input.c_str(), imported.warning.c_str());
        return 0;
    } catch (const Error& e) {
        std::fprintf(errors, "%s%s\n", prefix.c_str(),
                     latin1ToUtf8(errorBoxText(e.what())).c_str());
    }
    return 1;
}

} // namespace dm::tool
