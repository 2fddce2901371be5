// Any bytes: the reader either refuses them with dm::Error or gives a picture
// that the writer saves and the reader takes back unchanged.

#include "base/Error.h"
#include "picture/Bmp.h"

#include <cstdio>
#include <cstdlib>

namespace {

using Compression = dm::PictureForm::Compression;

// Saving writes run-length pictures at 24 bits and keeps every other form.
dm::PictureForm formAfterSaving(const dm::PictureForm& form) {
    if (form.compression != Compression::Rle4 && form.compression != Compression::Rle8)
        return form;
    dm::PictureForm f;
    f.header = form.header;
    return f;
}

// A picture of many pixels within the limits costs long to read and write and
// teaches the search nothing new; skipping those keeps it fast. Sizes past the
// limits are still tried, as their refusal comes before any allocation.
bool claimsManyPixels(const std::uint8_t* data, std::size_t size) {
    if (size < 26)
        return false;
    const auto le16 = [&](std::size_t at) { return std::int64_t{data[at]} | data[at + 1] << 8; };
    const auto le32 = [&](std::size_t at) {
        return std::int64_t{
            static_cast<std::int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                      static_cast<std::uint32_t>(data[at + 3]) << 24)};
    };
    const bool os2 = le32(14) == 12;
    const std::int64_t w = os2 ? le16(18) : le32(18);
    const std::int64_t h = os2 ? le16(20) : le32(22);
    const std::int64_t pixels = (w < 0 ? -w : w) * (h < 0 ? -h : h);
    return pixels > (1 << 16) && pixels <= dm::kMaxPixels;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (claimsManyPixels(data, size))
        return 0;
    dm::Image image;
    try {
        image = dm::readBmp({data, size});
    } catch (const dm::Error&) {
        return 0;
    }
    if (image.width() <= 0 || image.height() <= 0)
        fail("empty picture read");
    dm::Image back;
    try {
        back = dm::readBmp(dm::writeBmp(image));
    } catch (const dm::Error& e) {
        fail(e.what());
    }
    if (back.width() != image.width() || back.height() != image.height())
        fail("size");
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            if (back.pixel(x, y) != image.pixel(x, y))
                fail("pixels");
    if (!(back.form() == formAfterSaving(image.form())))
        fail("form");
    return 0;
}
