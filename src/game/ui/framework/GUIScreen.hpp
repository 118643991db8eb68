#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentHandle.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/routine/Routines.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/framework/ScreenId.hpp"
#include "game/ui/framework/ScreenItemTransition.hpp"

namespace game {

class TweensManager;

// Base of every full screen: moves its elements between their hidden and shown places and
// then runs a completion. While it hides it takes no taps.
class GUIScreen : public engine::Component {
public:
    using Action = std::function<void()>;

    ScreenId id = ScreenId::None;
    std::vector<ScreenItemTransition> transitions;
    // The free area this screen leaves for the board: an element its layout places (none: the
    // whole screen above the banner).
    engine::ComponentHandle<engine::RectTransform> boardArea;
    // Elements shown in some states only that the board keeps clear of as well (the chest).
    std::vector<engine::ComponentHandle<engine::RectTransform>> boardObstacles;

    // The free area's screen rectangle (pixels), or nothing.
    std::optional<engine::Rect> BoardArea() const;
    // The screen rectangles (pixels) of the active `boardObstacles`, each where it stands once
    // shown: at its slide's end when it slides. Appended to `out`.
    void BoardObstacles(std::vector<engine::Rect>& out) const;

    ScreenId Id() const { return id; }
    float MaxTransitionTime() const { return ScreenItemTransition::MaxTime(transitions); }
    // The live tweens manager (looked up at each use, so it never dangles).
    static TweensManager* CachedTweenManager();

    virtual void Show(bool immediately = false, Action action = {}) {
        HideAndShow(true, immediately, std::move(action));
    }
    virtual void Hide(bool immediately = false, Action action = {}) {
        HideAndShow(false, immediately, std::move(action));
    }
    // Forced switches run only these base moves.
    virtual void ForceShow(bool immediately = false, Action action = {}) {
        HideAndShow(true, immediately, std::move(action));
    }
    virtual void ForceHide(bool immediately = false, Action action = {}) {
        HideAndShow(false, immediately, std::move(action));
    }

    void HideAndShow(bool show, bool immediately, Action action = {});
    // Waits `time` seconds of game time, then runs the action; dropped when the screen's
    // object is deactivated first. The action never runs inside the call that starts it.
    engine::RoutineHandle CompleteAction(float time, Action action);
};

}  // namespace game
