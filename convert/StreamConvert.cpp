#include "convert/StreamConvert.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "convert/PixelBytes.h"
#include "picture/Bmp.h"
#include "picture/BmpFormat.h"
#include "picture/FileBytes.h"

#include <algorithm>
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
    if (info.runLength())
        return std::nullopt;
    const std::uint32_t offset = pixelOffset(info, palette.size());
    if (offset > file.size() || file.size() - offset < pixelBytesNeeded(info))
        throw Error(kStreamReadError);

    FileLines lines(file, info, palette, offset, layout);
    return convertLines(layout, static_cast<std::int32_t>(info.width), info.rows(), lines, path,
                        input, state);
}

} // namespace dm
