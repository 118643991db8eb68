#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneSingleton.hpp"
#include "engine/tween/AnimationCurve.hpp"

namespace game {

// The registry of named animation curves used as eases.
class CurvesManager : public engine::Manager<CurvesManager> {
public:
    static constexpr std::string_view TYPE_NAME = "CurvesManager";

    struct CurveWithId {
        std::string id;
        std::shared_ptr<const engine::AnimationCurve> curve;
    };

    std::vector<CurveWithId> curves;

    // The first curve with exactly this id, or null (logged at information level).
    std::shared_ptr<const engine::AnimationCurve> GetCurveById(const std::string& id) const;
};

}  // namespace game
