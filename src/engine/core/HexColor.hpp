#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

// 0xRRGGBB with an alpha, each channel 0..255 scaled to 0..1.
Color RgbColor(unsigned rgb, float alpha = 1.0f);

// "#rrggbb" (digits of either case) as an opaque colour; nothing for any other text.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine
