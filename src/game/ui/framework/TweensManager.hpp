#pragma once
#include <functional>

#include "engine/core/SceneSingleton.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/ui/framework/TweenEaseConfig.hpp"

namespace game {

// Applies ease choices and actions to tweens, and runs delayed actions.
class TweensManager : public engine::Manager<TweensManager> {
public:
    static constexpr std::string_view TYPE_NAME = "TweensManager";

    void SetEaseAndAction(engine::TweenRef tween, const TweenEaseConfig& easeConfig,
                          std::function<void()> onCompleteAction = {}, std::function<void()> onStartAction = {});

    // The ease part of SetEaseAndAction, through the live manager when there is one.
    static void ApplyEase(engine::TweenRef tween, const TweenEaseConfig& easeConfig);

    // Waits time seconds of game time, then runs action; dropped when this object is
    // disabled or destroyed first.
    void TimerWithAction(float time, std::function<void()> action);
};

}  // namespace game
