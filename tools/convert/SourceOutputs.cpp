#include "tools/convert/SourceOutputs.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/ByteSource.h"
#include "convert/CSource.h"
#include "picture/Bmp.h"
#include "picture/PngWriter.h"

#include <filesystem>

namespace dm::tool {
namespace {

namespace fs = std::filesystem;

bool isPng(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    return ext.size() == 4 && (ext[1] | 32) == 'p' && (ext[2] | 32) == 'n' && (ext[3] | 32) == 'g';
}

void writePicture(const std::string& path, const Image& picture) {
    if (isPng(path))
        writePngFile(picture, path);
    else
        writeBmpFile(picture, path);
}

} // namespace

void writeSourceOutputs(const std::string& path, const Image& picture,
                        const ConvertOptions& options) {
    const SourceOptions& s = options.source;
    const std::string base = outputBaseName(path);
    const std::string own = arrayNameFrom(fs::path(base).filename().string());
    const std::string named = s.cArray && *s.cArray != "auto" ? *s.cArray : own;
    const ArrayTexts texts{named, utf8ToLatin1(fs::path(path).filename().string())};
    if (s.cArray)
        writeCHeader(base + ".h", picture, arrayFormat(options), texts);
    if (s.xbm)
        writeXbm(base + ".xbm", picture, texts);
    if (s.preview) {
        // What the display shows: the converted bytes read back, dark pixels black.
        const ByteFormat format = formatOfLayout(options.layout);
        const std::vector<std::uint8_t> bytes = pictureBytes(picture, format);
        writePicture(*s.preview, pictureFromBytes(bytes.data(), bytes.size(), picture.width(),
                                                  picture.height(), format));
    }
}

int decodeBytes(const ConvertOptions& options, std::FILE* errors) {
    const SourceOptions& s = options.source;
    const std::string& input = options.pictures.front();
    // The reader's messages name the file; the size check's speak of "File".
    std::string prefix;
    try {
        const ByteFile file = readByteFile(input);
        prefix = input + ": ";
        const ImportedPicture imported =
            pictureFromByteFile(file, s.bytesWidth, s.bytesHeight, arrayFormat(options));
        prefix.clear();
        writePicture(*s.out, imported.picture);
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
