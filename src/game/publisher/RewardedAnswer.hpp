#pragma once
// A rewarded video asked for by a component, its answer delivered only where it still means
// something.
#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Engine.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace game {

// Shows the rewarded video of `place` for `owner`. Its answer reaches `onAnswer` only while the
// engine still runs, `owner` is alive and `stillAsked` (when given) holds: an answer for an
// earlier showing, another board or a screen that moved on is dropped. `always` (when given)
// runs first for every answer while the engine runs, whether the owner is gone or not: a reward
// the player keeps whatever happened to the screen meanwhile.
template <class Owner>
void ShowRewardedFor(std::string_view place, Owner& owner, std::function<void(Owner&, bool)> onAnswer,
                     std::function<bool(const Owner&)> stillAsked = {}, std::function<void(bool)> always = {}) {
    engine::ComponentHandle<Owner> self(&owner);
    PublisherKit::showRewarded(place, [self, onAnswer = std::move(onAnswer), stillAsked = std::move(stillAsked),
                                       always = std::move(always)](bool rewarded) {
        if (!engine::Engine::TryGet()) return;
        if (always) always(rewarded);
        Owner* alive = self.Get();
        if (!alive || (stillAsked && !stillAsked(*alive))) return;
        onAnswer(*alive, rewarded);
    });
}

}  // namespace game
