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
    // Whether the rows can come bottom row first (see fromBottom()).
    virtual bool canComeFromBottom() const { return false; }
    // Has the rows come bottom row first; asked before the first row, and
    // only of rows that canComeFromBottom().
    virtual void fromBottom() {}
};

// The rows of a picture in memory.
class ImageRows : public ColorRows {
public:
    explicit ImageRows(const Image& picture) : picture_(picture) {}
    std::int32_t width() const override { return picture_.width(); }
    std::int32_t height() const override { return picture_.height(); }
    const Color* next() override {
        const std::int32_t y = at_++;
        return picture_.row(bottomFirst_ ? picture_.height() - 1 - y : y);
    }
    bool oneBitFile() const override { return picture_.form().bitCount == 1; }
    bool canComeFromBottom() const override { return true; }
    void fromBottom() override { bottomFirst_ = true; }

private:
    const Image& picture_;
    std::int32_t at_ = 0;
    bool bottomFirst_ = false;
};

} // namespace dm
