/*
 * Draws lines, rectangles, ellipses and rounded rectangles into an image as horizontal spans,
 * applying pen, brush and mode to one span at a time. Every span goes through clipSpan(), which
 * cuts it to the picture and marks the 32-pixel tiles it touches; takeChanged() later hands those
 * tiles out as areas and clears them. The figures share drawFigure(), which works out the columns
 * and the inside of each row before painting, while lineTo() walks steps from the last pen
 * position. Spans are half-open, and a line or figure paints no pixel twice, because in the NotXor
 * mode a second pass would undo the first.
 */
#include "editor/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace dm {

namespace {

// Run lengths of a patterned pen, alternating on and off, starting on.
struct Pattern {
    std::array<std::int32_t, 6> runs{};
    // With a count of 0 the pen has no pattern and is on everywhere; otherwise period is the sum
    // of the first count runs.
    std::int32_t count = 0;
    std::int32_t period = 0;
};

Pattern patternOf(PenStyle style) {
    Pattern p;
    switch (style) {
    case PenStyle::Dash:
        p.runs = {6, 2};
        p.count = 2;
        break;
    case PenStyle::Dot:
        p.runs = {2, 2};
        p.count = 2;
        break;
    case PenStyle::DashDot:
        p.runs = {6, 2, 2, 2};
        p.count = 4;
        break;
    case PenStyle::DashDotDot:
        p.runs = {6, 2, 2, 2, 2, 2};
        p.count = 6;
        break;
    default:
        break;
    }
    for (std::int32_t i = 0; i < p.count; ++i)
        p.period += p.runs[static_cast<std::size_t>(i)];
    return p;
}

// Subtracts the runs in turn until the position falls inside one; even runs are on. For DashDot
// (6, 2, 2, 2, period 12) index 21 is position 9, which lies in the third run, so it is on. The
// index must not be negative, and the test for a count of 0 also keeps the remainder from dividing
// by a period of 0.
bool patternOn(const Pattern& p, std::int64_t index) {
    if (p.count == 0)
        return true;
    std::int64_t at = index % p.period;
    for (std::int32_t i = 0; i < p.count; ++i) {
        at -= p.runs[static_cast<std::size_t>(i)];
        if (at < 0)
            return i % 2 == 0;
    }
    return true;
}

// The hatch is anchored to the picture's origin and repeats every 8 pixels, not to the figure, so
// the lines of neighbouring figures meet. Rising lines compare with 7 so that they run through
// opposite corners of each 8 x 8 cell, from (0, 7) to (7, 0), as falling ones run from (0, 0) to
// (7, 7).
bool hatchAt(BrushStyle style, std::int32_t x, std::int32_t y) {
    const bool across = (y & 7) == 0;
    const bool down = (x & 7) == 0;
    const bool falling = ((x - y) & 7) == 0;
    const bool rising = ((x + y) & 7) == 7;
    switch (style) {
    case BrushStyle::Horizontal:
        return across;
    case BrushStyle::Vertical:
        return down;
    case BrushStyle::FDiagonal:
        return falling;
    case BrushStyle::BDiagonal:
        return rising;
    case BrushStyle::Cross:
        return across || down;
    case BrushStyle::DiagCross:
        return falling || rising;
    default:
        return false;
    }
}

// Columns [x0, x1) of row y inside the ellipse inscribed in box: the pixels
// whose centres lie inside, measured at the row's centre. The width is
// scaled so the middle row (or pair of rows) spans the whole box, and every
// row keeps its middle pixel (or pair), so the ellipse touches all four sides.
std::pair<std::int32_t, std::int32_t> ellipseRow(const Rect& box, std::int32_t y) {
    // The box must not be empty, since the height is a divisor. In a 4 x 4 box at the origin, row
    // 0 has t = -0.75 and half = 1.37, which gives columns [1, 3); row 1 has t = -0.25 and gets
    // the full [0, 4).
    const double w = box.width();
    const double h = box.height();
    const double cx = box.left + w / 2.0;
    const double cy = box.top + h / 2.0;
    const double t = (y + 0.5 - cy) / (h / 2.0);
    // With an even height the two middle rows have their centres half a pixel from the box's
    // centre, which is t = 1/h; dividing by 1 - middle * middle brings them to the full width.
    const double middle = box.height() % 2 == 1 ? 0.0 : 1.0 / h;
    const double half = std::min(
        w / 2.0, (w / 2.0) * std::sqrt(std::max(0.0, 1.0 - t * t) / (1.0 - middle * middle)));
    // Column x has its centre at x + 0.5, so these are the first and last columns with a centre
    // within half of cx, the last made exclusive by the + 1.
    auto x0 = static_cast<std::int32_t>(std::ceil(cx - half - 0.5));
    auto x1 = static_cast<std::int32_t>(std::floor(cx + half - 0.5)) + 1;
    const std::int32_t core = box.width() % 2 == 1 ? 1 : 2;
    if (x1 - x0 < core) {
        x0 = box.left + (box.width() - core) / 2;
        x1 = x0 + core;
    }
    return {std::max(x0, box.left), std::min(x1, box.right)};
}

// Row extents of a disk as wide as the pen, centred on a pixel (on a pixel
// corner for even widths): offsets dy in [-w/2, w - w/2), columns [l, r].
struct Disk {
    std::int32_t top = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
};

Disk diskOf(std::int32_t width, bool round) {
    Disk d;
    // Rows and columns use the same offsets. A round pen of width 4 has top -2, centre -0.5 and
    // radius 2, so its four rows are [-1, 0], [-2, 1], [-2, 1] and [-1, 0]. Unlike the spans
    // elsewhere, these ends are inclusive.
    d.top = -(width / 2);
    const double c = width % 2 == 1 ? 0.0 : -0.5;
    const double r = width / 2.0;
    for (std::int32_t dy = d.top; dy < d.top + width; ++dy) {
        if (!round) {
            d.rows.emplace_back(d.top, d.top + width - 1);
            continue;
        }
        const double s = std::sqrt(std::max(0.0, r * r - (dy - c) * (dy - c)));
        auto l = static_cast<std::int32_t>(std::ceil(c - s));
        auto rr = static_cast<std::int32_t>(std::floor(c + s));
        if (rr < l)
            l = rr = 0;
        d.rows.emplace_back(std::max(l, d.top), std::min(rr, d.top + width - 1));
    }
    return d;
}

} // namespace

Canvas::Canvas(Image& image) : image_(image) {}

// Takes over pen, brush and font only; the pen position and the marked tiles of this canvas stay
// as they are.
void Canvas::takeStyle(const Canvas& other) {
    penColor_ = other.penColor_;
    penStyle_ = other.penStyle_;
    penWidth_ = other.penWidth_;
    penMode_ = other.penMode_;
    brushColor_ = other.brushColor_;
    brushStyle_ = other.brushStyle_;
    font_ = other.font_;
}

void Canvas::setPenWidth(std::int32_t w) {
    // Zero and negative widths become 1, so a pen disk made from this width has at least one row.
    penWidth_ = std::max(w, 1);
}

void Canvas::setBrushColor(Color c) {
    brushColor_ = c & 0xFFFFFF;
    // Choosing a colour makes a clear brush solid but keeps a hatched one. The order of calls
    // matters: a caller who wants a clear brush has to set the style after the colour.
    if (brushStyle_ == BrushStyle::Clear)
        brushStyle_ = BrushStyle::Solid;
}

void Canvas::setBrushStyle(BrushStyle s) {
    brushStyle_ = s;
    // The old colour is forgotten, so going from Clear back to another style without setting a
    // colour paints in white.
    if (s == BrushStyle::Clear)
        brushColor_ = kWhite;
}

Color Canvas::pixel(std::int32_t x, std::int32_t y) const {
    return image_.contains(x, y) ? image_.pixel(x, y) : kNoColor;
}

// Changes are kept as a grid of square tiles, so that a long thin outline
// does not count as the whole box it spans.
constexpr std::int32_t kTileShift = 5;

// Each run of marked tiles in a row of tiles becomes one area; runs in neighbouring rows are not
// merged. In a picture 100 wide there are 4 tiles across, and a run of tiles 2 and 3 becomes
// columns 64 to 128, cut to 64 to 100. The row length comes from the picture's current width, so
// that width must be the one the grid was made for.
std::vector<Rect> Canvas::takeChanged() {
    std::vector<Rect> areas;
    const std::int32_t tilesX = (image_.width() + (1 << kTileShift) - 1) >> kTileShift;
    for (std::size_t ty = 0; ty < dirtyRows_.size(); ++ty) {
        // The flag for a whole row of tiles spares scanning rows where nothing was marked.
        if (!dirtyRows_[ty])
            continue;
        dirtyRows_[ty] = 0;
        std::uint8_t* tiles = dirty_.data() + ty * static_cast<std::size_t>(tilesX);
        for (std::int32_t tx = 0; tx < tilesX;) {
            if (!tiles[tx]) {
                ++tx;
                continue;
            }
            const std::int32_t start = tx;
            while (tx < tilesX && tiles[tx])
                tiles[tx++] = 0;
            const auto top = static_cast<std::int32_t>(ty) << kTileShift;
            const Rect r{start << kTileShift, top, tx << kTileShift, top + (1 << kTileShift)};
            areas.push_back(r.intersected({0, 0, image_.width(), image_.height()}));
        }
    }
    return areas;
}

void Canvas::markChanged(const Rect& r) {
    const Rect clip = r.intersected({0, 0, image_.width(), image_.height()});
    if (clip.empty())
        return;
    const std::int32_t tilesX = (image_.width() + (1 << kTileShift) - 1) >> kTileShift;
    // The grid is made at the first change; until then it is empty and takeChanged() returns no
    // areas.
    if (dirtyRows_.empty()) {
        const std::int32_t tilesY = (image_.height() + (1 << kTileShift) - 1) >> kTileShift;
        dirty_.assign(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesY), 0);
        dirtyRows_.assign(static_cast<std::size_t>(tilesY), 0);
    }
    const std::int32_t left = clip.left >> kTileShift;
    // The right edge is exclusive, so the tile of its last pixel counts: a right edge of 32 ends
    // with tile 0, one of 33 with tile 1. The bottom edge is treated the same way below.
    const std::int32_t right = ((clip.right - 1) >> kTileShift) + 1;
    for (std::int32_t ty = clip.top >> kTileShift; ty <= (clip.bottom - 1) >> kTileShift; ++ty) {
        dirtyRows_[static_cast<std::size_t>(ty)] = 1;
        std::uint8_t* tiles = dirty_.data() + static_cast<std::size_t>(ty) * tilesX;
        std::fill(tiles + left, tiles + right, std::uint8_t{1});
    }
}

// Narrows x0 and x1 in place and marks the result as changed before it is painted, so callers
// should write pixels only after it returns true. A hatched span is marked whole, including the
// pixels its hatch leaves alone.
bool Canvas::clipSpan(std::int32_t y, std::int32_t& x0, std::int32_t& x1) {
    if (y < 0 || y >= image_.height())
        return false;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, image_.width());
    if (x0 >= x1)
        return false;
    markChanged({x0, y, x1, y + 1});
    return true;
}

void Canvas::paintSpan(std::int32_t y, std::int32_t x0, std::int32_t x1, Color c, bool useMode) {
    if (!clipSpan(y, x0, x1))
        return;
    Color* row = image_.row(y);
    if (useMode && penMode_ == PenMode::NotXor) {
        // Inverts the exclusive or of the colours: black inverts the pixel, white leaves it, and
        // the same colour applied twice restores it. The mask keeps the result within 24 bits, as
        // the inversion sets the upper ones.
        for (std::int32_t x = x0; x < x1; ++x)
            row[x] = ~(c ^ row[x]) & 0xFFFFFF;
    } else {
        std::fill(row + x0, row + x1, c);
    }
}

void Canvas::brushSpan(std::int32_t y, std::int32_t x0, std::int32_t x1, bool useMode) {
    switch (brushStyle_) {
    case BrushStyle::Clear:
        return;
    case BrushStyle::Solid:
        paintSpan(y, x0, x1, brushColor_, useMode);
        return;
    default:
        break;
    }
    if (!clipSpan(y, x0, x1))
        return;
    Color* row = image_.row(y);
    const bool notXor = useMode && penMode_ == PenMode::NotXor;
    // Pixels between the hatch lines keep what was there; they get no background colour.
    for (std::int32_t x = x0; x < x1; ++x)
        if (hatchAt(brushStyle_, x, y))
            row[x] = notXor ? ~(brushColor_ ^ row[x]) & 0xFFFFFF : brushColor_;
}

void Canvas::resetRows() {
    rows_.resize(static_cast<std::size_t>(image_.height()));
    // Clearing rather than replacing the rows lets their storage serve the next wide line.
    for (auto& spans : rows_)
        spans.clear();
}

void Canvas::addSpan(std::int32_t y, std::int32_t x0, std::int32_t x1) {
    // Rows outside the picture have no list and are dropped here; columns are cut later, in
    // paintSpan().
    if (y < 0 || y >= image_.height() || x0 >= x1)
        return;
    rows_[static_cast<std::size_t>(y)].push_back({x0, x1});
}

// Joins the overlapping stamps of every row so each pixel is painted once,
// then paints them with the pen.
void Canvas::paintStampedRows() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto& spans = rows_[i];
        if (spans.empty())
            continue;
        // In order of their first column, a span can only extend the current run or start a new
        // one.
        std::sort(spans.begin(), spans.end());
        const auto y = static_cast<std::int32_t>(i);
        auto run = spans.front();
        for (std::size_t k = 1; k < spans.size(); ++k) {
            // Spans that merely touch are joined too: [2, 5) and [5, 8) become [2, 8).
            if (spans[k].first <= run.second) {
                run.second = std::max(run.second, spans[k].second);
            } else {
                paintSpan(y, run.first, run.second, penColor_, true);
                run = spans[k];
            }
        }
        paintSpan(y, run.first, run.second, penColor_, true);
    }
}

void Canvas::stampPen(std::int32_t x, std::int32_t y, bool roundStamp) {
    // The disk is kept between calls because a line stamps the same one at every step. It is
    // shared by all canvases on a thread, so both the width and the roundness have to match before
    // it is used again.
    static thread_local Disk disk;
    static thread_local std::int32_t diskWidth = 0;
    static thread_local bool diskRound = false;
    if (diskWidth != penWidth_ || diskRound != roundStamp) {
        disk = diskOf(penWidth_, roundStamp);
        diskWidth = penWidth_;
        diskRound = roundStamp;
    }
    for (std::size_t k = 0; k < disk.rows.size(); ++k)
        addSpan(y + disk.top + static_cast<std::int32_t>(k), x + disk.rows[k].first,
                x + disk.rows[k].second + 1);
}

void Canvas::lineTo(std::int32_t x, std::int32_t y) {
    const Point from = penPos_;
    // The pen moves even when nothing is drawn, so the next line starts here also after one with a
    // clear pen. Returning for equal points also keeps n, a divisor below, above 0.
    penPos_ = {x, y};
    if (penStyle_ == PenStyle::Clear || from == penPos_)
        return;
    // The difference of two 32-bit coordinates may need 33 bits.
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const std::int32_t pad = penWidth_;
    const std::int64_t W = image_.width();
    const std::int64_t H = image_.height();

    // Step i sits at from + round(i * d / n); only the steps that can reach
    // the picture are visited, so far-off ends cost nothing.
    auto at = [n](std::int64_t c0, std::int64_t d, std::int64_t i) {
        // The product of i and d can pass 64 bits for far-off ends. Halves round up on both sides
        // of zero; since division truncates towards zero, a negative quotient is formed as a
        // negated ceiling. With n = 4, i = 1 and d = -3, num is -2 and den is 8, which gives -1
        // for the exact -0.75.
        __extension__ using Wide = __int128;
        const Wide num = Wide{2} * i * d + n;
        const Wide den = Wide{2} * n;
        return c0 + static_cast<std::int64_t>(num >= 0 ? num / den : -((-num + den - 1) / den));
    };
    auto stepRange = [n](std::int64_t c0, std::int64_t d, std::int64_t lo, std::int64_t hi,
                         std::int64_t& first, std::int64_t& last) {
        // A line that does not move along this axis is either within the bounds at every step or
        // at none; -1 makes the range empty, because first is at least 0.
        if (d == 0) {
            if (c0 < lo || c0 > hi)
                last = -1;
            return;
        }
        // Solves for the steps that lie between lo and hi, a pixel and a step wider on each side
        // to absorb rounding, so the loops still test each point. A line from x = -1000 with dx =
        // n = 2000 over a picture 100 wide and a pad of 1 visits steps 997 to 1103 only.
        double a = (double(lo - c0) - 1.0) * double(n) / double(d);
        double b = (double(hi - c0) + 1.0) * double(n) / double(d);
        if (a > b)
            std::swap(a, b);
        first = std::max<std::int64_t>(first, static_cast<std::int64_t>(std::floor(a)) - 1);
        last = std::min<std::int64_t>(last, static_cast<std::int64_t>(std::ceil(b)) + 1);
    };
    const bool wide = penWidth_ > 1;
    std::int64_t first = 0;
    // A thin line leaves out its end point, so a following line that starts there does not paint
    // the joint twice; a wide one stamps its end as well.
    std::int64_t last = wide ? n : n - 1;
    stepRange(from.x, dx, -pad, W + pad, first, last);
    stepRange(from.y, dy, -pad, H + pad, first, last);
    if (first > last)
        return;

    if (wide) {
        // Stamps of neighbouring steps overlap heavily, so they are gathered by row first and
        // painted together at the end. The pen's pattern is not used at this width.
        resetRows();
        for (std::int64_t i = first; i <= last; ++i) {
            const std::int64_t px = at(from.x, dx, i);
            const std::int64_t py = at(from.y, dy, i);
            if (px < -pad || px > W + pad || py < -pad || py > H + pad)
                continue;
            stampPen(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py), true);
        }
        paintStampedRows();
    } else {
        const Pattern pattern = patternOf(penStyle_);
        const bool gapsPainted = brushStyle_ == BrushStyle::Solid;
        for (std::int64_t i = first; i <= last; ++i) {
            const std::int64_t px = at(from.x, dx, i);
            const std::int64_t py = at(from.y, dy, i);
            if (px < 0 || px >= W || py < 0 || py >= H)
                continue;
            const auto ix = static_cast<std::int32_t>(px);
            const auto iy = static_cast<std::int32_t>(py);
            // The pattern is indexed by the step from the line's start, so skipping steps outside
            // the picture does not shift the dashes. Gaps are filled only by a solid brush; with a
            // hatched or clear one they stay as they were.
            if (patternOn(pattern, i))
                paintSpan(iy, ix, ix + 1, penColor_, true);
            else if (gapsPainted)
                paintSpan(iy, ix, ix + 1, brushColor_, true);
        }
    }
}

namespace {

// Corners far beyond any picture are pulled in, so box sizes stay within
// 32 bits; what is visible of such a figure is its straight sides.
Rect figureBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // Corners at opposite limits are 2^30 apart, which still fits in 32 bits.
    static constexpr std::int32_t kFar = 1 << 29;
    auto near = [](std::int32_t v) { return std::clamp(v, -kFar, kFar); };
    return boxOf({near(x1), near(y1)}, {near(x2), near(y2)});
}

} // namespace

void Canvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    drawFigure(Shape::Rectangle, figureBox(x1, y1, x2, y2), 0, 0);
}

void Canvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    drawFigure(Shape::Ellipse, figureBox(x1, y1, x2, y2), 0, 0);
}

void Canvas::roundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t w, std::int32_t h) {
    const Rect box = figureBox(x1, y1, x2, y2);
    // w and h are the full size of the ellipse whose quarters form the corners. Their sign is
    // dropped, in 64 bits because the lowest 32-bit value has no positive counterpart, and they
    // are held to the box so that the ellipse fits in it.
    const std::int32_t cw =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(std::int64_t{w}), box.width()));
    const std::int32_t ch = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::llabs(std::int64_t{h}), box.height()));
    // A corner under 2 pixels rounds nothing. Drawing it as a rectangle also gives a wide pen its
    // square stamp.
    if (cw < 2 || ch < 2)
        drawFigure(Shape::Rectangle, box, 0, 0);
    else
        drawFigure(Shape::RoundRect, box, cw, ch);
}

void Canvas::drawFigure(Shape shape, const Rect& box, std::int32_t cw, std::int32_t ch) {
    if (box.empty())
        return;
    const std::int32_t W = image_.width();
    const std::int32_t H = image_.height();
    const bool penClear = penStyle_ == PenStyle::Clear;
    const bool wide = !penClear && penWidth_ > 1;
    const Pattern pattern = patternOf(penStyle_);
    const bool patterned = !penClear && !wide && pattern.count > 0;
    // Rows and columns this far off the picture can still reach it.
    const std::int32_t reach = (wide ? penWidth_ : 0) + 2;

    auto rowOf = [&](std::int32_t y) -> std::pair<std::int32_t, std::int32_t> {
        if (y < box.top || y >= box.bottom)
            return {0, 0};
        std::pair<std::int32_t, std::int32_t> r{box.left, box.right};
        if (shape == Shape::Ellipse) {
            r = ellipseRow(box, y);
        } else if (shape == Shape::RoundRect) {
            const bool topZone = y - box.top < ch / 2;
            const bool bottomZone = box.bottom - 1 - y < ch / 2;
            if (topZone || bottomZone) {
                // Only ch / 2 rows at each end are curved, with the left edge from the left
                // corner's ellipse and the right edge from the right one's. For ch = 5 these are 2
                // rows at the top and 2 at the bottom.
                const std::int32_t cornerTop = topZone ? box.top : box.bottom - ch;
                r = {ellipseRow({box.left, cornerTop, box.left + cw, cornerTop + ch}, y).first,
                     ellipseRow({box.right - cw, cornerTop, box.right, cornerTop + ch}, y).second};
            }
        }
        // A cut edge is taken for outline in the steps below, so it has to lie far enough out that
        // neither it nor a wide pen along it shows in the picture.
        r.first = std::max(r.first, -reach);
        r.second = std::min(r.second, W + reach);
        return r.first < r.second ? r : std::pair<std::int32_t, std::int32_t>{0, 0};
    };

    const std::int32_t top = std::max(box.top, -reach);
    const std::int32_t bottom = std::min(box.bottom, H + reach);
    if (top >= bottom)
        return;

    // Per row: the figure's columns and its inside, which is what remains
    // without the pixels that have an upper, lower, left or right neighbour
    // outside the figure (its one-pixel outline).
    region_.resize(static_cast<std::size_t>(bottom - top));
    inside_.resize(region_.size());
    {
        // Three neighbouring rows slide down together, so each is worked out once. The rows just
        // beyond top and bottom are real rows of the figure if it goes on there, so cutting it
        // adds no false outline.
        auto prev = rowOf(top - 1);
        auto cur = rowOf(top);
        for (std::int32_t y = top; y < bottom; ++y) {
            const auto next = rowOf(y + 1);
            // A row [2, 10) between [3, 9) above and [1, 11) below has the inside [3, 9), which
            // leaves columns 2 and 9 as outline.
            std::int32_t i0 = std::max({prev.first, next.first, cur.first + 1});
            std::int32_t i1 = std::min({prev.second, next.second, cur.second - 1});
            if (prev.first >= prev.second || next.first >= next.second || i0 >= i1)
                i0 = i1 = cur.second;
            region_[static_cast<std::size_t>(y - top)] = cur;
            inside_[static_cast<std::size_t>(y - top)] = {i0, i1};
            prev = cur;
            cur = next;
        }
    }
    auto regionAt = [&](std::int32_t y) {
        return y < top || y >= bottom ? std::pair<std::int32_t, std::int32_t>{0, 0}
                                      : region_[static_cast<std::size_t>(y - top)];
    };
    auto insideAt = [&](std::int32_t y) {
        return y < top || y >= bottom ? std::pair<std::int32_t, std::int32_t>{0, 0}
                                      : inside_[static_cast<std::size_t>(y - top)];
    };

    if (wide) {
        drawWideOutline(shape == Shape::Rectangle, top, bottom, regionAt, insideAt);
    } else {
        ordered_.clear();
        for (std::int32_t y = std::max(top, 0); y < std::min(bottom, H); ++y) {
            const auto [x0, x1] = regionAt(y);
            const auto [i0, i1] = insideAt(y);
            if (penClear) {
                // Without a pen the brush also takes the pixels the outline would have had.
                brushSpan(y, x0, x1, true);
                continue;
            }
            for (const auto& [a, b] : {std::pair{x0, i0}, std::pair{i1, x1}}) {
                if (a >= b)
                    continue;
                if (patterned)
                    for (std::int32_t x = a; x < b; ++x)
                        ordered_.push_back({x, y});
                else
                    paintSpan(y, a, b, penColor_, true);
            }
            brushSpan(y, i0, i1, true);
        }
        if (patterned)
            paintPatternedOutline(box);
    }
}

// The pattern runs along the outline: its pixels are taken in the order of
// their angle round the figure's centre.
void Canvas::paintPatternedOutline(const Rect& box) {
    const Pattern pattern = patternOf(penStyle_);
    const double cx = box.left + box.width() / 2.0;
    const double cy = box.top + box.height() / 2.0;
    keys_.clear();
    // With y pointing down, growing angles run clockwise from the left side of the figure. Equal
    // angles are ordered by index, so the result is the same each time. The pattern is not fitted
    // to the length: 30 pixels of Dash, period 8, end with a full dash of 6 that joins the first
    // one.
    for (std::size_t k = 0; k < ordered_.size(); ++k)
        keys_.emplace_back(std::atan2(ordered_[k].y + 0.5 - cy, ordered_[k].x + 0.5 - cx), k);
    std::sort(keys_.begin(), keys_.end());
    const bool gapsPainted = brushStyle_ == BrushStyle::Solid;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const Point p = ordered_[keys_[k].second];
        if (patternOn(pattern, static_cast<std::int64_t>(k)))
            paintSpan(p.y, p.x, p.x + 1, penColor_, true);
        else if (gapsPainted)
            paintSpan(p.y, p.x, p.x + 1, brushColor_, true);
    }
}

// A wide pen centred on the one-pixel outline covers every pixel whose pen
// disk reaches an outline pixel: those whose disk meets the figure but does
// not lie within its inside. Both stay one run per row for
// these convex figures, so a row costs one pass over the disk's rows.
template <typename RegionAt, typename InsideAt>
void Canvas::drawWideOutline(bool square, std::int32_t top, std::int32_t bottom,
                             const RegionAt& regionAt, const InsideAt& insideAt) {
    // The square stamp keeps a rectangle's corners sharp; the curved figures get a round one.
    const Disk disk = diskOf(penWidth_, !square);
    const auto rows = static_cast<std::int32_t>(disk.rows.size());
    // These are the rows whose disk can touch the figure. For a pen of width 3 and a figure in
    // rows [10, 20) they are rows 9 to 20, cut to the picture.
    const std::int32_t first = std::max(top - (disk.top + rows - 1), 0);
    const std::int32_t last = std::min(bottom - disk.top, image_.height());
    for (std::int32_t y = first; y < last; ++y) {
        std::int32_t g0 = INT32_MAX, g1 = INT32_MIN; // grown figure, [g0, g1)
        std::int32_t s0 = INT32_MIN, s1 = INT32_MAX; // shrunk inside, [s0, s1)
        for (std::int32_t k = 0; k < rows; ++k) {
            const std::int32_t dy = disk.top + k;
            const auto [l, r] = disk.rows[static_cast<std::size_t>(k)];
            const auto [x0, x1] = regionAt(y + dy);
            if (x0 < x1) {
                // A disk row at x covers [x + l, x + r]. It meets [x0, x1) from x0 - r up to x1 -
                // l, and the union over the disk's rows is the grown figure. With l = -1, r = 1
                // and a row [10, 20) that is [9, 21).
                g0 = std::min(g0, x0 - r);
                g1 = std::max(g1, x1 - l);
            }
            const auto [i0, i1] = insideAt(y + dy);
            // Here every disk row must lie within the inside, so the limits are intersected: an
            // inside of [11, 19) shrinks to [12, 18), and the pen takes 9 to 11 and 18 to 20. A
            // row outside the figure counts as {0, 0}, which leaves nothing, since l is at most 0
            // and r at least 0.
            s0 = std::max(s0, i0 - l);
            s1 = std::min(s1, i1 - r);
        }
        if (g0 >= g1)
            continue;
        // Holding the inside to the grown figure keeps the three spans below in order and apart,
        // so none is painted over another.
        s0 = std::max(s0, g0);
        s1 = std::min(s1, g1);
        // Where the pen's two sides meet, the row is all pen and the brush gets nothing.
        if (s0 >= s1) {
            paintSpan(y, g0, g1, penColor_, true);
            continue;
        }
        paintSpan(y, g0, s0, penColor_, true);
        paintSpan(y, s1, g1, penColor_, true);
        brushSpan(y, s0, s1, true);
    }
}

} // namespace dm
