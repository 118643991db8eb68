#pragma once
#include "levels/Image.hpp"
#include "levels/LevelFile.hpp"

namespace levels {

// A top-down view of a level: empty cells dark, floor cells shaded by the move of the
// solution that first paints them (light = early), or in their picture colour, and the
// start cell ringed.
Image RenderLevel(const LevelFile& level, int cellPixels = 28);

}  // namespace levels
