#pragma once

#include "editor/Canvas.h"

#include <QFont>

// The Qt font a text font is drawn with: its face, or a sans face present on
// this machine where that one is missing; the height in pixels; no smoothing,
// so every character pixel is pure ink.
QFont toQFont(const dm::Font& font);

// Renders text with Qt into glyph masks for the canvas.
class QtGlyphSource : public dm::GlyphSource {
public:
    dm::GlyphRun render(const dm::Font& font, const std::string& utf8Text, std::int32_t from,
                        std::int32_t to) const override;
};
