#include "game/ui/framework/GUIPopup.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/ui/framework/TweensManager.hpp"

namespace game {

TweensManager* GUIPopup::CachedTweenManager() {
    return TweensManager::Instance();
}

void GUIPopup::Show(const PopupArgsPtr& /*args*/, bool immediately, Action action) {
    HideAndShow(true, immediately, std::move(action));
}

void GUIPopup::HideAndShow(bool show, bool immediately, Action action) {
    // A popup on its way out takes no taps (a second tap on its close button does nothing).
    if (auto* group = Owner().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = show;
    for (const auto& t : transitions) t.Play(show, immediately);
    if (action) CompleteAction(immediately ? 0.0f : MaxTransitionTime(), std::move(action));
    if (engine::GameObject* extra = GetScene().Find(iphoneXRoot)) extra->SetActive(false);
}

engine::RoutineHandle GUIPopup::CompleteAction(float time, Action action) {
    if (!IsActiveAndEnabled()) return {};  // an inactive object runs no routine
    return engine::Engine::Get().GetRoutines().WaitSeconds(*this, time, std::move(action));
}

void GUIPopup::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Remap(remap, iphoneXRoot);
}

}  // namespace game
