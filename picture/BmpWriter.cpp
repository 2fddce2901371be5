/*
 * Turns an Image into the bytes of a BMP file, built in memory. writeBmp() has writtenForm()
 * settle a header, depth and colour table that can be written, works out where the pixel data
 * starts, and fills a zeroed Out buffer of the exact final size by offset. The rows then go
 * through writeRow(), sharing one NearestIndex so that its cache carries over from row to row.
 * Bytes that are not written stay zero, which the row padding and the packed pixels rely on.
 */
#include "picture/Bmp.h"

#include "base/Error.h"
#include "picture/BmpFormat.h"

#include <array>

namespace dm {
namespace {

using namespace bmp;
using Header = PictureForm::Header;
using Compression = PictureForm::Compression;

constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 dots an inch

// The form the file gets: the picture's own where it can be written as it
// stands, otherwise 24 bits with the same header kind.
PictureForm writtenForm(const PictureForm& own) {
    PictureForm f = own;
    if (f.header == Header::None)
        f.header = Header::Info40;
    const bool indexed = f.bitCount == 1 || f.bitCount == 4 || f.bitCount == 8;
    const bool masked = f.bitCount == 16 || f.bitCount == 32;
    bool keep = false;
    if (f.compression == Compression::None)
        keep = indexed ? !f.palette.empty() : f.bitCount == 24 || masked;
    else if (f.compression == Compression::BitFields)
        keep = masked && f.header != Header::Os2 &&
               areUsableMasks(f.redMask, f.greenMask, f.blueMask, f.bitCount);
    if (keep && f.header == Header::Os2 && masked)
        f.header = Header::Info40; // the OS/2 header knows no 16 or 32 bits
    // Run-length forms, an indexed depth without a table and masks that cannot be used all land
    // here. An OS/2 header is kept, since it can describe 24 bits.
    if (!keep) {
        f.bitCount = 24;
        f.compression = Compression::None;
    }
    // Trimming the table keeps an index within its bits: a 4-bit picture with 20 colours keeps the
    // first 16, so no index spills into the neighbouring pixel.
    if (f.bitCount > 8)
        f.palette.clear();
    else if (f.palette.size() > (std::size_t{1} << f.bitCount))
        f.palette.resize(std::size_t{1} << f.bitCount);
    // Masks left over from another form would otherwise end up in the headers of 52 bytes and
    // more, which have fields for them.
    if (f.compression != Compression::BitFields)
        f.redMask = f.greenMask = f.blueMask = 0;
    // The OS/2 header holds the height in 16 bits without a sign, so it cannot mark rows as stored
    // from the top.
    if (f.header == Header::Os2)
        f.topDown = false;
    return f;
}

// A buffer of fixed size written at absolute offsets, numbers low byte first as BMP stores them.
// Offsets are not checked, so the size given must cover the furthest write.
class Out {
public:
    explicit Out(std::size_t size) : bytes_(size, 0) {}
    void u16(std::size_t at, std::uint32_t v) {
        bytes_[at] = v & 0xFF;
        bytes_[at + 1] = (v >> 8) & 0xFF;
    }
    void u32(std::size_t at, std::uint32_t v) {
        u16(at, v & 0xFFFF);
        u16(at + 2, v >> 16);
    }
    std::uint8_t* at(std::size_t i) { return bytes_.data() + i; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Nearest table colour by distance in RGB, with a cache because pictures
// repeat few colours. Only entries as dark as the pixel are considered while
// the table has any, so that a saved picture gives the display the same bits:
// black ink on a blue and red table goes to red, not to the blue next to it.
class NearestIndex {
public:
    explicit NearestIndex(const std::vector<Color>& palette) : palette_(palette) {
        // search() may leave out one side of isDark() only if the table has an entry on the other,
        // so both are noted once here.
        for (Color entry : palette_)
            (isDark(entry) ? holdsDark_ : holdsLight_) = true;
    }

    std::uint8_t operator()(Color c) {
        if (c == last_.color && last_.used)
            return last_.index;
        // The shifts fold green and blue into the low 12 bits; without them colours differing only
        // in blue would share a slot. The mask picks a slot only because 4096 is a power of two.
        Slot& s = cache_[(c ^ (c >> 11) ^ (c >> 19)) & (cache_.size() - 1)];
        // Different colours can meet in one slot, so the stored colour is compared and the
        // newcomer replaces it.
        if (!s.used || s.color != c)
            s = {c, search(c), true};
        last_ = s;
        return s.index;
    }

private:
    struct Slot {
        Color color = 0;
        std::uint8_t index = 0;
        // Tells an empty slot from one that holds black, as both have colour 0.
        bool used = false;
    };

    // With a table of black and white, rgb(200, 200, 120) is 0x78C8C8 and so dark: it goes to
    // black at squared distance 94400, although white is nearer at 24275.
    std::uint8_t search(Color c) const {
        const bool dark = isDark(c);
        const bool sideHeld = dark ? holdsDark_ : holdsLight_;
        std::size_t best = 0;
        std::int64_t bestDistance = -1;
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            if (sideHeld && isDark(palette_[i]) != dark)
                continue;
            const std::int64_t dr = redOf(c) - redOf(palette_[i]);
            const std::int64_t dg = greenOf(c) - greenOf(palette_[i]);
            const std::int64_t db = blueOf(c) - blueOf(palette_[i]);
            const std::int64_t d = dr * dr + dg * dg + db * db;
            // The strict comparison gives a tie to the lower index, so duplicate entries resolve
            // to the first.
            if (bestDistance < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return static_cast<std::uint8_t>(best);
    }

    // Held by reference: the table must outlive this object and stay unchanged, or cached indexes
    // no longer match it.
    const std::vector<Color>& palette_;
    bool holdsDark_ = false;
    bool holdsLight_ = false;
    std::array<Slot, 4096> cache_{};
    Slot last_;
};

void writeRow(const Color* src, std::uint8_t* dst, std::int32_t width, const PictureForm& f,
              NearestIndex& nearest) {
    switch (f.bitCount) {
    case 24:
        for (std::int32_t x = 0; x < width; ++x, dst += 3) {
            dst[0] = blueOf(src[x]);
            dst[1] = greenOf(src[x]);
            dst[2] = redOf(src[x]);
        }
        return;
    case 16:
    case 32: {
        // Without bit fields writtenForm() has zeroed the masks, so the format's default layout
        // for the depth is used.
        const bool own = f.compression == Compression::BitFields;
        const std::uint32_t* def = f.bitCount == 16 ? kDefault16 : kDefault32;
        const Channel r(own ? f.redMask : def[0]);
        const Channel g(own ? f.greenMask : def[1]);
        const Channel b(own ? f.blueMask : def[2]);
        const std::size_t size = f.bitCount / 8;
        for (std::int32_t x = 0; x < width; ++x, dst += size) {
            const std::uint32_t v =
                r.write(redOf(src[x])) | g.write(greenOf(src[x])) | b.write(blueOf(src[x]));
            // Low byte first: a 16-bit value 0x7C1F is stored as 1F 7C.
            for (std::size_t i = 0; i < size; ++i)
                dst[i] = (v >> (8 * i)) & 0xFF;
        }
        return;
    }
    default: {
        const int bits = f.bitCount;
        const int perByte = 8 / bits;
        // The leftmost pixel takes the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by 0.
        // The OR needs dst to start out zero.
        for (std::int32_t x = 0; x < width; ++x)
            dst[x / perByte] |= nearest(src[x]) << (8 - bits * (x % perByte + 1));
    }
    }
}

} // namespace

std::vector<std::uint8_t> writeBmp(const Image& image) {
    if (image.width() == 0 || image.height() == 0)
        throw Error("A picture without pixels cannot be saved as a bitmap");
    const PictureForm f = writtenForm(image.form());
    const bool os2 = f.header == Header::Os2;
    const std::uint32_t infoSize = headerSize(f.header);
    // Only the 40-byte header needs room for three masks behind it; the longer ones count them in
    // their own size.
    const std::size_t maskBytes =
        f.compression == Compression::BitFields && infoSize == 40 ? 12 : 0;
    const std::size_t entrySize = os2 ? 3 : 4;
    // For example, 256 colours behind a 40-byte header put the pixels at 14 + 40 + 1024 = 1078.
    const std::size_t offset =
        kFileHeaderSize + infoSize + maskBytes + f.palette.size() * entrySize;
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    const std::uint64_t stride = rowStride(width, f.bitCount);
    const std::uint64_t dataSize = stride * static_cast<std::uint64_t>(height);

    Out out(offset + dataSize);
    out.at(0)[0] = 'B';
    out.at(0)[1] = 'M';
    out.u32(2, static_cast<std::uint32_t>(offset + dataSize));
    out.u32(10, static_cast<std::uint32_t>(offset));
    const std::size_t h = kFileHeaderSize;
    out.u32(h, infoSize);
    if (os2) {
        out.u16(h + 4, width);
        out.u16(h + 6, height);
        out.u16(h + 8, 1);
        out.u16(h + 10, f.bitCount);
    } else {
        out.u32(h + 4, width);
        // A negative height marks rows stored from the top; the cast keeps its two's complement,
        // so -2 is written as 0xFFFFFFFE.
        out.u32(h + 8, static_cast<std::uint32_t>(f.topDown ? -height : height));
        out.u16(h + 12, 1);
        out.u16(h + 14, f.bitCount);
        out.u32(h + 16, f.compression == Compression::BitFields ? kBitFields : kRgb);
        out.u32(h + 20, static_cast<std::uint32_t>(dataSize));
        out.u32(h + 24, kPixelsPerMetre);
        out.u32(h + 28, kPixelsPerMetre);
        out.u32(h + 32, static_cast<std::uint32_t>(f.palette.size()));
        // Masks sit inside the longer headers and right after the 40-byte one.
        if (infoSize >= 52 || maskBytes != 0) {
            out.u32(h + 40, f.redMask);
            out.u32(h + 44, f.greenMask);
            out.u32(h + 48, f.blueMask);
        }
        if (infoSize >= 108)
            out.u32(h + 56, 0x73524742); // colour space: sRGB
        if (infoSize >= 124)
            out.u32(h + 108, 4); // rendering intent: pictures
    }
    std::size_t at = h + infoSize + maskBytes;
    // Entries are blue, green, red; in the four-byte kind the last byte stays zero.
    for (Color c : f.palette) {
        out.at(at)[0] = blueOf(c);
        out.at(at)[1] = greenOf(c);
        out.at(at)[2] = redOf(c);
        at += entrySize;
    }

    NearestIndex nearest(f.palette);
    for (std::int32_t y = 0; y < height; ++y) {
        // Image rows run from the top, while the file starts with the bottom row unless topDown is
        // set: of 3 rows, row 0 is stored as row 2.
        const std::int32_t stored = f.topDown ? y : height - 1 - y;
        writeRow(image.row(y), out.at(offset + stride * static_cast<std::uint64_t>(stored)), width,
                 f, nearest);
    }
    return out.take();
}

} // namespace dm
