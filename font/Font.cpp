/*
 * Opens a font from a file or from memory with FreeType, sets its size and turns characters into
 * glyphs of one byte per pixel, 1 for ink. Bytes are unpacked if gzipped and kept in the State,
 * because the face goes on reading them. setSize has to succeed before render or renderSet, which
 * take outlines, strikes and metrics at the current size. Each render loads into the face's single
 * glyph slot, copies the bitmap out through copyInk and cuts it down with trimToInk, so the
 * methods of one Font share changing state even where they are const.
 */
#include "font/Font.h"

#include "base/Error.h"
#include "base/InputFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace dm::font {

namespace {

// No font comes near this; it keeps a damaged or hostile file from taking the memory.
constexpr std::size_t kMaxFontBytes = std::size_t{256} << 20;
// A glyph box larger than this on either side is a damaged font, not a glyph.
constexpr int kMaxGlyphSide = 4096;

Error fontError(const std::string& name, std::string_view reason) {
    return fileError("Cannot read font", name, reason);
}

// FreeType answers "unknown format" for a font whose tables reach past its end
// too: a file that starts as a font does is a damaged one, not something else.
bool startsAsAFont(const std::vector<std::uint8_t>& bytes) {
    // The first entry needs its explicit length: taken as a plain C string, it would end at its
    // leading zero byte and be empty, and an empty start matches every file.
    static constexpr std::string_view kStarts[] = {{"\0\1\0\0", 4}, "OTTO",      "true",
                                                   "ttcf",          "STARTFONT", "\1fcp"};
    const std::string_view start(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::any_of(std::begin(kStarts), std::end(kStarts),
                       [&](std::string_view s) { return start.starts_with(s); });
}

// The test with startsAsAFont has to come before the general one for the same error code. Without
// bytes, as setSize calls it, nothing can match and the general answer is given.
std::string freeTypeReason(FT_Error error, const std::vector<std::uint8_t>& bytes = {}) {
    if (error == FT_Err_Unknown_File_Format && startsAsAFont(bytes))
        return "It is cut short or damaged: it starts as a font file, but its tables cannot be "
               "read";
    if (error == FT_Err_Unknown_File_Format)
        return "It is no font file: not TrueType, OpenType, BDF or PCF";
    // FreeType numbers its stream errors for seek, skip, read and operation in a row, so the range
    // covers them together.
    if (error >= FT_Err_Invalid_Stream_Seek && error <= FT_Err_Invalid_Stream_Operation)
        return "It ends too soon: it is cut short, or no font file";
    if (error == FT_Err_Out_Of_Memory)
        return "There is not enough memory to read it";
    char text[80];
    std::snprintf(text, sizeof text, "The file is damaged (FreeType error 0x%02X)",
                  static_cast<unsigned>(error));
    return text;
}

std::vector<std::uint8_t> gunzip(const std::vector<std::uint8_t>& packed, const std::string& name) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        throw fontError(name, "There is not enough memory to unpack it");
    // Starts at four times the packed size but at least 64 KB: a 10 KB file gets 65536 bytes, not
    // 40960.
    std::vector<std::uint8_t> out(std::max<std::size_t>(packed.size() * 4, 1 << 16));
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    std::size_t have = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // The buffer grows before inflate is called, so there is room for output each time.
        // Z_BUF_ERROR below can then only mean that the input ran out.
        if (have == out.size()) {
            if (out.size() >= kMaxFontBytes) {
                inflateEnd(&z);
                throw fontError(name, "Unpacked it is larger than 256 MB, which no font is");
            }
            out.resize(std::min(out.size() * 2, kMaxFontBytes));
        }
        // Set anew on each pass, since the resize may have moved the buffer.
        z.next_out = out.data() + have;
        z.avail_out = static_cast<uInt>(out.size() - have);
        status = inflate(&z, Z_NO_FLUSH);
        have = out.size() - z.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&z);
            throw fontError(name, status == Z_BUF_ERROR ? "Its gzip data ends too soon"
                                                        : "Its gzip data is damaged");
        }
    }
    inflateEnd(&z);
    // Cuts off the unused tail, so that the size passed on to FreeType is that of the font alone.
    out.resize(have);
    return out;
}

// The strike's pixel size as users name it: its em height, else its line height.
int strikePixels(const FT_Bitmap_Size& size) {
    // y_ppem is in 64ths of a pixel, and adding 32 before the shift rounds to the nearest: 12.5
    // pixels are 800, and 832 >> 6 gives 13. The height is already in whole pixels.
    return size.y_ppem > 0 ? static_cast<int>((size.y_ppem + 32) >> 6) : size.height;
}

// One byte per pixel, 1 for ink, from any bitmap FreeType renders.
void copyInk(const FT_Bitmap& bitmap, FT_Library library, const Rendering& rendering, Glyph& g) {
    // A damaged bitmap font can announce a box without pixels behind it: it
    // draws as blank.
    const unsigned pitch = static_cast<unsigned>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
    // A mono row packs eight pixels to a byte, rounded up: 9 pixels need (9 + 7) / 8 = 2 bytes. A
    // grey row takes one byte per pixel.
    const unsigned needed =
        bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (bitmap.width + 7) / 8 : bitmap.width;
    // The row length is compared only for mono and grey bitmaps; in the other modes a pixel does
    // not take one byte, so the width would be the wrong measure.
    if (bitmap.buffer == nullptr || (bitmap.pixel_mode <= FT_PIXEL_MODE_GRAY && pitch < needed)) {
        g.width = g.height = 0;
        return;
    }
    g.width = static_cast<std::int32_t>(bitmap.width);
    g.height = static_cast<std::int32_t>(bitmap.rows);
    g.ink.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    if (g.ink.empty())
        return;
    // With a negative pitch the top row lies last in memory: for 3 rows and a pitch of -2, row 0
    // is at buffer + 4, row 1 at + 2 and row 2 at + 0.
    const auto rowOf = [](const FT_Bitmap& b, unsigned y) {
        const unsigned char* base =
            b.pitch < 0 ? b.buffer - static_cast<std::ptrdiff_t>(b.pitch) * (b.rows - 1) : b.buffer;
        return base + static_cast<std::ptrdiff_t>(b.pitch) * y;
    };
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // The leftmost pixel is the highest bit of its byte: pixel 10 is in byte 1, shifted down
        // by 7 - 2 = 5. The coverage threshold plays no part here.
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            const unsigned char* row = rowOf(bitmap, y);
            for (unsigned x = 0; x < bitmap.width; ++x)
                g.ink[y * bitmap.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
        return;
    }
    FT_Bitmap grey;
    // FT_Bitmap_Convert needs an initialised target, and FT_Bitmap_Done at the end may then be
    // called even when nothing was converted.
    FT_Bitmap_Init(&grey);
    const FT_Bitmap* source = &bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (FT_Bitmap_Convert(library, &bitmap, &grey, 1) != 0) {
            // The ink is still all zero at this point, so a glyph that cannot be converted ends up
            // blank after trimToInk.
            FT_Bitmap_Done(library, &grey);
            return;
        }
        source = &grey;
    }
    // Grey values are scaled to 0 to 255 before the comparison with the coverage: with 4 levels,
    // value 2 becomes 2 * 255 / 3 = 170, which is ink at a coverage of 128, while value 1 becomes
    // 85 and is not. The minimum of 2 prevents a division by zero.
    const int levels = std::max(2, static_cast<int>(source->num_grays));
    for (unsigned y = 0; y < source->rows; ++y) {
        const unsigned char* row = rowOf(*source, y);
        for (unsigned x = 0; x < source->width; ++x)
            g.ink[y * source->width + x] = row[x] * 255 / (levels - 1) >= rendering.coverage;
    }
    FT_Bitmap_Done(library, &grey);
}

// The box shrunk to the rows and columns that hold ink (none for a blank
// glyph): bitmap strikes come in full cells, and a GFX table stores every
// pixel of the box.
void trimToInk(Glyph& g) {
    // The bounds start inside out, so the first ink pixel sets all four, and an x1 still at -1
    // means there was none.
    std::int32_t x0 = g.width, x1 = -1, y0 = g.height, y1 = -1;
    for (std::int32_t y = 0; y < g.height; ++y)
        for (std::int32_t x = 0; x < g.width; ++x)
            if (g.at(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        // The advance is left alone: a space has no box but still moves the pen.
        g.width = g.height = g.left = g.top = 0;
        g.ink.clear();
        return;
    }
    if (x0 == 0 && y0 == 0 && x1 == g.width - 1 && y1 == g.height - 1)
        return;
    std::vector<std::uint8_t> ink;
    ink.reserve(static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1));
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x)
            ink.push_back(g.at(x, y));
    // The old box must stay in place until its pixels have been copied, because the width is what
    // locates a pixel in the ink; only then do ink and box change together.
    g.ink = std::move(ink);
    // The ink must not move relative to the pen: a box with left 0 and top 12 whose ink fills
    // columns 1 to 5 and rows 3 to 11 becomes left 1, top 9, 5 x 9. The top goes down because it
    // counts upwards from the baseline.
    g.left += x0;
    g.top -= y0;
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
}

} // namespace

int FontSize::pixels() const {
    if (unit == Unit::Pixels)
        return value;
    // A point is 1/72 inch: 12 points at 96 DPI are 16 pixels, and 10 points are 13.33, rounded to
    // 13.
    return static_cast<int>(std::lround(static_cast<double>(value) * dpi / 72.0));
}

struct Font::State {
    std::string name;
    std::vector<std::uint8_t> bytes; // FreeType reads the face from here while it lives
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Stays 0 until setSize succeeds.
    int pixels = 0;
    std::string warning;

    // The face goes before its library, and the bytes, being a member, are released only after
    // this body has run. The null checks allow for a State that fromBytes abandons halfway by
    // throwing.
    ~State() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::Font(std::unique_ptr<State> state) : s_(std::move(state)) {}
// Defaulted here, where State is a complete type, as unique_ptr needs in order to delete it. A
// Font moved from has no State left and may only be destroyed or assigned to.
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

std::vector<std::uint8_t> unpackedFontBytes(std::vector<std::uint8_t> bytes,
                                            const std::string& name) {
    // Tells gzip by its two leading bytes, not by the file's name. Anything else passes through
    // unchanged, so bytes that are already unpacked can be given again.
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)
        return gunzip(bytes, name);
    return bytes;
}

namespace {

std::vector<std::uint8_t> readFontFile(const std::string& path) {
    InputFile file(path);
    // The check that follows can notice a file that is too long only if readRest returns more than
    // kMaxFontBytes for it.
    auto bytes = readRest<std::vector<std::uint8_t>>(file, kMaxFontBytes);
    if (bytes.size() > kMaxFontBytes)
        throw fontError(path, "It is larger than 256 MB, which no font is");
    return bytes;
}

} // namespace

std::vector<std::uint8_t> fontFileBytes(const std::string& path) {
    return unpackedFontBytes(readFontFile(path), path);
}

Font Font::open(const std::string& path, int index) {
    // The bytes go on still packed, since fromBytes does the unpacking.
    return fromBytes(readFontFile(path), path, index);
}

Font Font::fromBytes(std::vector<std::uint8_t> bytes, const std::string& name, int index) {
    // The State owns the library and the face from the start, so a throw at any later step
    // releases whatever has been set up.
    auto s = std::make_unique<State>();
    s->name = name;
    s->bytes = unpackedFontBytes(std::move(bytes), name);
    // Tested after unpacking, so that a gzip file holding nothing is caught as well.
    if (s->bytes.empty())
        throw fontError(name, "The file is empty");
    if (FT_Init_FreeType(&s->library) != 0)
        throw fontError(name, "The font renderer cannot start");
    // The version 35 interpreter hints stems to whole pixels, as a 1-bit display needs.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    // Set before the face is opened. The result is ignored: a FreeType that refuses the property
    // goes on with its default interpreter.
    FT_Property_Set(s->library, "truetype", "interpreter-version", &interpreter);
    FT_Face face = nullptr;
    // FreeType does not copy these bytes, so s->bytes must not be changed or resized from here on.
    // Moving the Font is no problem, as the State itself stays where it is.
    const FT_Error error = FT_New_Memory_Face(s->library, s->bytes.data(),
                                              static_cast<FT_Long>(s->bytes.size()), index, &face);
    // Opening with index -1 only asks how many faces there are, which lets the message name the
    // valid range: for face 7 of a collection of four it says 0 to 3.
    if (error == FT_Err_Invalid_Argument && index > 0) {
        FT_Face probe = nullptr;
        long count = 0;
        if (FT_New_Memory_Face(s->library, s->bytes.data(), static_cast<FT_Long>(s->bytes.size()),
                               -1, &probe) == 0) {
            count = probe->num_faces;
            FT_Done_Face(probe);
        }
        throw fontError(name, "It has no face " + std::to_string(index) + " (its faces are 0 to " +
                                  std::to_string(std::max(0L, count - 1)) + ")");
    }
    if (error != 0)
        throw fontError(name, freeTypeReason(error, s->bytes));
    s->face = face;
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes <= 0)
        throw fontError(name, "It has neither outlines nor bitmap strikes");
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (face->num_charmaps > 0) {
            // From here on has and render look codes up in this map, so a code means what the
            // font's own encoding makes of it, not a Unicode character.
            FT_Set_Charmap(face, face->charmaps[0]);
            s->warning = "the font has no Unicode character map: codes are the font's own";
        } else {
            s->warning = "the font has no character map";
        }
    }
    return Font(std::move(s));
}

const std::string& Font::name() const {
    return s_->name;
}

std::string Font::family() const {
    // FreeType leaves the name null when the font gives none, and a std::string cannot be made
    // from null.
    return s_->face->family_name ? s_->face->family_name : "";
}

std::string Font::style() const {
    return s_->face->style_name ? s_->face->style_name : "";
}

int Font::faceCount() const {
    return static_cast<int>(s_->face->num_faces);
}

bool Font::scalable() const {
    return FT_IS_SCALABLE(s_->face);
}

// Sorted and without repeats, so a position in this list is not FreeType's strike index; setSize
// searches available_sizes itself.
std::vector<int> Font::strikes() const {
    std::vector<int> sizes;
    for (int i = 0; i < s_->face->num_fixed_sizes; ++i)
        sizes.push_back(strikePixels(s_->face->available_sizes[i]));
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

void Font::setSize(const FontSize& size) {
    FT_Face face = s_->face;
    const int pixels = size.pixels();
    const std::string asked = size.unit == FontSize::Unit::Pixels
                                  ? std::to_string(pixels) + " pixels"
                                  : std::to_string(size.value) + " points at " +
                                        std::to_string(size.dpi) + " DPI (" +
                                        std::to_string(pixels) + " pixels)";
    if (!scalable()) {
        int chosen = -1;
        // A font with a single strike is used at that strike when the user named no size, whatever
        // the default in size would ask for.
        if (!size.given && face->num_fixed_sizes == 1)
            chosen = 0;
        for (int i = 0; i < face->num_fixed_sizes && chosen < 0; ++i)
            if (strikePixels(face->available_sizes[i]) == pixels)
                chosen = i;
        // Line heights are tried only after no em height matched. A strike with an em of 13 and
        // lines of 16 is found by 13, and by 16 too unless another strike has an em of 16.
        for (int i = 0; i < face->num_fixed_sizes && chosen < 0; ++i)
            if (face->available_sizes[i].height == pixels)
                chosen = i;
        if (chosen < 0) {
            std::string list;
            for (int px : strikes())
                list += (list.empty() ? "" : ", ") + std::to_string(px);
            throw fileError("Cannot use font", s_->name,
                            "It is a bitmap font without a size of " + asked + "; its sizes are " +
                                list + " pixels");
        }
        if (FT_Select_Size(face, chosen) != 0)
            throw fontError(s_->name, "Its bitmap strike is damaged");
        // Records the strike's own size, not the one asked: a strike found by its line height of
        // 16 may report 13.
        s_->pixels = strikePixels(face->available_sizes[chosen]);
        return;
    }
    // Only outlines are held to this range, as a bitmap font's strikes set their own limits.
    // Points are judged by their pixels: 2 points at 96 DPI come to 3 and are refused.
    if (pixels < kMinPixels || pixels > kMaxPixels)
        throw Error("The size " + asked + " is out of range: a font is made at 4 to 255 pixels");
    // Points go to FreeType in 64ths, 12 as 768, and unrounded by pixels(), so 10 points at 96 DPI
    // are requested as 13.33 pixels while pixelSize says 13. A width of 0 means the same as the
    // height.
    const FT_Error error =
        size.unit == FontSize::Unit::Pixels
            ? FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels))
            : FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size.value) * 64,
                               static_cast<FT_UInt>(size.dpi), static_cast<FT_UInt>(size.dpi));
    if (error != 0)
        throw fontError(s_->name, freeTypeReason(error));
    s_->pixels = pixels;
}

int Font::pixelSize() const {
    return s_->pixels;
}

bool Font::has(char32_t code) const {
    // Index 0 is the font's glyph for missing characters, so it stands for "not there".
    return FT_Get_Char_Index(s_->face, code) != 0;
}

Glyph Font::render(char32_t code, const Rendering& rendering, bool notdef) const {
    FT_Face face = s_->face;
    // With notdef the font's replacement glyph is drawn, yet the result keeps the code asked for,
    // so a table still has an entry under that code.
    const FT_UInt index = notdef ? 0 : FT_Get_Char_Index(face, code);
    const FT_Int32 target = rendering.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_RENDER | target);
    // Covers a slot that still holds an outline after loading, since copyInk can read only
    // bitmaps.
    if (error == 0 && face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
        error = FT_Render_Glyph(face->glyph,
                                rendering.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
    if (error != 0)
        throw fontError(s_->name, "The glyph of " + codeName(code) + " is damaged");
    const FT_GlyphSlot slot = face->glyph;
    // Checked before copyInk reserves memory for width times height.
    if (slot->bitmap.width > kMaxGlyphSide || slot->bitmap.rows > kMaxGlyphSide)
        throw fontError(s_->name, "The glyph of " + codeName(code) + " is " +
                                      std::to_string(slot->bitmap.width) + " x " +
                                      std::to_string(slot->bitmap.rows) +
                                      " pixels, more than any font at 255 pixels");
    Glyph g;
    g.code = code;
    copyInk(slot->bitmap, s_->library, rendering, g);
    // The offsets have to be set before trimToInk, which shifts them by the rows and columns it
    // removes and zeroes them for a blank glyph.
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // The advance is in 64ths of a pixel and is rounded to the nearest: 7.5 pixels are 480, and
    // 512 >> 6 gives 8.
    g.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    trimToInk(g);
    return g;
}

GlyphSet Font::renderSet(const CharSet& chars, const Rendering& rendering, Missing missing) const {
    const FT_Size_Metrics& m = s_->face->size->metrics;
    GlyphSet set;
    set.ascent = static_cast<std::int32_t>((m.ascender + 32) >> 6);
    // FreeType's descender is negative below the baseline, so it is negated to give a count of
    // rows: -192 becomes 192, and 224 >> 6 gives 3.
    set.descent = static_cast<std::int32_t>((-m.descender + 32) >> 6);
    set.lineHeight = static_cast<std::int32_t>((m.height + 32) >> 6);
    if (set.lineHeight <= 0)
        set.lineHeight = set.ascent + set.descent;
    // Without a space in the font, a third of the pixel size stands in, at least 1: at 16 pixels
    // that is 5.
    set.spaceAdvance = has(U' ') ? render(U' ', rendering).advance : std::max(1, s_->pixels / 3);
    set.glyphs.reserve(chars.size());
    std::size_t found = 0;
    for (char32_t code : chars) {
        if (has(code)) {
            set.glyphs.push_back(render(code, rendering));
            ++found;
            continue;
        }
        // A missing character is listed even when the replacement glyph is drawn for it, so the
        // caller can still report it.
        set.missing.push_back(code);
        if (missing == Missing::Notdef)
            set.glyphs.push_back(render(code, rendering, true));
    }
    // Replacement glyphs do not count, so a table of nothing but those is refused, as is an empty
    // request. A set that is returned therefore holds at least one glyph, which fixedHeaderText
    // needs for its first and last codes.
    if (found == 0)
        throw fileError("Cannot make a table of font", s_->name,
                        "It has none of the characters asked for (" + codeList(chars, 4) + ")");
    return set;
}

const std::string& Font::warning() const {
    return s_->warning;
}

} // namespace dm::font
