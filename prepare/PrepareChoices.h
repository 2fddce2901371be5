#pragma once

#include "base/Choice.h"
#include "prepare/Prepare.h"

namespace dm::prepare {

// The choices of preparing a picture, each spelt once for the settings file,
// the command line and the window (captions in Latin-1).
inline constexpr Choice<Fit> kFits[] = {
    {Fit::Inside, "inside", "inside", "Fit inside"},
    {Fit::Fill, "fill", "fill", "Fill"},
    {Fit::Stretch, "stretch", "stretch", "Stretch"},
};
inline constexpr Choice<Dither> kDithers[] = {
    {Dither::None, "none", "none", "None"},
    {Dither::FloydSteinberg, "floyd-steinberg", "floyd-steinberg", "Floyd-Steinberg"},
    {Dither::Atkinson, "atkinson", "atkinson", "Atkinson"},
    {Dither::Bayer4, "bayer4", "bayer4", "Bayer 4x4"},
    {Dither::Bayer8, "bayer8", "bayer8", "Bayer 8x8"},
};
// Clockwise quarter turns, in degrees.
inline constexpr Choice<int> kRotations[] = {
    {0, "0", "0", "0\xB0"},
    {90, "90", "90", "90\xB0"},
    {180, "180", "180", "180\xB0"},
    {270, "270", "270", "270\xB0"},
};

} // namespace dm::prepare
