/*
 * Moves a screen's elements in or out, times the completion to the longest move, and reports the
 * rectangles the board must fit around. The moves and the completion run separately: the
 * completion is a timed wait on this component, not a callback of the moves.
 */
#include "game/ui/framework/GUIScreen.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/ui/framework/TweensManager.hpp"

namespace game {

TweensManager* GUIScreen::CachedTweenManager() {
    return TweensManager::Instance();
}

void GUIScreen::HideAndShow(bool show, bool immediately, Action action) {
    // A screen on its way out takes no taps.
    if (auto* group = Owner().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = show;
    for (const auto& t : transitions) t.Play(show, immediately);
    if (action) CompleteAction(immediately ? 0.0f : MaxTransitionTime(), std::move(action));
}

std::optional<engine::Rect> GUIScreen::BoardArea() const {
    const engine::RectTransform* area = boardArea.Get();
    if (!area) return std::nullopt;
    return area->ScreenRect();
}

void GUIScreen::BoardObstacles(std::vector<engine::Rect>& out) const {
    for (const auto& handle : boardObstacles) {
        const engine::RectTransform* rect = handle.Get();
        if (!rect || !rect->Owner().ActiveSelf()) continue;
        engine::Rect r = rect->ScreenRect();
        // An element that slides may still be on its way, so its rectangle is shifted by the rest
        // of the move. Anchored at y -200 with its end at 100, it shifts by the screen distance
        // those 300 units cover; at its end the shift is zero.
        for (const ScreenItemTransition& t : transitions) {
            if (t.transform.Get() != rect) continue;
            const engine::Vec3 shift =
                rect->AnchoredToScreen(t.endPosition) - rect->AnchoredToScreen(rect->anchoredPosition);
            r.x += shift.x;
            r.y += shift.y;
        }
        out.push_back(r);
    }
}

engine::RoutineHandle GUIScreen::CompleteAction(float time, Action action) {
    if (!IsActiveAndEnabled()) return {};  // an inactive object runs no routine
    return engine::Engine::Get().GetRoutines().WaitSeconds(*this, time, std::move(action));
}

}  // namespace game
