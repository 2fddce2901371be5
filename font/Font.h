#pragma once

#include "font/CharSet.h"
#include "font/Glyph.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dm::font {

inline constexpr int kMinPixels = 4;
inline constexpr int kMaxPixels = 255;
inline constexpr int kDefaultPixels = 16;
inline constexpr int kDefaultDpi = 141;

// The size asked for: a pixel em height, or points at a resolution.
struct FontSize {
    enum class Unit { Pixels, Points };
    Unit unit = Unit::Pixels;
    int value = kDefaultPixels;
    int dpi = kDefaultDpi;
    bool given = true; // false: the default, which a bitmap font of one strike overrides

    // The em height in pixels this size comes to.
    int pixels() const;
};

struct Rendering {
    bool antialias = false; // grey coverage, kept where it reaches `coverage`
    int coverage = 128;
};

enum class Missing { Skip, Notdef };

// A font file opened with FreeType: TrueType and OpenType (face `index` of a
// collection), BDF, PCF (also gzip-compressed) and OpenType bitmap fonts.
// TrueType outlines are hinted with the version 35 interpreter and rendered
// in FreeType's mono mode unless grey coverage is asked for.
class Font {
public:
    // Reads the file whole; errors name the file: it cannot be read, it is no
    // font FreeType knows, it is damaged, or it has no face `index`.
    static Font open(const std::string& path, int index = 0);
    // The same for bytes already in memory (gzip-packed or not); `name` stands
    // for the file in messages.
    static Font fromBytes(std::vector<std::uint8_t> bytes, const std::string& name, int index = 0);

    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();

    const std::string& name() const;
    std::string family() const;
    std::string style() const;
    int faceCount() const;
    bool scalable() const;
    // The pixel sizes of a bitmap font's strikes, ascending.
    std::vector<int> strikes() const;

    // Sets the size: out of 4..255 pixels, or a size a bitmap font has no
    // strike of, throws dm::Error naming the file (and the sizes it has).
    void setSize(const FontSize& size);
    int pixelSize() const;

    bool has(char32_t code) const;
    // The glyph of the character (or the font's .notdef glyph), in the size set.
    Glyph render(char32_t code, const Rendering& rendering, bool notdef = false) const;

    // Every character of the set the font has, and the rest as `missing` says.
    GlyphSet renderSet(const CharSet& chars, const Rendering& rendering, Missing missing) const;

    // A warning about the font itself (no Unicode character map), or empty.
    const std::string& warning() const;

private:
    struct State;
    explicit Font(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

// The bytes with a gzip layer taken off when they have one (a .pcf.gz), at
// most 256 MB unpacked; errors name the font.
std::vector<std::uint8_t> unpackedFontBytes(std::vector<std::uint8_t> bytes,
                                            const std::string& name);
// A file's bytes, unpacked as above; errors name the file.
std::vector<std::uint8_t> fontFileBytes(const std::string& path);

} // namespace dm::font
