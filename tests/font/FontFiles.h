#pragma once

// Fonts of the Debian packages that make deps installs, and the test's own.
namespace dm::test {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline constexpr const char* kTerminusPcf = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";
inline constexpr const char* kTerminusOtb =
    "/usr/share/fonts/opentype/terminus/terminus-normal.otb";
inline constexpr const char* kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";
// Four glyphs (space, A, j, U+20AC) of 8 pixels whose bitmaps the tests know.
inline constexpr const char* kDotsBdf = DOTMASON_FONT_DATA "/dots.bdf";

} // namespace dm::test
