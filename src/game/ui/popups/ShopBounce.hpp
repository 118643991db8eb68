#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/tween/Tweens.hpp"

namespace game {

// Sits on the shop's opener: while a skin is locked and the coins reach its price the
// opener bounces for ever (to 1.1 and back, 0.5 s each way) and `notifyRoot` (a badge) shows.
class ShopBounce : public engine::ComponentOf<ShopBounce> {
public:
    static constexpr float BOUNCE_SCALE = 1.1f;
    static constexpr float BOUNCE_SECONDS = 0.5f;

    engine::ObjectId notifyRoot;

    void OnCoinsChanged(std::int32_t prev, std::int32_t current);
    bool Bouncing() const { return bounce_.IsAlive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::Event<std::int32_t, std::int32_t>::Token coinsToken_ = 0;
    // Only the bounce's own tween is stopped: the opener's slide in and out is the screen's.
    engine::TweenRef bounce_;
};

}  // namespace game
