/*
 * Joins the in-memory BMP codec to whole files; encoding finishes before writeFile() is called, so
 * its failure touches no file.
 */
#include "picture/Bmp.h"

#include "base/OutputFile.h"
#include "picture/FileBytes.h"

namespace dm {

Image readBmpFile(const std::string& path) {
    const FileBytes bytes = readFileBytes(path);
    return readBmp({bytes.data(), bytes.size()});
}

void writeBmpFile(const Image& image, const std::string& path, Durability durability) {
    writeFile(path, writeBmp(image), durability);
}

} // namespace dm
