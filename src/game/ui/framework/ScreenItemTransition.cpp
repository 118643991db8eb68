/*
 * Moves one interface element between its hidden and shown places, by a snap or by a tween with
 * the configured ease, and finds the longest move in a list.
 */
#include "game/ui/framework/ScreenItemTransition.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/ui/framework/TweensManager.hpp"

namespace game {

void ScreenItemTransition::Play(bool show, bool immediately) const {
    engine::RectTransform* rect = transform.Get();
    if (!rect) return;
    const engine::Vec3& target = show ? endPosition : startPosition;
    if (immediately) {
        rect->anchoredPosition.x = target.x;
        rect->anchoredPosition.y = target.y;
        return;
    }
    // Earlier tweens go first, or a hide still running would pull against the new show.
    engine::Engine::Get().GetTweens().Cancel(rect->Owner());
    engine::TweenRef move = engine::UiTweens::MoveAnchored(*rect, target, time).SetIgnoreTimeScale(true);
    if (show && usePunch) {
        // The handle is copied and checked again, since the element may be gone when the move
        // ends.
        move.SetOnComplete([handle = transform, to = punch, seconds = punchTime] {
            if (engine::RectTransform* r = handle.Get())
                engine::UiTweens::MoveAnchored(*r, to, seconds).SetEase(engine::Ease::Punch);
        });
    }
    TweensManager::ApplyEase(move, easeConfig);
}

// Times of 0.3 and 0.5 give 0.5.
float ScreenItemTransition::MaxTime(const std::vector<ScreenItemTransition>& transitions) {
    float longest = 0.0f;
    for (const auto& t : transitions) longest = std::max(longest, t.time);
    return longest;
}

}  // namespace game
