#pragma once
#include "engine/core/Math.hpp"

namespace game {

// One colour scheme of sponge, painted tiles and paint particles.
struct PresetConfig {
    engine::Color frontColor{1.0f};
    engine::Color topColor{1.0f};
    engine::Color rightAndRimColor{1.0f};
    engine::Color particlesStart{1.0f};
    engine::Color particlesEnd{1.0f};
    engine::Color tileColorTop{1.0f};
    engine::Color tileColorOther{1.0f};
    bool operator==(const PresetConfig&) const = default;
};

}  // namespace game
