/*
 * Holds the storage behind pictures, the size limits and the wording of their errors. Both sized
 * Image constructors check the limits before they allocate, and their pixels come from
 * allocateLargeBuffer() through the vector's allocator.
 */
#include "picture/Image.h"

#include "base/Error.h"
#include "base/Text.h"

#include <cstdlib>
#include <new>
#include <string>
#include <sys/mman.h>

namespace dm {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeFrom = 2 * kHugePage;

} // namespace

void* allocateLargeBuffer(std::size_t bytes) {
    if (bytes < kHugeFrom)
        return ::operator new(bytes);
    // aligned_alloc wants a multiple of the alignment, so 5 MB becomes 6 MB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p == nullptr)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, rounded, MADV_HUGEPAGE); // only advice: failing is harmless
#endif
    return p;
}

void freeLargeBuffer(void* p, std::size_t bytes) {
    // The size decides which allocator the block came from, so it must be the size first asked
    // for, not the rounded one.
    if (bytes < kHugeFrom)
        ::operator delete(p);
    else
        std::free(p);
}

PictureTooLarge::PictureTooLarge(std::int64_t w, std::int64_t h)
    : Error("Picture of " + std::to_string(w) + " x " + std::to_string(h) +
            " pixels is too large (at most " + std::to_string(kMaxSide) + " pixels a side and " +
            std::to_string(kMaxPixels) + " pixels in all)"),
      width(w), height(h) {}

bool fitsLimits(std::int64_t width, std::int64_t height) {
    // The sides are tested before multiplying, so huge declared sizes cannot overflow the product.
    // 32768 x 2048 just fits; one row more does not.
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

void checkPictureSize(std::int64_t width, std::int64_t height) {
    if (!fitsLimits(width, height))
        throw PictureTooLarge(width, height);
}

void checkRowWidth(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0 || width > kMaxSide)
        throw PictureTooLarge(width, height);
}

Error pictureReadError(const std::string& path, std::string_view reason) {
    return Error("Cannot read " + utf8ToLatin1(path) + ": " + std::string(reason));
}

Error pictureMemoryError(const std::string& path, std::int64_t width, std::int64_t height) {
    return Error("Not enough memory to read " + utf8ToLatin1(path) + " (" + std::to_string(width) +
                 " x " + std::to_string(height) + " pixels).");
}

Image::Image(std::int32_t width, std::int32_t height, Color fill) {
    checkPictureSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

Image::Image(std::int32_t width, std::int32_t height, Unset) {
    checkPictureSize(width, height);
    width_ = width;
    height_ = height;
    // resize() without a value leaves the pixels unset, because the allocator's construct()
    // default-initialises them.
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

} // namespace dm
