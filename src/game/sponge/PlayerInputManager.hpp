#pragma once
#include <functional>

#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "engine/gesture/Gesture.hpp"

namespace game {

// Records where the first finger is while it swipes. No rule of the game reads it.
class PlayerInputManager : public engine::Manager<PlayerInputManager> {
public:
    static constexpr std::string_view TYPE_NAME = "PlayerInputManager";

    engine::Vec2 gesturePos{0.0f};
    engine::Vec3 currentGesturePos{0.0f};
    float playerTouchRadius = 0.0f;
    bool IsTouchBoosterActive = false;
    // The world point 9 units in front of the camera under a screen point, when a camera exists.
    std::function<engine::Vec3(engine::Vec2)> screenToWorld;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Record(const engine::Gesture& g);
    engine::Event<const engine::Gesture&>::Token token = 0;
};

}  // namespace game
