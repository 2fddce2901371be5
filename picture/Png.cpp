#include "picture/Png.h"

#include "base/Error.h"
#include "base/InputFile.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace dm {

namespace {

// value * alpha + white * (1 - alpha), alpha in 0..255, rounded.
constexpr std::uint32_t onWhite(std::uint32_t value, std::uint32_t alpha) {
    return (value * alpha + 255 * (255 - alpha) + 127) / 255;
}

// libspng's RGBA8 samples, read as one little-endian word a pixel, are
// 0xAABBGGRR: the colour is the low three bytes, laid on white by the alpha.
void toColors(Color* pixels, std::int32_t width, bool alpha) {
    if (!alpha) {
        for (std::int32_t x = 0; x < width; ++x)
            pixels[x] &= 0xFFFFFF;
        return;
    }
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[x];
        const std::uint32_t a = p >> 24;
        if (a == 255) {
            pixels[x] = p & 0xFFFFFF;
            continue;
        }
        pixels[x] = onWhite(p & 0xFF, a) | onWhite((p >> 8) & 0xFF, a) << 8 |
                    onWhite((p >> 16) & 0xFF, a) << 16;
    }
}

// A 16-bit sample to 8 bits as Qt's readers give it: a grey picture without
// transparency rounded exactly, every other one by Qt's quicker sum (which
// rounds a few halves up).
constexpr std::uint32_t narrowedGrey(std::uint32_t sample) {
    return (sample + 128) / 257;
}
constexpr std::uint32_t narrowedColour(std::uint32_t sample) {
    return (sample + 128 - (sample >> 8)) >> 8;
}

// libspng's RGBA16 samples (in the machine's byte order) to RGBA8 words as
// toColors() takes them.
void narrow(const std::uint16_t* samples, Color* pixels, std::int32_t width, bool grey) {
    const auto eight = grey ? narrowedGrey : narrowedColour;
    for (std::int32_t x = 0; x < width; ++x, samples += 4)
        pixels[x] = eight(samples[0]) | eight(samples[1]) << 8 | eight(samples[2]) << 16 |
                    eight(samples[3]) << 24;
}

constexpr std::size_t kFileBuffer = std::size_t{64} << 10;

} // namespace

// Where libspng takes the file's bytes from when they are not all in memory:
// a buffer refilled from the file. A failing read is kept and thrown once
// libspng has returned, never through it.
struct PngReader::Source {
    InputFile* file = nullptr;
    std::vector<std::uint8_t> buffer;
    std::size_t at = 0, end = 0;
    std::exception_ptr failure;

    static int read(spng_ctx*, void* user, void* dest, std::size_t length) {
        auto& s = *static_cast<Source*>(user);
        auto* out = static_cast<std::uint8_t*>(dest);
        try {
            while (length > 0) {
                if (s.at == s.end) {
                    s.at = 0;
                    s.end = s.file->read(s.buffer.data(), s.buffer.size());
                    if (s.end == 0)
                        return SPNG_IO_EOF;
                }
                const std::size_t n = std::min(length, s.end - s.at);
                std::memcpy(out, s.buffer.data() + s.at, n);
                s.at += n;
                out += n;
                length -= n;
            }
        } catch (...) {
            s.failure = std::current_exception();
            return SPNG_IO_ERROR;
        }
        return 0;
    }
};

PngReader::PngReader(std::span<const std::uint8_t> bytes) : ctx_(spng_ctx_new(0)) {
    if (ctx_ == nullptr)
        throw std::bad_alloc();
    try {
        check(spng_set_png_buffer(ctx_, bytes.data(), bytes.size()));
        start();
    } catch (...) {
        spng_ctx_free(ctx_); // no destructor runs for a constructor that throws
        throw;
    }
}

PngReader::PngReader(InputFile& file) : source_(std::make_unique<Source>()), ctx_(spng_ctx_new(0)) {
    if (ctx_ == nullptr)
        throw std::bad_alloc();
    source_->file = &file;
    source_->buffer.resize(kFileBuffer);
    try {
        check(spng_set_png_stream(ctx_, &Source::read, source_.get()));
        start();
    } catch (...) {
        spng_ctx_free(ctx_); // no destructor runs for a constructor that throws
        throw;
    }
}

PngReader::~PngReader() {
    spng_ctx_free(ctx_);
}

void PngReader::check(int status) const {
    if (status == 0)
        return;
    if (source_ && source_->failure)
        std::rethrow_exception(source_->failure);
    if (status == SPNG_IO_EOF || status == SPNG_EOF)
        throw PictureDecoder::Unreadable{"the file ends before the picture does"};
    throw PictureDecoder::Unreadable{spng_strerror(status)};
}

void PngReader::start() {
    // Any size the format allows is read, so that the program's own limits
    // speak first: rows no wider than a picture held may be, any number of
    // them; a picture held whole checks its size as it is made.
    check(spng_set_image_limits(ctx_, 0x7FFFFFFF, 0x7FFFFFFF));
    spng_ihdr ihdr{};
    try {
        check(spng_get_ihdr(ctx_, &ihdr));
    } catch (const PictureDecoder::Unreadable& unreadable) {
        // The first eight bytes decide, as they do for the other readers.
        if (unreadable.reason == spng_strerror(SPNG_ESIGNATURE))
            throw PictureDecoder::Unreadable{"the file is no PNG picture"};
        throw;
    }
    checkRowWidth(ihdr.width, ihdr.height);
    width_ = static_cast<std::int32_t>(ihdr.width);
    height_ = static_cast<std::int32_t>(ihdr.height);
    interlaced_ = ihdr.interlace_method != SPNG_INTERLACE_NONE;
    sixteen_ = ihdr.bit_depth == 16;
    grey_ = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE;
    spng_trns trns{};
    alpha_ = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
             ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (!interlaced_) {
        check(spng_decode_image(ctx_, nullptr, 0, format(),
                                SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE));
        if (sixteen_)
            wide_.resize(static_cast<std::size_t>(width_) * 4);
        started_ = true;
        alpha_ = alpha_ || spng_get_trns(ctx_, &trns) == 0;
    }
}

int PngReader::format() const {
    return sixteen_ ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
}

void PngReader::readRow(Color* out) {
    const int status =
        sixteen_ ? spng_decode_row(ctx_, wide_.data(), wide_.size() * sizeof(std::uint16_t))
                 : spng_decode_row(ctx_, out, static_cast<std::size_t>(width_) * sizeof(Color));
    if (status != SPNG_EOI)
        check(status);
    if (sixteen_)
        narrow(wide_.data(), out, width_, grey_ && !alpha_);
    toColors(out, width_, alpha_);
}

Image PngReader::readWhole() {
    checkPictureSize(width_, height_);
    Image picture(width_, height_, Image::Unset{});
    if (width_ == 0 || height_ == 0)
        return picture;
    if (!started_) {
        // Interlaced: the passes fill the whole picture, 16-bit samples in a
        // buffer of their own first.
        const auto rowSamples = static_cast<std::size_t>(width_) * 4;
        std::vector<std::uint16_t> wide(sixteen_ ? rowSamples * static_cast<std::size_t>(height_)
                                                 : 0);
        if (sixteen_)
            check(spng_decode_image(ctx_, wide.data(), wide.size() * sizeof(std::uint16_t),
                                    format(), SPNG_DECODE_TRNS));
        else
            check(spng_decode_image(ctx_, picture.row(0),
                                    static_cast<std::size_t>(width_) * sizeof(Color) *
                                        static_cast<std::size_t>(height_),
                                    format(), SPNG_DECODE_TRNS));
        spng_trns trns{};
        alpha_ = alpha_ || spng_get_trns(ctx_, &trns) == 0;
        for (std::int32_t y = 0; y < height_; ++y) {
            if (sixteen_)
                narrow(wide.data() + rowSamples * static_cast<std::size_t>(y), picture.row(y),
                       width_, grey_ && !alpha_);
            toColors(picture.row(y), width_, alpha_);
        }
        return picture;
    }
    for (std::int32_t y = 0; y < height_; ++y)
        readRow(picture.row(y));
    return picture;
}

std::uint64_t PngReader::rowMemory(std::int32_t width) {
    // Two scanlines of up to 8 bytes a pixel, a decoded row, the inflate
    // window and its state, and the file buffer.
    return std::uint64_t{20} * static_cast<std::uint64_t>(width) + (std::uint64_t{320} << 10);
}

Image readPng(std::span<const std::uint8_t> bytes) {
    PngReader reader(bytes);
    return reader.readWhole();
}

} // namespace dm
