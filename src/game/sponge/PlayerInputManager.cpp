/*
 * While enabled, keeps the latest screen position of finger 0's swipes outside the UI and, if a
 * converter is set, the matching world point with z forced to 0.
 */
#include "game/sponge/PlayerInputManager.hpp"

namespace game {

void PlayerInputManager::OnEnable() {
    token = engine::Gestures::OnSwipe().Subscribe([this](const engine::Gesture& g) { Record(g); });
}

void PlayerInputManager::OnDisable() {
    engine::Gestures::OnSwipe().Unsubscribe(token);
}

void PlayerInputManager::Record(const engine::Gesture& g) {
    if (g.fingerIndex != 0 || g.overUi) return;
    gesturePos = g.screenPosition;
    if (screenToWorld) {
        const engine::Vec3 w = screenToWorld(g.screenPosition);
        currentGesturePos = {w.x, w.y, 0.0f};
    }
}

}  // namespace game
