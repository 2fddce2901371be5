/*
 * Turns a colour picture into a two-colour one of a chosen size, either whole from an Image or row
 * by row from a reader that can be opened again. Both routes check the options through
 * resultSize(), compute a placement, choose how to enlarge, and give Bands a function that opens
 * the brightness rows. prepare() can also turn and flip by way of a grey plane; PreparedRows
 * handles only what row order allows, and may open its input up to three times: for the black and
 * white check, the histogram and the output.
 */
#include "prepare/Prepare.h"

#include "base/Error.h"
#include "base/Text.h"
#include "picture/PictureRows.h"
#include "prepare/Bands.h"
#include "prepare/Grey.h"
#include "prepare/PrepareChoices.h"
#include "prepare/Resize.h"
#include "prepare/Tone.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace dm::prepare {

namespace {

// The value of the word, or dm::Error naming the text and the words there are.
template <class Table>
auto fromWord(const Table& table, std::string_view text, std::string_view what) {
    if (const auto value = choiceByWord(table, text))
        return *value;
    throw Error("Unknown " + std::string(what) + " \"" + std::string(text) + "\" (" +
                choiceWords(table) + ")");
}

} // namespace

void checkOptions(const Options& o) {
    // Both sides are zero or neither is, which is why the rest of the code tests the width alone
    // to see whether a target size was given.
    if (o.width < 0 || o.height < 0 || (o.width == 0) != (o.height == 0))
        throw Error("Target size " + std::to_string(o.width) + " x " + std::to_string(o.height) +
                    " is not valid (both sides at least 1, or 0 x 0 to keep the size)");
    checkPictureSize(o.width, o.height);
    if (o.rotate != 0 && o.rotate != 90 && o.rotate != 180 && o.rotate != 270)
        throw Error("Rotation " + std::to_string(o.rotate) + " is not 0, 90, 180 or 270");
    if (o.threshold < 0 || o.threshold > 255)
        throw Error("Threshold " + std::to_string(o.threshold) + " is not between 0 and 255");
    if (!isChoice(kFits, o.fit) || !isChoice(kDithers, o.dither))
        throw Error("Unknown fit or dithering value");
}

Size resultSize(std::int32_t width, std::int32_t height, const Options& options) {
    checkOptions(options);
    // A target size describes the picture after turning, so it is not swapped. Without one, 640 x
    // 480 turned by 90 gives 480 x 640.
    if (options.width != 0)
        return {options.width, options.height};
    return quarterTurn(options.rotate) ? Size{height, width} : Size{width, height};
}

Image prepare(const Image& picture, const Options& options) {
    int threshold = options.threshold;
    return prepare(picture, options, threshold);
}

bool preparesInRows(const Options& options) {
    // A left-right mirror stays within one row, so ColorGreyRows can do it; a turn or a top-bottom
    // flip needs rows in another order.
    return options.rotate == 0 && !options.flipVertical;
}

bool preparesInRows(const Options& options, const ColorRows& rows) {
    return options.rotate == 0 && (!options.flipVertical || rows.canComeFromBottom());
}

Image prepare(const Image& picture, const Options& options, int& threshold) {
    const Size size = resultSize(picture.width(), picture.height(), options); // checks options
    // Set before the early return, so that the caller gets a value for an empty picture too.
    threshold = options.threshold;
    if (picture.width() == 0 || picture.height() == 0)
        return Image(size.width, size.height, options.invert ? kBlack : kWhite);
    const bool turned = quarterTurn(options.rotate);
    // The placement is in the coordinates of the turned picture, so a quarter turn swaps the sides
    // passed in.
    const Placement placement =
        placementFor(turned ? picture.height() : picture.width(),
                     turned ? picture.width() : picture.height(), size, options);
    // Turned or mirrored, the picture is worked on as a grey plane; upright,
    // straight from its colours, a row at a time.
    std::optional<GreyPlane> oriented;
    if (!preparesInRows(options))
        oriented =
            orient(toGrey(picture), options.rotate, options.flipHorizontal, options.flipVertical);
    // Bands calls this twice when it has to read the picture again for an automatic threshold, so
    // each call starts a new reader at the top. The captured references hold because bands does
    // not outlive this function.
    const GreyOpener open = [&]() -> std::unique_ptr<GreySource> {
        if (oriented)
            return std::make_unique<PlaneRows>(*oriented);
        return std::make_unique<ColorGreyRows>(std::make_unique<ImageRows>(picture),
                                               options.flipHorizontal);
    };
    // Smoothing would put greys between the pixels of a black and white picture. The size test
    // comes first because isOneBit() may have to look at every pixel.
    const Enlarge enlarge =
        placement.enlarges() && isOneBit(picture) ? Enlarge::Nearest : Enlarge::Smooth;
    // With no limit on kept bytes, sized rows are kept for the second pass instead of being sized
    // twice. The picture is already in memory, so there is no file to read to its end.
    Bands bands(open, placement, options, enlarge, {~std::uint64_t{0}, false});
    // The pixels can start unset because bands.next() writes the full width of each row, paper
    // included.
    Image result(size.width, size.height, Image::Unset{});
    for (std::int32_t y = 0; y < result.height(); ++y)
        bands.next(result.row(y));
    threshold = bands.threshold();
    return result;
}

namespace {

// The rows as the opener gives them, the first time those already opened;
// with `fromBottom`, bottom row first (those opened first already are).
class Reopener {
public:
    Reopener(RowsOpener open, std::unique_ptr<ColorRows> first, bool fromBottom)
        : open_(std::move(open)), first_(std::move(first)), fromBottom_(fromBottom) {}
    std::unique_ptr<ColorRows> operator()() {
        // Moving from first_ leaves it null, so later calls go on to open a new reader.
        if (first_)
            return std::move(first_);
        std::unique_ptr<ColorRows> opened = open_();
        if (fromBottom_ && opened && opened->canComeFromBottom())
            opened->fromBottom();
        else if (fromBottom_)
            opened.reset(); // a file that changed between two readings of it
        return opened;
    }

private:
    RowsOpener open_;
    std::unique_ptr<ColorRows> first_;
    bool fromBottom_;
};

// Uses up the rows it looks at, stopping at the first one with a grey or coloured pixel, so the
// caller needs a new reader afterwards.
bool blackAndWhite(ColorRows& rows) {
    if (rows.oneBitFile())
        return true;
    for (std::int32_t y = 0; y < rows.height(); ++y)
        if (hasGrey(rows.next(), rows.width()))
            return false;
    return true;
}

} // namespace

// An estimate from the sizes alone: 1000 x 800 kept at its size with a fixed threshold comes to
// 32,000 + 96,000 + 38,400 + 65,536 = 231,936 bytes.
std::uint64_t PreparedRows::memory(std::int32_t width, std::int32_t height, const Options& options,
                                   std::uint64_t keepSized) {
    const auto side = [](std::int32_t n) { return static_cast<std::uint64_t>(std::max(n, 0)); };
    const Size result =
        options.width != 0 ? Size{options.width, options.height} : Size{width, height};
    // A source column: its brightness, the sizing's input row, its sums and
    // weights. A result column: its colours and brightness, the sizing's
    // taps and sums, a dither's error rows or Bayer levels. A row of either:
    // the vertical weights and taps.
    std::uint64_t bytes = 32 * side(width) + 96 * side(result.width) +
                          24 * (side(height) + side(result.height)) + (std::uint64_t{64} << 10);
    // Bands may keep up to keepSized bytes of sized rows, or else read again; its start() then
    // opens the second reader before the first is released.
    if (options.autoThreshold)
        bytes += keepSized + pictureRowsMemory(width);
    return bytes;
}

PreparedRows::PreparedRows(RowsOpener open, const Options& options, std::uint64_t keepSized) {
    std::unique_ptr<ColorRows> first = open();
    // Must come before any row is read. The options have to satisfy preparesInRows() for these
    // rows, since no turn is applied here.
    if (options.flipVertical)
        first->fromBottom();
    const std::int32_t w = first->width(), h = first->height();
    size_ = resultSize(w, h, options); // checks options
    threshold_ = options.threshold;
    // For an empty picture bands_ stays null and next() keeps returning this row of paper.
    row_.assign(static_cast<std::size_t>(size_.width), options.invert ? kBlack : kWhite);
    if (w == 0 || h == 0)
        return;
    const Placement placement = placementFor(w, h, size_, options);
    Enlarge enlarge = Enlarge::Smooth;
    if (placement.enlarges()) {
        if (blackAndWhite(*first))
            enlarge = Enlarge::Nearest;
        // The check may have read some rows, so the reader is dropped and Reopener opens a new one
        // from the top.
        first.reset();
    }
    // Reopener holds a unique_ptr and cannot be copied, while std::function needs a copyable
    // target; the shared pointer also lets copies agree on whether the first reader is spent.
    auto rows = std::make_shared<Reopener>(std::move(open), std::move(first), options.flipVertical);
    const GreyOpener grey = [rows, w, h,
                             mirrored = options.flipHorizontal]() -> std::unique_ptr<GreySource> {
        std::unique_ptr<ColorRows> opened = (*rows)();
        // A file that changed between two readings of it.
        if (!opened || opened->width() != w || opened->height() != h)
            throw Error(kStreamReadError);
        return std::make_unique<ColorGreyRows>(std::move(opened), mirrored);
    };
    bands_ =
        std::make_unique<Bands>(grey, placement, options, enlarge, BandMemory{keepSized, true});
    // The Bands constructor has finished its histogram pass by now, so this is the threshold
    // actually used.
    threshold_ = bands_->threshold();
}

PreparedRows::~PreparedRows() = default;

const Color* PreparedRows::next() {
    // Each call writes over the same buffer, so a caller that needs an earlier row must copy it
    // first.
    if (bands_)
        bands_->next(row_.data());
    return row_.data();
}

Fit fitFromText(std::string_view text) {
    return fromWord(kFits, text, "fit");
}

Dither ditherFromText(std::string_view text) {
    return fromWord(kDithers, text, "dithering");
}

int rotateFromText(std::string_view text) {
    if (const auto turn = choiceByWord(kRotations, text))
        return *turn;
    throw Error("Rotation \"" + std::string(text) + "\" is not " + choiceWords(kRotations));
}

std::string_view fitText(Fit fit) {
    return choiceOf(kFits, fit).word;
}

std::string_view ditherText(Dither dither) {
    return choiceOf(kDithers, dither).word;
}

} // namespace dm::prepare
