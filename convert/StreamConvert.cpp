#include "convert/StreamConvert.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "convert/PixelBytes.h"
#include "picture/Bmp.h"
#include "picture/BmpFormat.h"
#include "picture/FileBytes.h"
#include "picture/PictureRows.h"
#include "picture/Rle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace dm {

namespace {

using namespace bmp;

// The bytes of either layout formed from a picture's rows as they come.
class RowLines : public LineSource {
public:
    RowLines(ColorRows& rows, Layout layout)
        : rows_(rows), horizontal_(layout == Layout::Horizontal), width_(rows.width()),
          height_(rows.height()), bits_(8 * static_cast<std::size_t>(rowByteCount(width_))) {}

    void next(std::uint8_t* out) override {
        if (horizontal_) {
            packColorBits(rows_.next(), width_, out);
            ++at_;
            return;
        }
        const int rows = std::min(8, height_ - at_);
        at_ += rows;
        formBand(width_, rows, bits_.data(), out, [&](int) { return rows_.next(); });
    }

private:
    ColorRows& rows_;
    bool horizontal_;
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> bits_;
    std::int32_t at_ = 0; // the next row from the top
};

// A run-length picture expanded into the bits of the horizontal layout, one a
// pixel, rows from the top: an eighth of the picture's pixels in bytes.
class RunLengthBits : public LineSource {
public:
    RunLengthBits(const Info& info, const std::vector<Color>& palette, Layout layout)
        : horizontal_(layout == Layout::Horizontal), width_(static_cast<std::int32_t>(info.width)),
          height_(info.rows()), rowBytes_(static_cast<std::size_t>(rowByteCount(width_))),
          bits_(rowBytes_ * static_cast<std::size_t>(height_) + 8), fourBit_(info.bitCount == 4) {
        const std::array<Color, 256> table = colorTable(palette);
        for (std::size_t i = 0; i < table.size(); ++i)
            dark_[i] = pixelBit(table[i]);
    }

    // What walkRle() tells, rows in file order (bottom first).
    void run(std::int32_t y, std::int32_t x, std::int32_t count, std::uint8_t first,
             std::uint8_t second) {
        std::uint8_t* row = rowBits(y);
        if (dark_[first] == dark_[second]) {
            setBits(row, x, count, dark_[first]);
            return;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t at = x + i;
            row[at / 8] |= static_cast<std::uint8_t>(dark_[i % 2 ? second : first] << (7 - at % 8));
        }
    }
    void literal(std::int32_t y, std::int32_t x, std::int32_t count, const std::uint8_t* bytes) {
        std::uint8_t* row = rowBits(y);
        for (std::int32_t i = 0; i < count; ++i) {
            const unsigned index = !fourBit_ ? bytes[i]
                                   : i % 2   ? bytes[i / 2] & 0x0Fu
                                             : unsigned{bytes[i / 2]} >> 4;
            const std::int32_t at = x + i;
            row[at / 8] |= static_cast<std::uint8_t>(dark_[index] << (7 - at % 8));
        }
    }

    void next(std::uint8_t* out) override {
        const std::uint8_t* top = bits_.data() + static_cast<std::size_t>(at_) * rowBytes_;
        if (horizontal_) {
            std::memcpy(out, top, rowBytes_);
            ++at_;
            return;
        }
        const int rows = std::min(8, height_ - at_);
        formBandFromRowBits(top, rowBytes_, rows, width_, out);
        at_ += rows;
    }

private:
    std::uint8_t* rowBits(std::int32_t y) {
        return bits_.data() + static_cast<std::size_t>(height_ - 1 - y) * rowBytes_;
    }

    // Sets `count` bits from column x on when `dark`; the leftmost column is
    // bit 7. Eight bytes at a time, without a branch on the data: the rows
    // are followed by eight spare bytes, and bits outside the run are OR-ed
    // with 0.
    static void setBits(std::uint8_t* row, std::int32_t x, std::int32_t count, bool dark) {
        const std::uint64_t on = std::uint64_t{0} - dark;
        for (; count > 0;) {
            const int n = std::min(count, 56);
            std::uint64_t word;
            std::memcpy(&word, row + x / 8, 8);
            word = __builtin_bswap64(word) | ((~std::uint64_t{0} << (64 - n)) >> (x % 8) & on);
            word = __builtin_bswap64(word);
            std::memcpy(row + x / 8, &word, 8);
            x += n;
            count -= n;
        }
    }

    bool horizontal_;
    std::int32_t width_;
    std::int32_t height_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> bits_;
    bool fourBit_;
    std::array<std::uint8_t, 256> dark_{}; // 1 for an index whose colour gives a 1 bit
    std::int32_t at_ = 0;
};

// A run-length BMP expanded into one bit a pixel; nothing for any other file.
std::optional<ConversionOutcome>
convertRunLengthBmp(Layout layout, InputFile& file, std::span<const std::uint8_t> head,
                    const std::string& path, ConversionInput& input, ConversionState& state) {
    if (file.size() > kMaxPictureFileSize || head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const std::optional<Head> read = readHead(head);
    // Run-length data is expanded into a bit a pixel: only within the limits.
    if (!read || !read->info.runLength() || !fitsLimits(read->info.width, read->info.rows()))
        return std::nullopt;
    const Info& info = read->info;
    const std::uint32_t offset = read->offset;
    if (offset > file.size())
        throw Error(kStreamReadError);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(file.size() - offset));
    data.resize(file.readAt(offset, data.data(), data.size()));
    RunLengthBits bits(info, read->palette, layout);
    walkRle(std::span<const std::uint8_t>(data), info.bitCount,
            static_cast<std::int32_t>(info.width), info.rows(), bits);
    data = {};
    return convertLines(layout, static_cast<std::int32_t>(info.width), info.rows(), bits, path,
                        input, state);
}

} // namespace

ConversionOutcome convertPictureRows(Layout layout, ColorRows& rows, const std::string& path,
                                     ConversionInput& input, ConversionState& state) {
    RowLines lines(rows, layout);
    return convertLines(layout, rows.width(), rows.height(), lines, path, input, state);
}

std::optional<ConversionOutcome> convertFileRows(Layout layout, const std::string& path,
                                                 ConversionInput& input, ConversionState& state) {
    // Opened and refused as the picture reader opens and refuses it.
    InputFile file(path);
    std::vector<std::uint8_t> head(static_cast<std::size_t>(pictureHeadSize(file)));
    head.resize(file.readAt(0, head.data(), head.size()));
    if (std::optional<ConversionOutcome> outcome =
            convertRunLengthBmp(layout, file, head, path, input, state))
        return outcome;
    const std::unique_ptr<ColorRows> rows = openPictureRows(std::move(file), head);
    if (!rows)
        return std::nullopt;
    return convertPictureRows(layout, *rows, path, input, state);
}

} // namespace dm
