#include "convert/StreamConvert.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "convert/PixelBytes.h"
#include "picture/Bmp.h"
#include "picture/BmpFormat.h"
#include "picture/FileBytes.h"
#include "picture/Rle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace dm {

namespace {

using namespace bmp;

// Enough for every header and the largest colour table.
constexpr std::size_t kHeadBytes = std::size_t{64} << 10;
// What one read of pixel rows asks for, at least eight rows.
constexpr std::uint64_t kBlockBytes = std::uint64_t{256} << 10;

// The rows of an uncompressed BMP, top row first, read from the file a block
// of rows at a time and formed into the bytes of either layout.
class FileLines : public LineSource {
public:
    FileLines(InputFile& file, const Info& info, const std::vector<Color>& palette,
              std::uint32_t offset, Layout layout)
        : file_(file), info_(info), decoder_(info, palette), offset_(offset),
          horizontal_(layout == Layout::Horizontal), width_(static_cast<std::int32_t>(info.width)),
          height_(info.rows()), stride_(rowStride(info.width, info.bitCount)),
          rowPixelBytes_((static_cast<std::uint64_t>(info.width) * info.bitCount + 7) / 8),
          blockRows_(static_cast<std::int32_t>(std::max<std::uint64_t>(8, kBlockBytes / stride_))),
          block_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(blockRows_)),
          colors_(static_cast<std::size_t>(width_)),
          bits_(8 * static_cast<std::size_t>(rowByteCount(width_))) {}

    void next(std::uint8_t* out) override {
        if (horizontal_) {
            packColorBits(colors(at_++), width_, out);
            return;
        }
        const std::int32_t top = at_;
        const int rows = std::min(8, height_ - top);
        at_ += rows;
        formBand(width_, rows, bits_.data(), out, [&](int k) { return colors(top + k); });
    }

private:
    // Row y from the top in colours, valid until the next row is asked for.
    const Color* colors(std::int32_t y) {
        decoder_.decode(fileRow(info_.topDown() ? y : height_ - 1 - y), colors_.data());
        return colors_.data();
    }

    // Stored row r (file order), loading the block that holds it when needed.
    const std::uint8_t* fileRow(std::int32_t r) {
        if (r < first_ || r >= first_ + loaded_) {
            // Rows are asked for top first: from a bottom-up file that means
            // backwards, so the block ends at the row asked for.
            const std::int32_t first = info_.topDown() ? r : std::max(0, r - blockRows_ + 1);
            const std::int32_t count = std::min(blockRows_, height_ - first);
            const std::uint64_t at = offset_ + stride_ * static_cast<std::uint64_t>(first);
            const std::uint64_t needed =
                stride_ * static_cast<std::uint64_t>(count - 1) + rowPixelBytes_;
            const std::size_t wanted = static_cast<std::size_t>(
                std::min(stride_ * static_cast<std::uint64_t>(count), file_.size() - at));
            if (wanted < needed || file_.readAt(at, block_.data(), wanted) < needed)
                throw Error(kStreamReadError); // the file shrank since it was opened
            first_ = first;
            loaded_ = count;
        }
        return block_.data() + stride_ * static_cast<std::uint64_t>(r - first_);
    }

    InputFile& file_;
    const Info& info_;
    const RowDecoder decoder_;
    std::uint32_t offset_;
    bool horizontal_;
    std::int32_t width_;
    std::int32_t height_;
    std::uint64_t stride_;
    std::uint64_t rowPixelBytes_;
    std::int32_t blockRows_;
    std::vector<std::uint8_t> block_;
    std::vector<Color> colors_;
    std::vector<std::uint8_t> bits_;
    std::int32_t at_ = 0; // the next row from the top
    std::int32_t first_ = 0;
    std::int32_t loaded_ = 0;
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

} // namespace

std::optional<ConversionOutcome> convertBmpFile(Layout layout, const std::string& path,
                                                ConversionInput& input, ConversionState& state) {
    // Opened and refused as the picture reader opens and refuses it.
    InputFile file(path);
    if (file.size() > kMaxPictureFileSize)
        return std::nullopt;
    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kHeadBytes)));
    head.resize(file.readAt(0, head.data(), head.size()));
    Info info;
    std::vector<Color> palette;
    try {
        info = readHeader(head);
        palette = readPalette(head, info);
    } catch (const Error&) {
        return std::nullopt;
    }
    const std::uint32_t offset = pixelOffset(info, palette.size());
    if (info.runLength()) {
        if (offset > file.size())
            throw Error(kStreamReadError);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(file.size() - offset));
        data.resize(file.readAt(offset, data.data(), data.size()));
        RunLengthBits bits(info, palette, layout);
        walkRle(std::span<const std::uint8_t>(data), info.bitCount,
                static_cast<std::int32_t>(info.width), info.rows(), bits);
        data = {};
        return convertLines(layout, static_cast<std::int32_t>(info.width), info.rows(), bits, path,
                            input, state);
    }
    if (offset > file.size() || file.size() - offset < pixelBytesNeeded(info))
        throw Error(kStreamReadError);

    FileLines lines(file, info, palette, offset, layout);
    return convertLines(layout, static_cast<std::int32_t>(info.width), info.rows(), lines, path,
                        input, state);
}

} // namespace dm
