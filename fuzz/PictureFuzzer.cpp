// Any bytes, under any of the picture names: the readers refuse them with
// dm::Error or give a picture within the size limits, never crash. The first
// byte chooses the name, so that formats without a signature (XBM, SVG) and
// names that disagree with the content are tried too.

#include "base/Error.h"
#include "fuzz/QuietQt.h"
#include "picture/PictureDecoder.h"
#include "picture/qt/QtPictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

namespace {

const char* const kNames[] = {"f.png", "f.jpg", "f.gif", "f.tif", "f.webp",
                              "f.ppm", "f.xbm", "f.svg", "f.bmp", "f.dat"};

// A declared size within the limits but this large costs long to decode and
// teaches the search nothing new; sizes past the limits are still tried, as
// their refusal comes before any allocation.
bool declaresManyPixels(const std::uint8_t* data, std::size_t size, const std::string& name,
                        dm::PictureDecoder& decoder) {
    // Qt's SVG reader would read the files an SVG names; the decoder's
    // estimate looks at it without them.
    if (name.ends_with(".svg")) {
        const std::optional<std::uint64_t> memory =
            decoder.decodeMemory({data, size}, dm::PictureFormat::Svg);
        return memory && *memory > (std::uint64_t{12} << 20);
    }
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    const QSize declared =
        QImageReader(&buffer, QByteArray::fromStdString(name.substr(name.find('.') + 1))).size();
    const qint64 pixels = qint64{declared.width()} * declared.height();
    return declared.isValid() && pixels > (1 << 20) && pixels <= dm::kMaxPixels &&
           declared.width() <= dm::kMaxSide && declared.height() <= dm::kMaxSide;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt("fuzz_picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string name = kNames[data[0] % std::size(kNames)];
    static QtPictureDecoder decoder;
    if (declaresManyPixels(data + 1, size - 1, name, decoder))
        return 0;
    try {
        const dm::Image picture = dm::readPicture({data + 1, size - 1}, name, decoder);
        dm::checkPictureSize(picture.width(), picture.height());
        if (picture.width() <= 0 || picture.height() <= 0) {
            std::fprintf(stderr, "empty picture read\n");
            std::abort();
        }
    } catch (const dm::Error&) {
    }
    return 0;
}
