#pragma once

#include "picture/ColorRows.h"
#include "picture/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace dm {
// The largest side a picture is prepared to, in the window and on the command line.
inline constexpr std::int32_t kMaxPrepareSide = 4096;
} // namespace dm

namespace dm::prepare {

// How a picture is brought to the target size.
enum class Fit {
    Inside,  // keep the aspect, pad with white, centred
    Fill,    // keep the aspect, crop the centre
    Stretch, // both sides to the target
};

enum class Dither { None, FloydSteinberg, Atkinson, Bayer4, Bayer8 };

struct Options {
    std::int32_t width = 0, height = 0; // 0 x 0: keep the size
    Fit fit = Fit::Inside;
    int rotate = 0; // 0, 90, 180, 270 clockwise
    bool flipHorizontal = false, flipVertical = false;
    int threshold = 128;        // 0..255; a pixel darker than this is dark
    bool autoThreshold = false; // Otsu's threshold of the sized picture
    Dither dither = Dither::None;
    bool invert = false;

    bool operator==(const Options&) const = default;
};

// The picture made ready for a display: rotated, flipped, sized, toned or
// dithered, inverted, in that order. Every pixel of the result is kBlack or
// kWhite, in a full-colour picture of the default form. Options out of range
// throw dm::Error naming the value.
dm::Image prepare(const dm::Image& picture, const Options& options);
// As above, and tells the threshold used: the automatic one when asked for.
dm::Image prepare(const dm::Image& picture, const Options& options, int& threshold);

// The size prepare() gives a picture of width x height pixels.
struct Size {
    std::int32_t width = 0, height = 0;
};
Size resultSize(std::int32_t width, std::int32_t height, const Options& options);

// Whether prepare() with these options can work a row at a time: turning and
// a vertical mirror need the whole picture (a horizontal one mirrors each row).
bool preparesInRows(const Options& options);
// The same for these rows: also a vertical mirror when the rows can come
// bottom row first (an uncompressed BMP's can, a PNG's cannot).
bool preparesInRows(const Options& options, const ColorRows& rows);

// Opens a picture's rows from the top, afresh at each call: Otsu's threshold
// and the test whether a picture to be enlarged is black and white already
// read the picture before its rows are prepared.
using RowsOpener = std::function<std::unique_ptr<ColorRows>()>;

class Bands;

// The rows of prepare()'s result, to the pixel, worked out as they are asked
// for from rows read as they are needed: memory for a few rows of the picture
// and of the result, whatever the picture's size. For options and rows that
// preparesInRows(); options out of range throw dm::Error naming the value.
// The picture is read to its end, once, or twice for Otsu's threshold when
// the sized rows would take more than keepSized bytes.
class PreparedRows : public ColorRows {
public:
    static constexpr std::uint64_t kKeepSized = std::uint64_t{4} << 20;

    PreparedRows(RowsOpener open, const Options& options, std::uint64_t keepSized = kKeepSized);
    ~PreparedRows() override;

    // What preparing the rows of a picture of at most width x height pixels
    // keeps in memory at most, beside the reader of its rows, for a budget of
    // memory: rows of the source and of the result, the sizing's weights, the
    // dither's rows, and for Otsu's threshold the kept sized rows and a second
    // reader while the first is closed.
    static std::uint64_t memory(std::int32_t width, std::int32_t height, const Options& options,
                                std::uint64_t keepSized = kKeepSized);

    std::int32_t width() const override { return size_.width; }
    std::int32_t height() const override { return size_.height; }
    const Color* next() override;
    // The threshold used: the automatic one when asked for.
    int threshold() const { return threshold_; }

private:
    Size size_;
    int threshold_ = 128;
    std::unique_ptr<Bands> bands_;
    std::vector<Color> row_;
};

// Throws dm::Error naming the first value of the options that is out of range.
void checkOptions(const Options& options);

// Text forms shared by the command line and the settings file; each reader
// takes any letter case and throws dm::Error naming the value.
Fit fitFromText(std::string_view text);       // "inside" | "fill" | "stretch"
Dither ditherFromText(std::string_view text); // "none" | "floyd-steinberg" | "atkinson" |
                                              // "bayer4" | "bayer8"
int rotateFromText(std::string_view text);    // "0" | "90" | "180" | "270"
std::string_view fitText(Fit fit);
std::string_view ditherText(Dither dither);

} // namespace dm::prepare
