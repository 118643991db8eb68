/*
 * Bounces the shop's opener and shows its badge while a new skin can be afforded, checking again
 * at each coin change while enabled.
 */
#include "game/ui/popups/ShopBounce.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/UnlocksManager.hpp"

namespace game {

void ShopBounce::OnEnable() {
    coinsToken_ =
        PlayerManager::OnCoinsChanged().Subscribe([this](std::int32_t p, std::int32_t c) { OnCoinsChanged(p, c); });
    // The handler ignores both amounts and reads the balance itself, so zeros are enough for this
    // first check.
    OnCoinsChanged(0, 0);
}

void ShopBounce::OnDisable() {
    PlayerManager::OnCoinsChanged().Unsubscribe(coinsToken_);
    coinsToken_ = 0;
    auto& tweens = engine::Engine::Get().GetTweens();
    tweens.Cancel(bounce_);
    bounce_ = {};
    Owner().SetLocalScale(engine::Vec3(1.0f));
}

void ShopBounce::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Remap(remap, notifyRoot);
}

// Having exactly the price counts as affordable. The old bounce is cancelled and the scale reset
// before a new one starts, so loops do not stack and each starts from 1, not from mid-bounce.
void ShopBounce::OnCoinsChanged(std::int32_t /*prev*/, std::int32_t /*current*/) {
    auto* unlocks = UnlocksManager::Instance();
    const bool affordable =
        unlocks && unlocks->IsNewSpongesAvailable() && PlayerManager::Coins() >= unlocks->SpongeCostCoins();
    auto& tweens = engine::Engine::Get().GetTweens();
    tweens.Cancel(bounce_);
    bounce_ = {};
    Owner().SetLocalScale(engine::Vec3(1.0f));
    if (affordable)
        bounce_ = tweens.Scale(Owner(), engine::Vec3(BOUNCE_SCALE), BOUNCE_SECONDS)
                      .SetEase(engine::Ease::OutSine)
                      .SetLoopPingPong(-1);
    if (engine::GameObject* badge = GetScene().Find(notifyRoot)) badge->SetActive(affordable);
}

}  // namespace game
