/*
 * Restarts the pop-in from scale zero on every enable, cancelling the element's earlier tweens
 * first so that they cannot compete for its scale.
 */
#include "game/ui/framework/BounceWhenEnabled.hpp"

#include "engine/core/Engine.hpp"

namespace game {

void BounceWhenEnabled::OnEnable() {
    auto& tweens = engine::Engine::Get().GetTweens();
    engine::GameObject& element = CachedTransform();
    tweens.Cancel(element);
    element.SetLocalScale(engine::Vec3(0.0f));
    tweens.Scale(element, engine::Vec3(1.0f), 0.5f).SetEase(engine::Ease::OutBack);
}

void BounceWhenEnabled::OnDisable() {
    engine::Engine::Get().GetTweens().Cancel(CachedTransform());
}

}  // namespace game
