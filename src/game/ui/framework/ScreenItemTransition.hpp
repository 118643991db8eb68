#pragma once
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/framework/TweenEaseConfig.hpp"

namespace game {

// One element that a screen or popup moves between its hidden and shown place.
struct ScreenItemTransition {
    engine::ComponentHandle<engine::RectTransform> transform;
    TweenEaseConfig easeConfig;
    engine::Vec3 startPosition{0.0f};  // anchored position while hidden
    engine::Vec3 endPosition{0.0f};    // anchored position while shown
    float time = 0.0f;
    bool usePunch = false;  // after a show move, a punch towards `punch` and back
    engine::Vec3 punch{0.0f};
    float punchTime = 0.0f;

    // Snaps x and y to the shown or hidden place (z and running moves are kept), or
    // cancels the element's tweens and moves it there over `time` seconds of real time.
    void Play(bool show, bool immediately) const;

    // The longest move of a list, 0 for none; punches do not count.
    static float MaxTime(const std::vector<ScreenItemTransition>& transitions);
};

}  // namespace game
