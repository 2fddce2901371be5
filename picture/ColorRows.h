#pragma once

#include "picture/Image.h"

#include <cstdint>

namespace dm {

// A picture's rows in colours, one at a time from the top: a picture in
// memory, or a file read as the rows are asked for, so that whoever takes
// the rows needs memory for a few of them and not for the picture.
class ColorRows {
public:
    virtual ~ColorRows() = default;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // The next row, width() colours, valid until the next call. A row read
    // from a file may throw dm::Error.
    virtual const Color* next() = 0;
    // Whether the rows come from a 1-bit file (whose two colours may be any).
    virtual bool oneBitFile() const { return false; }
};

// The rows of a picture in memory.
class ImageRows : public ColorRows {
public:
    explicit ImageRows(const Image& picture) : picture_(picture) {}
    std::int32_t width() const override { return picture_.width(); }
    std::int32_t height() const override { return picture_.height(); }
    const Color* next() override { return picture_.row(at_++); }
    bool oneBitFile() const override { return picture_.form().bitCount == 1; }

private:
    const Image& picture_;
    std::int32_t at_ = 0;
};

} // namespace dm
