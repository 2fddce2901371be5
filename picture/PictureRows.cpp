#include "picture/PictureRows.h"

#include "base/Error.h"
#include "picture/BmpFormat.h"
#include "picture/DeclaredSize.h"
#include "picture/Png.h"

#include <algorithm>
#include <vector>

namespace dm {

namespace {

using namespace bmp;

constexpr std::uint64_t kHeadBytes = std::uint64_t{64} << 10;
// What one read of BMP pixel rows asks for, at least eight rows.
constexpr std::uint64_t kBlockBytes = std::uint64_t{256} << 10;

bool isPng(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return head.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), head.begin());
}

// The rows of an uncompressed BMP, top row first, read from the file a block
// of rows at a time.
class BmpRows : public ColorRows {
public:
    BmpRows(InputFile file, const Info& info, const std::vector<Color>& palette,
            std::uint32_t offset)
        : file_(std::move(file)), info_(info), decoder_(info, palette), offset_(offset),
          width_(static_cast<std::int32_t>(info.width)), height_(info.rows()),
          stride_(rowStride(info.width, info.bitCount)),
          rowPixelBytes_((static_cast<std::uint64_t>(info.width) * info.bitCount + 7) / 8),
          blockRows_(static_cast<std::int32_t>(std::max<std::uint64_t>(8, kBlockBytes / stride_))),
          block_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(blockRows_)),
          colors_(static_cast<std::size_t>(width_)) {}

    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    bool oneBitFile() const override { return info_.bitCount == 1; }
    // Rows are read a block at a time in either direction.
    bool canComeFromBottom() const override { return true; }
    void fromBottom() override { bottomFirst_ = true; }
    const Color* next() override {
        const std::int32_t y = bottomFirst_ ? height_ - 1 - at_++ : at_++;
        decoder_.decode(fileRow(info_.topDown() ? y : height_ - 1 - y), colors_.data());
        return colors_.data();
    }

private:
    // Stored row r (file order), loading the block that holds it when needed.
    const std::uint8_t* fileRow(std::int32_t r) {
        if (r < first_ || r >= first_ + loaded_) {
            // Rows asked for against the file's order (top first from a
            // bottom-up file) are read backwards: the block ends at the row asked for.
            const bool forward = info_.topDown() != bottomFirst_;
            const std::int32_t first = forward ? r : std::max(0, r - blockRows_ + 1);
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

    InputFile file_;
    const Info info_;
    const RowDecoder decoder_;
    std::uint32_t offset_;
    std::int32_t width_;
    std::int32_t height_;
    std::uint64_t stride_;
    std::uint64_t rowPixelBytes_;
    std::int32_t blockRows_;
    std::vector<std::uint8_t> block_;
    std::vector<Color> colors_;
    std::int32_t at_ = 0; // rows given so far
    bool bottomFirst_ = false;
    std::int32_t first_ = 0;
    std::int32_t loaded_ = 0;
};

// The rows of a PNG that is not interlaced, decoded as they are asked for.
class PngRows : public ColorRows {
public:
    explicit PngRows(InputFile file)
        : file_(std::make_unique<InputFile>(std::move(file))), reader_(*file_),
          colors_(static_cast<std::size_t>(reader_.width())) {}

    bool interlaced() const { return reader_.interlaced(); }
    std::int32_t width() const override { return reader_.width(); }
    std::int32_t height() const override { return reader_.height(); }
    const Color* next() override {
        try {
            reader_.readRow(colors_.data());
        } catch (const PictureDecoder::Unreadable& unreadable) {
            throw pictureReadError(file_->path(), unreadable.reason);
        }
        return colors_.data();
    }

private:
    std::unique_ptr<InputFile> file_; // where the reader reads from: it must not move
    PngReader reader_;
    std::vector<Color> colors_;
};

std::unique_ptr<ColorRows> openPngRows(InputFile file, std::span<const std::uint8_t> head) {
    const std::string path = file.path();
    std::unique_ptr<PngRows> rows;
    try {
        // Before libspng, which refuses the largest sizes in words of its own.
        if (const std::optional<PictureSize> size = declaredSize(head, PictureFormat::Png))
            checkRowWidth(size->width, size->height);
        rows = std::make_unique<PngRows>(std::move(file));
    } catch (const PictureDecoder::Unreadable& unreadable) {
        throw pictureReadError(path, unreadable.reason);
    } catch (const PictureTooLarge& tooLarge) {
        throw pictureReadError(path, tooLarge.what());
    }
    if (rows->interlaced())
        return nullptr;
    return rows;
}

std::unique_ptr<ColorRows> openBmpRows(InputFile file, std::span<const std::uint8_t> bytes) {
    const std::optional<Head> head = readHead(bytes);
    // Rows wider than a picture held may be are refused by the reader of the whole.
    if (!head || head->info.runLength() || head->info.width > kMaxSide)
        return nullptr;
    if (head->offset > file.size() || file.size() - head->offset < pixelBytesNeeded(head->info))
        throw Error(kStreamReadError);
    return std::make_unique<BmpRows>(std::move(file), head->info, head->palette, head->offset);
}

} // namespace

std::uint64_t pictureHeadSize(const InputFile& file) {
    return std::min(file.size(), kHeadBytes);
}

std::unique_ptr<ColorRows> openPictureRows(InputFile file, std::span<const std::uint8_t> head) {
    if (isPng(head))
        return openPngRows(std::move(file), head);
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M')
        return openBmpRows(std::move(file), head);
    return nullptr;
}

std::unique_ptr<ColorRows> openPictureRows(const std::string& path) {
    InputFile file(path);
    std::vector<std::uint8_t> head(static_cast<std::size_t>(pictureHeadSize(file)));
    head.resize(file.readAt(0, head.data(), head.size()));
    return openPictureRows(std::move(file), head);
}

std::uint64_t pictureRowsMemory(std::int32_t width) {
    // A BMP keeps a block of file rows and a row of colours; a PNG libspng's
    // rows and buffers and a row of colours.
    const std::uint64_t colours = std::uint64_t{4} * static_cast<std::uint64_t>(width);
    return std::max(kBlockBytes + 8 * colours, PngReader::rowMemory(width)) + colours;
}

} // namespace dm
