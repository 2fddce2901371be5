/*
 * Decodes a BMP held in memory into an Image. Header, stored palette and pixel offset are settled
 * first; uncompressed rows then pass through a RowDecoder, while run-length data goes through
 * walkRle() into a sink that paints the image's rows. Table pictures take their colours from a
 * 256-entry copy of the palette, so no index a pixel can hold needs a bounds test. Both paths
 * lengthen the palette to the highest index they met, and the form that records it is attached
 * last.
 */
#include "picture/Bmp.h"

#include "picture/BmpFormat.h"
#include "picture/Rle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace dm {
namespace {

using namespace bmp;

// The colours of every byte of a 1 or 4-bit row: eight or two pixels each,
// high bits first.
template <int Bits> struct ByteColors {
    static constexpr int kPixels = 8 / Bits;
    std::array<std::array<Color, kPixels>, 256> of;

    explicit ByteColors(const std::array<Color, 256>& table) {
        constexpr unsigned mask = (1u << Bits) - 1;
        // At 4 bits, byte 0x2F gives entry 2 for its first pixel (shift 4) and entry 15 for its
        // second (shift 0).
        for (unsigned b = 0; b < 256; ++b)
            for (int i = 0; i < kPixels; ++i)
                of[b][i] = table[(b >> (8 - Bits * (i + 1))) & mask];
    }

    void row(const std::uint8_t* src, Color* dst, std::int32_t width) const {
        const auto whole = static_cast<std::size_t>(width / kPixels);
        for (std::size_t i = 0; i < whole; ++i)
            std::memcpy(dst + i * kPixels, of[src[i]].data(), sizeof(of[0]));
        // Five 4-bit pixels are two whole bytes and one pixel of the third. Copying that byte's
        // full entry would write past the row's end.
        if (width % kPixels != 0)
            std::copy_n(of[src[whole]].data(), width % kPixels, dst + whole * kPixels);
    }
};

// 24-bit pixels are stored blue, green, red: read four bytes and turn them
// round. The last pixel of a row may end the file, so it is read on its own.
void read24(const std::uint8_t* src, Color* dst, std::int32_t width, std::int32_t from = 0) {
    // A four-byte read borrows the next pixel's first byte, so the loop must stop one pixel early.
    const std::int32_t wide = width - 1;
    for (std::int32_t x = from; x < wide; ++x) {
        std::uint32_t v;
        std::memcpy(&v, src + 3 * x, 4);
        // On a little-endian processor the bytes 10 20 30 and a borrowed 40 (hex) load as
        // 0x40302010. Swapped, that is 0x10203040, and the shift drops the borrowed byte:
        // 0x00102030, blue high and red low.
        dst[x] = __builtin_bswap32(v) >> 8;
    }
    const std::uint8_t* last = src + 3 * wide;
    dst[wide] = rgb(last[2], last[1], last[0]);
}

#if defined(__x86_64__)
// The same, four pixels a shuffle, on processors that have one (nearly all).
__attribute__((target("ssse3"))) void read24Shuffled(const std::uint8_t* src, Color* dst,
                                                     std::int32_t width) {
    // An index of -1 makes the shuffle write a zero byte, so the top byte of each colour is 0, as
    // in read24().
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    std::int32_t x = 0;
    // Sixteen bytes are read for twelve: stop while four more are the row's.
    for (; 3 * x + 16 <= 3 * width; x += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_shuffle_epi8(bytes, order));
    }
    read24(src, dst, width, x);
}
#endif

void readMaskedRow(const std::uint8_t* src, Color* dst, std::int32_t width, int bits,
                   const std::array<std::uint32_t, 3>& masks) {
    // A shortcut for speed only: an 8-bit field comes out of Channel::read() unchanged, so both
    // ways give the same colours.
    if (bits == 32 && masks[0] == kDefault32[0] && masks[1] == kDefault32[1] &&
        masks[2] == kDefault32[2]) {
        for (std::int32_t x = 0; x < width; ++x, src += 4)
            dst[x] = rgb(src[2], src[1], src[0]);
        return;
    }
    const Channel r(masks[0]), g(masks[1]), b(masks[2]);
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t v = bits == 16 ? le16(src + 2 * x) : le32(src + 4 * x);
        dst[x] = rgb(r.read(v), g.read(v), b.read(v));
    }
}

Image readRows(std::span<const std::uint8_t> bytes, const Info& h, std::uint32_t offset,
               std::vector<Color>& palette) {
    // The offset is tested first because the unsigned subtraction would wrap. Together the tests
    // cover every row, and the decoder makes no bounds checks of its own.
    if (offset > bytes.size() || bytes.size() - offset < pixelBytesNeeded(h))
        throwCutShort();
    const std::uint64_t stride = rowStride(h.width, h.bitCount);
    const auto rowAt = [&](std::int32_t r) { return bytes.data() + offset + stride * r; };
    Image image(static_cast<std::int32_t>(h.width), h.rows(), Image::Unset{});
    const std::int32_t height = image.height();
    const RowDecoder decoder(h, palette);
    // Bottom-up files store the lowest row first: with three rows, stored row 0 becomes image row
    // 2.
    for (std::int32_t r = 0; r < height; ++r)
        decoder.decode(rowAt(r), image.row(h.topDown() ? r : height - 1 - r));
    // A full table already covers every index, which spares the second pass. That pass reads the
    // stored rows again because the decoded colours no longer tell which index they came from.
    if (h.bitCount <= 8 && palette.size() < (std::size_t{1} << h.bitCount)) {
        unsigned highest = 0;
        for (std::int32_t r = 0; r < height; ++r)
            highest = std::max(highest, highestIndex(rowAt(r), image.width(), h.bitCount));
        growPalette(palette, highest);
    }
    return image;
}

} // namespace

// At most one of the optional tables is filled, by bit depth; 8-bit rows use the plain table
// directly.
struct bmp::RowDecoder::Tables {
    std::array<Color, 256> table;
    std::optional<ByteColors<4>> pairs;
    std::optional<ByteColors<1>> eights;
};

bmp::RowDecoder::RowDecoder(const Info& h, const std::vector<Color>& palette)
    : width_(static_cast<std::int32_t>(h.width)), bits_(h.bitCount), masks_(pixelMasks(h)) {
#if defined(__x86_64__)
    // Asked at run time because the x86-64 baseline does not promise SSSE3; only read24Shuffled()
    // is compiled for it.
    shuffle_ = __builtin_cpu_supports("ssse3");
#endif
    // Above 8 bits tables_ stays null, and decode() does not touch it for those depths.
    if (bits_ > 8)
        return;
    tables_ = std::make_unique<Tables>();
    tables_->table = colorTable(palette);
    if (bits_ == 4)
        tables_->pairs.emplace(tables_->table);
    else if (bits_ == 1)
        tables_->eights.emplace(tables_->table);
}

// Defined here because unique_ptr needs the complete Tables to delete it, and the header only
// declares that type.
bmp::RowDecoder::~RowDecoder() = default;

void bmp::RowDecoder::decode(const std::uint8_t* src, Color* dst) const {
    switch (bits_) {
    case 24:
#if defined(__x86_64__)
        if (shuffle_) {
            read24Shuffled(src, dst, width_);
            break;
        }
#endif
        read24(src, dst, width_);
        break;
    case 16:
    case 32:
        readMaskedRow(src, dst, width_, bits_, masks_);
        break;
    case 8:
        for (std::int32_t x = 0; x < width_; ++x)
            dst[x] = tables_->table[src[x]];
        break;
    case 4:
        tables_->pairs->row(src, dst, width_);
        break;
    // Stands for 1 bit, the one depth left after the header checks.
    default:
        tables_->eights->row(src, dst, width_);
    }
}

namespace {

// Run-length data told straight into the picture's rows: runs become fills,
// literals table look-ups.
class ColorRows {
public:
    // Image and table are kept by reference and must outlive this object. The pair table is built
    // for 8-bit data too, though only 4-bit literals use it.
    ColorRows(Image& image, const std::array<Color, 256>& table, int bits)
        : image_(image), table_(table), pairs_(table), bits_(bits) {}

    // Paints count pixels that alternate between two indices, starting with first; equal indices
    // make a plain fill. y counts from the bottom row. Nothing is clipped here, so the caller must
    // keep the run inside the picture.
    void run(std::int32_t y, std::int32_t x, std::int32_t count, std::uint8_t first,
             std::uint8_t second) {
        Color* dst = row(y) + x;
        // A single pixel never shows the second index, so that index must not grow the palette.
        highest_ = std::max<unsigned>(highest_, count > 1 ? std::max(first, second) : first);
        if (first == second) {
            // Short runs are the common case in busy pictures: eight stores
            // that later pixels overwrite cost less than a loop of unknown length.
            const Color c = table_[first];
            // The second test keeps the extra stores inside the row: at width 20 a run of 3 may
            // start at x = 12 this way, but at 13 it takes the exact fill.
            if (count <= kShort && x + kShort <= image_.width()) {
                for (int i = 0; i < kShort; ++i)
                    dst[i] = c;
            } else {
                std::fill_n(dst, count, c);
            }
            return;
        }
        const Color a = table_[first], b = table_[second];
        for (std::int32_t i = 0; i + 1 < count; i += 2) {
            dst[i] = a;
            dst[i + 1] = b;
        }
        // A run of 5 gets four pixels from the loop, and the fifth is again the first colour.
        if (count % 2 != 0)
            dst[count - 1] = a;
    }

    // Here count is in pixels, not bytes: 8-bit data has one byte for each, 4-bit data two pixels
    // a byte, high half first.
    void literal(std::int32_t y, std::int32_t x, std::int32_t count, const std::uint8_t* bytes) {
        Color* dst = row(y) + x;
        if (bits_ == 8) {
            std::uint8_t most = 0;
            for (std::int32_t i = 0; i < count; ++i) {
                most = std::max(most, bytes[i]);
                dst[i] = table_[bytes[i]];
            }
            highest_ = std::max<unsigned>(highest_, most);
            return;
        }
        pairs_.row(bytes, dst, count);
        highest_ = std::max(highest_, highestIndex(bytes, count, 4));
    }

    unsigned highest() const { return highest_; }

private:
    static constexpr int kShort = 8;

    // Turns a row counted from the bottom into an image row. No top-down case is needed, as the
    // header check refuses run-length data stored that way.
    Color* row(std::int32_t y) { return image_.row(image_.height() - 1 - y); }

    Image& image_;
    const std::array<Color, 256>& table_;
    const ByteColors<4> pairs_;
    int bits_;
    unsigned highest_ = 0;
};

Image readRunLength(std::span<const std::uint8_t> bytes, const Info& h, std::uint32_t offset,
                    std::vector<Color>& palette) {
    // Only the start can be checked beforehand: pixelBytesNeeded() counts uncompressed rows and
    // says nothing about the length of run-length data.
    if (offset > bytes.size())
        throwCutShort();
    Image image(static_cast<std::int32_t>(h.width), h.rows(), Image::Unset{});
    const std::array<Color, 256> table = colorTable(palette);
    ColorRows rows(image, table, h.bitCount);
    walkRle(bytes.subspan(offset), h.bitCount, image.width(), image.height(), rows);
    growPalette(palette, rows.highest());
    return image;
}

} // namespace

Image readBmp(std::span<const std::uint8_t> bytes) {
    const Info h = readHeader(bytes);
    std::vector<Color> palette = readPalette(bytes, h);
    // Must come before the pixels are read, since both readers may lengthen the palette and a
    // computed offset would then move.
    const std::uint32_t offset = pixelOffset(h, palette.size());
    Image image = h.runLength() ? readRunLength(bytes, h, offset, palette)
                                : readRows(bytes, h, offset, palette);

    PictureForm form;
    form.header = headerKind(h.size);
    form.bitCount = h.bitCount;
    form.compression = h.compression == kRle8        ? PictureForm::Compression::Rle8
                       : h.compression == kRle4      ? PictureForm::Compression::Rle4
                       : h.compression == kBitFields ? PictureForm::Compression::BitFields
                                                     : PictureForm::Compression::None;
    // Moved only now, after the readers have grown it, so the form holds the lengthened table.
    form.palette = std::move(palette);
    // Only masks the file itself gave are recorded; pixels read with the default layout leave the
    // form's mask fields untouched.
    if (h.compression == kBitFields) {
        form.redMask = h.masks[0];
        form.greenMask = h.masks[1];
        form.blueMask = h.masks[2];
    }
    form.topDown = h.topDown();
    image.setForm(std::move(form));
    return image;
}

} // namespace dm
