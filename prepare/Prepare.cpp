#include "prepare/Prepare.h"

#include "base/Error.h"
#include "base/Text.h"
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

std::int32_t rounded(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<std::int32_t>((2 * numerator + denominator) / (2 * denominator));
}

// Where the oriented picture goes: the area of it that is used, and the
// place in the result it is sized into.
struct Layout {
    Size result;
    Area source;
    Area place;
};

// The layout of a w x h oriented picture in a result of the size resultSize() gives.
Layout layoutFor(std::int32_t w, std::int32_t h, Size result, const Options& o) {
    Layout layout{result, {0, 0, w, h}, {0, 0, result.width, result.height}};
    if (o.width == 0 || w == 0 || h == 0)
        return layout;
    const std::int32_t tw = o.width, th = o.height;
    const bool wider = std::int64_t{w} * th >= std::int64_t{h} * tw; // than the target
    switch (o.fit) {
    case Fit::Stretch:
        break;
    case Fit::Inside:
        if (wider)
            layout.place.height = std::max(1, rounded(std::int64_t{h} * tw, w));
        else
            layout.place.width = std::max(1, rounded(std::int64_t{w} * th, h));
        layout.place.x = (tw - layout.place.width) / 2;
        layout.place.y = (th - layout.place.height) / 2;
        break;
    case Fit::Fill:
        if (wider)
            layout.source.width = std::clamp(rounded(std::int64_t{tw} * h, th), 1, w);
        else
            layout.source.height = std::clamp(rounded(std::int64_t{th} * w, tw), 1, h);
        layout.source.x = (w - layout.source.width) / 2;
        layout.source.y = (h - layout.source.height) / 2;
        break;
    }
    return layout;
}

// The oriented picture's brightness, sized into the place the layout gives
// it; nothing when that is the picture as it stands.
std::optional<GreyPlane> sizedContent(const Image& picture, const Options& o,
                                      const Layout& layout) {
    const Area& s = layout.source;
    const Area& place = layout.place;
    const bool whole = s.x == 0 && s.y == 0 && s.width == place.width && s.height == place.height;
    const bool upright = o.rotate == 0 && !o.flipHorizontal && !o.flipVertical;
    if (upright && whole)
        return std::nullopt;
    const bool enlarges = place.width > s.width || place.height > s.height;
    const Enlarge enlarge = enlarges && isOneBit(picture) ? Enlarge::Nearest : Enlarge::Smooth;
    if (upright) // straight from the colours: no grey copy of a large picture
        return resize(picture, s, place.width, place.height, enlarge);
    GreyPlane oriented = orient(toGrey(picture), o.rotate, o.flipHorizontal, o.flipVertical);
    if (whole)
        return oriented;
    return resize(oriented, s, place.width, place.height, enlarge);
}

} // namespace

void checkOptions(const Options& o) {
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
    if (options.width != 0)
        return {options.width, options.height};
    return quarterTurn(options.rotate) ? Size{height, width} : Size{width, height};
}

Image prepare(const Image& picture, const Options& options) {
    int threshold = options.threshold;
    return prepare(picture, options, threshold);
}

Image prepare(const Image& picture, const Options& options, int& threshold) {
    const Size size = resultSize(picture.width(), picture.height(), options); // checks options
    threshold = options.threshold;
    const bool turned = quarterTurn(options.rotate);
    const Layout layout = layoutFor(turned ? picture.height() : picture.width(),
                                    turned ? picture.width() : picture.height(), size, options);

    const Color paper = options.invert ? kBlack : kWhite;
    const bool empty = picture.width() == 0 || picture.height() == 0;
    const bool covered =
        layout.place.width == layout.result.width && layout.place.height == layout.result.height;
    Image result = covered && !empty
                       ? Image(layout.result.width, layout.result.height, Image::Unset{})
                       : Image(layout.result.width, layout.result.height, paper);
    if (empty)
        return result;

    const std::optional<GreyPlane> sized = sizedContent(picture, options, layout);
    const GreyRows content = sized ? GreyRows(*sized) : GreyRows(picture);
    if (options.autoThreshold)
        threshold = otsuThreshold(content);
    tone(content, threshold, options.dither,
         Ink{&result, layout.place.x, layout.place.y, options.invert ? kWhite : kBlack, paper});
    return result;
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
