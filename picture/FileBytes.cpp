#include "picture/FileBytes.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/Text.h"
#include "picture/Image.h"

namespace dm {
namespace {

// No picture within the size limits needs a file this large; reading one
// whole would only exhaust memory.
constexpr std::uint64_t kMaxFileSize = kMaxPixels * 4 + (std::uint64_t{1} << 20);

[[noreturn]] void tooLarge(const std::string& path) {
    throw Error("File \"" + utf8ToLatin1(path) + "\" is too large to be a picture");
}

} // namespace

FileBytes readFileBytes(const std::string& path) {
    InputFile file(path);
    if (file.size() > kMaxFileSize)
        tooLarge(path);
    FileBytes bytes = readRest<FileBytes>(file, kMaxFileSize);
    if (bytes.size() > kMaxFileSize)
        tooLarge(path);
    return bytes;
}

} // namespace dm
