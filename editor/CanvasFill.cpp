// The canvas operations that paint areas: rectangle fill and copy, flood
// fill and text.

#include "editor/Canvas.h"

#include <algorithm>

namespace dm {

namespace {

std::int32_t clampTo32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

} // namespace

void Canvas::fillRect(const Rect& r) {
    const Rect clip = r.intersected({0, 0, image_.width(), image_.height()});
    if (clip.empty() || brushStyle_ == BrushStyle::Clear)
        return;
    for (std::int32_t y = clip.top; y < clip.bottom; ++y)
        brushSpan(y, clip.left, clip.right, false);
}

void Canvas::copyRect(const Rect& to, const Image& src, const Rect& from) {
    if (to.empty() || from.empty())
        return;
    if (&src == &image_) {
        // Reading and writing the same pixels: copy the source out first.
        const Rect part = from.intersected({0, 0, src.width(), src.height()});
        if (part.empty())
            return;
        Image copy(part.width(), part.height());
        for (std::int32_t y = 0; y < part.height(); ++y)
            std::copy_n(src.row(part.top + y) + part.left, part.width(), copy.row(y));
        const Rect shifted{from.left - part.left, from.top - part.top, from.right - part.left,
                           from.bottom - part.top};
        copyRect(to, copy, shifted);
        return;
    }
    const Rect clip = to.intersected({0, 0, image_.width(), image_.height()});
    if (clip.empty())
        return;
    const std::int64_t tw = to.width(), th = to.height();
    const std::int64_t fw = from.width(), fh = from.height();
    for (std::int32_t y = clip.top; y < clip.bottom; ++y) {
        const std::int64_t sy = from.top + (y - std::int64_t{to.top}) * fh / th;
        if (sy < 0 || sy >= src.height())
            continue;
        const Color* in = src.row(static_cast<std::int32_t>(sy));
        Color* out = image_.row(y);
        for (std::int32_t x = clip.left; x < clip.right; ++x) {
            const std::int64_t sx = from.left + (x - std::int64_t{to.left}) * fw / tw;
            if (sx >= 0 && sx < src.width())
                out[x] = in[sx];
        }
    }
    markChanged(clip);
}

void Canvas::floodFill(std::int32_t x, std::int32_t y, Color border) {
    border &= 0xFFFFFF;
    if (!image_.contains(x, y) || image_.pixel(x, y) == border || brushStyle_ == BrushStyle::Clear)
        return;
    // A solid brush of the border colour turns every filled pixel into
    // border, which is all the marking the scan needs; any other brush needs
    // a mark of its own per pixel.
    if (brushStyle_ == BrushStyle::Solid && brushColor_ == border) {
        scanFill<false>(x, y, border, nullptr);
        return;
    }
    // Marks for a fill are not kept: fills are rare and the marks as large as the picture.
    std::vector<std::uint8_t> seen(
        static_cast<std::size_t>(image_.width()) * static_cast<std::size_t>(image_.height()), 0);
    scanFill<true>(x, y, border, seen.data());
}

// Scanline fill with an explicit stack of starting points, so no picture is too large
// for it. Without marks a pixel is open when it is not of the border colour.
template <bool Marked>
void Canvas::scanFill(std::int32_t x, std::int32_t y, Color border, std::uint8_t* seen) {
    const std::int32_t W = image_.width();
    const std::int32_t H = image_.height();
    auto marksOf = [&](std::int32_t py) {
        return seen + static_cast<std::size_t>(py) * static_cast<std::size_t>(W);
    };
    auto open = [&](const Color* row, const std::uint8_t* marks, std::int32_t px) {
        if constexpr (Marked)
            return row[px] != border && !marks[px];
        else
            return row[px] != border;
    };
    std::vector<Point> stack{{x, y}};
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        const Color* row = image_.row(p.y);
        std::uint8_t* marks = Marked ? marksOf(p.y) : nullptr;
        if (!open(row, marks, p.x))
            continue;
        std::int32_t left = p.x;
        while (left > 0 && open(row, marks, left - 1))
            --left;
        std::int32_t right = p.x + 1;
        while (right < W && open(row, marks, right))
            ++right;
        if constexpr (Marked)
            std::fill(marks + left, marks + right, std::uint8_t{1});
        brushSpan(p.y, left, right, false);
        for (const std::int32_t ny : {p.y - 1, p.y + 1}) {
            if (ny < 0 || ny >= H)
                continue;
            const Color* next = image_.row(ny);
            const std::uint8_t* nextMarks = Marked ? marksOf(ny) : nullptr;
            std::int32_t nx = left;
            while (nx < right) {
                while (nx < right && !open(next, nextMarks, nx))
                    ++nx;
                if (nx == right)
                    break;
                stack.push_back({nx, ny});
                while (nx < right && open(next, nextMarks, nx))
                    ++nx;
            }
        }
    }
}

void Canvas::textOut(std::int32_t x, std::int32_t y, const std::string& utf8Text,
                     const GlyphSource& glyphs) {
    if (utf8Text.empty())
        return;
    // The columns of the cells that fall within the picture.
    const std::int32_t from = clampTo32(-std::int64_t{x});
    const std::int32_t to = clampTo32(std::int64_t{image_.width()} - x);
    if (std::max(from, 0) >= to)
        return;
    const GlyphRun run = glyphs.render(font_, utf8Text, std::max(from, 0), to);
    if (run.width <= 0 || run.height <= 0 ||
        run.ink.size() < static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height))
        return;
    const std::int64_t left = std::int64_t{x} + run.left;
    const Rect cells{clampTo32(left), y, clampTo32(left + run.width),
                     clampTo32(std::int64_t{y} + run.height)};
    const Rect clip = cells.intersected({0, 0, image_.width(), image_.height()});
    if (clip.empty())
        return;
    const bool background = brushStyle_ == BrushStyle::Solid;
    const Color ink = font_.color & 0xFFFFFF;
    for (std::int32_t py = clip.top; py < clip.bottom; ++py) {
        const std::uint8_t* mask =
            run.ink.data() + static_cast<std::size_t>(py - y) * static_cast<std::size_t>(run.width);
        Color* out = image_.row(py);
        for (std::int32_t px = clip.left; px < clip.right; ++px) {
            if (mask[px - cells.left])
                out[px] = ink;
            else if (background)
                out[px] = brushColor_;
        }
    }
    markChanged(clip);
}

} // namespace dm
