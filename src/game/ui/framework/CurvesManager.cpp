/*
 * Finds a curve by linear search; callers must be ready for null when the id is unknown.
 */
#include "game/ui/framework/CurvesManager.hpp"

namespace game {

std::shared_ptr<const engine::AnimationCurve> CurvesManager::GetCurveById(const std::string& id) const {
    for (const auto& c : curves)
        if (c.id == id) return c.curve;
    engine::Log::Info("No curve with such id = " + id);
    return nullptr;
}

}  // namespace game
