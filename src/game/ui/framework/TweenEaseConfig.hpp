#pragma once
#include <string>

#include "engine/tween/Ease.hpp"

namespace game {

// The ease of one interface tween: an ease kind, or a named curve of CurvesManager.
struct TweenEaseConfig {
    engine::Ease easeType = engine::Ease::Linear;
    bool useCurve = false;
    std::string curveId;
};

}  // namespace game
