#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/routine/Routines.hpp"
#include "game/ui/framework/PopupArgs.hpp"
#include "game/ui/framework/PopupId.hpp"
#include "game/ui/framework/ScreenItemTransition.hpp"

namespace game {

class TweensManager;

// Base of every popup: moves its elements in and out like a screen and takes an argument
// record when shown. While it hides it takes no taps.
class GUIPopup : public engine::Component {
public:
    using Action = std::function<void()>;

    PopupId id = PopupId::None;
    // An optional extra element, switched off at the end of every show or hide.
    engine::ObjectId iphoneXRoot;
    std::vector<ScreenItemTransition> transitions;

    PopupId Id() const { return id; }
    float MaxTransitionTime() const { return ScreenItemTransition::MaxTime(transitions); }
    static TweensManager* CachedTweenManager();

    virtual void Show(const PopupArgsPtr& args, bool immediately = false, Action action = {});
    virtual void Hide(bool immediately = false, Action action = {}) {
        HideAndShow(false, immediately, std::move(action));
    }

    void HideAndShow(bool show, bool immediately, Action action = {});
    // Waits `time` seconds of game time, then runs the action; dropped when the popup's
    // object is deactivated first.
    engine::RoutineHandle CompleteAction(float time, Action action);

protected:
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace game
