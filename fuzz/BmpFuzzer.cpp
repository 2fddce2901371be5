// Any bytes: the reader either refuses them with dm::Error or gives a picture
// that the writer saves and the reader takes back unchanged.

#include "PixelClaim.h"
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

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (dm::fuzz::claimsManyPixels(data, size))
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
