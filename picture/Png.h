#pragma once

#include "picture/Image.h"
#include "picture/PictureDecoder.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct spng_ctx;

namespace dm {

class InputFile;

// A PNG read with libspng, a row at a time from the top: from bytes in
// memory, or from a file as the rows need its data, so that a picture of any
// size is read in the memory of a few rows. Colours come as the rest of the
// program takes them, transparent pixels laid on white. The rows of an
// interlaced file are only complete after its last pass: such a file is read
// whole (readWhole()).
//
// A file that is no PNG, damaged or cut short throws
// PictureDecoder::Unreadable with libspng's reason, at the first read that
// meets the fault.
class PngReader {
public:
    explicit PngReader(std::span<const std::uint8_t> bytes);
    // Reads the file from its current position; it must outlive the reader.
    explicit PngReader(InputFile& file);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool interlaced() const { return interlaced_; }

    // The next row, top first, into width() colours. Not for an interlaced file.
    void readRow(Color* out);

    // The whole picture, decoded straight into its buffer, for a reader that
    // has read no row yet. A size past the limits throws the dm::Error of
    // checkPictureSize() before any pixel buffer is made.
    Image readWhole();

    // What reading rows keeps, whatever the picture's height: libspng's
    // buffers of two rows and the inflate window, and the file buffer.
    static std::uint64_t rowMemory(std::int32_t width);

private:
    struct Source;
    void start();
    void check(int status) const;
    int format() const;

    std::unique_ptr<Source> source_;
    spng_ctx* ctx_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool interlaced_ = false;
    bool started_ = false;
    bool alpha_ = false;
    bool sixteen_ = false; // 16-bit samples, decoded wide and rounded
    bool grey_ = false;
    std::vector<std::uint16_t> wide_; // a row of them
};

// The picture of a PNG file's bytes, as the decoders of other formats give
// theirs (see PictureDecoder::decode()).
Image readPng(std::span<const std::uint8_t> bytes);

} // namespace dm
