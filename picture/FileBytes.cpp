/*
 * Loads a picture file whole into memory, refusing one above the size limit.
 */
#include "picture/FileBytes.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/Text.h"
#include "picture/Image.h"

namespace dm {
namespace {

constexpr std::uint64_t kMaxFileSize = kMaxPictureFileSize;

[[noreturn]] void tooLarge(const std::string& path) {
    throw Error("File \"" + utf8ToLatin1(path) + "\" is too large to be a picture");
}

} // namespace

FileBytes readFileBytes(const std::string& path) {
    InputFile file(path);
    if (file.size() > kMaxFileSize)
        tooLarge(path);
    FileBytes bytes = readRest<FileBytes>(file, kMaxFileSize);
    // Checked again on what was really read, because a file can grow after its size was asked.
    if (bytes.size() > kMaxFileSize)
        tooLarge(path);
    return bytes;
}

} // namespace dm
