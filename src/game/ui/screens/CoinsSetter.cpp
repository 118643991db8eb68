/*
 * Keeps a text label equal to the coin balance. Enabling writes the balance at once and subscribes
 * to changes; a rise then starts a routine that counts up in small steps, and a new change
 * replaces the running count. Disabling ends both the subscription and the routine.
 */
#include "game/ui/screens/CoinsSetter.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/PlayerManager.hpp"

namespace game {

namespace {
constexpr float STEP_WAIT = 0.005f;
constexpr std::int32_t STEP_COINS = 2;
}  // namespace

engine::Text* CoinsSetter::TextField() {
    if (!textField_) textField_ = Owner().GetComponent<engine::Text>();
    return textField_.Get();
}

void CoinsSetter::OnEnable() {
    if (PlayerManager::Instance())
        if (engine::Text* label = TextField()) label->text = std::to_string(PlayerManager::Coins());
    if (!subscribed_) {
        engine::ComponentHandle<CoinsSetter> self(this);
        token_ = PlayerManager::OnCoinsChanged().Subscribe([self](std::int32_t prev, std::int32_t coins) {
            if (CoinsSetter* s = self.Get()) s->BonusManagerOnCoinsChanged(prev, coins);
        });
        subscribed_ = true;
    }
}

void CoinsSetter::OnDisable() {
    if (subscribed_) PlayerManager::OnCoinsChanged().Unsubscribe(token_);
    subscribed_ = false;
    if (engine::Engine::TryGet()) engine::Engine::Get().GetRoutines().Stop(counterRoutine);
    counterRoutine = {};
}

void CoinsSetter::BonusManagerOnCoinsChanged(std::int32_t prev, std::int32_t coins) {
    engine::Text* label = TextField();
    if (!label) return;
    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(counterRoutine);
    counterRoutine = {};
    // Widened to 64 bits before subtracting, so distant balances cannot overflow.
    const std::int64_t remaining = static_cast<std::int64_t>(coins) - prev;
    if (remaining < 1) {
        label->text = std::to_string(PlayerManager::Coins());
        return;
    }
    struct Count {
        std::int64_t remaining, shown;
        float t = 0.0f;
        bool done = false;
    };
    // Counting starts at the event's previous balance, not at the number on the label. From 10 to
    // 15 it shows 12, 14 and 15.
    Count c{remaining, prev};
    engine::ComponentHandle<engine::Text> text = label;
    counterRoutine = routines.Start(*this, [c, text](float dt) mutable {
        engine::Text* l = text.Get();
        if (!l) return true;
        if (c.done) {
            // One call after the last step the real balance is written, which ends the count on
            // the true value.
            l->text = std::to_string(PlayerManager::Coins());
            return true;
        }
        // Time is added on one call and the step taken on a later one, so even a long frame moves
        // one step.
        if (c.t < STEP_WAIT) {
            c.t += dt;
            return false;
        }
        const std::int64_t step = std::min<std::int64_t>(STEP_COINS, c.remaining);
        c.shown += step;
        c.remaining -= step;
        c.t = 0.0f;
        l->text = std::to_string(c.shown);
        if (c.remaining <= 0) c.done = true;
        return false;
    });
}

}  // namespace game
