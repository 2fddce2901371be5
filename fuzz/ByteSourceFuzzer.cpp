// Any text: the source and hex-stream readers either refuse it with dm::Error
// or give bytes that, written out again, read back the same; what the text
// tells of its picture (its hints) is a size within the limits, and the
// bytes make a picture of that size or are refused with dm::Error.

#include "base/Error.h"
#include "base/Hex.h"
#include "convert/ByteSource.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "byte reader broken: %s\n", what);
    std::abort();
}

std::string asSource(const std::vector<std::uint8_t>& bytes) {
    std::string text = "{";
    for (std::uint8_t b : bytes)
        text += std::to_string(b) + ",";
    return text + "}";
}

std::string asHexStream(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes)
        dm::appendHexByte(text, b);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<std::uint8_t> bytes = dm::bytesFromCSource(input);
        if (bytes.empty())
            fail("source gave no bytes without an error");
        if (dm::bytesFromCSource(asSource(bytes)) != bytes)
            fail("source bytes do not read back");
        const dm::ArrayHints hints = dm::arrayHints(input);
        if (hints.width < 0 || hints.width > dm::kMaxSide || hints.height < 0 ||
            hints.height > dm::kMaxSide)
            fail("hints give a size beyond the limits");
        if (hints.width > 0 && hints.height > 0) {
            const dm::ImportedPicture picture =
                dm::pictureFromByteFile({bytes, hints}, hints.width, hints.height,
                                        hints.format.value_or(dm::ByteFormat::VerticalPages),
                                        hints.ones.value_or(dm::OnesRule::Dark));
            if (picture.picture.width() != hints.width)
                fail("the picture is not the size the hints tell");
        }
    } catch (const dm::Error&) {
    }
    try {
        const std::vector<std::uint8_t> bytes = dm::bytesFromHexStream(input);
        if (bytes.empty() || bytes.size() > size / 2)
            fail("hex stream gave a wrong number of bytes");
        if (dm::bytesFromHexStream(asHexStream(bytes)) != bytes)
            fail("hex stream bytes do not read back");
    } catch (const dm::Error&) {
    }
    return 0;
}
