/*
 * Shows the privacy row according to the publisher kit's answer and handles the popup's buttons.
 * The question is asked again on each Show, so an answer that arrives later takes effect at the
 * next showing.
 */
#include "game/ui/popups/SettingsPopup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

void SettingsPopup::Show(const PopupArgsPtr& args, bool immediately, Action action) {
    GUIPopup::Show(args, immediately, std::move(action));
    // No answer yet counts as no.
    const bool applies = PublisherKit::isGdprApplicable().value_or(false);
    for (engine::ObjectId root : _gdprRoots)
        if (engine::GameObject* o = GetScene().Find(root)) o->SetActive(applies);
}

void SettingsPopup::ShowGDRP() {
    SoundManager::Click();
    PublisherKit::revokeGdprConsent();
}

void SettingsPopup::CloseClicked() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

void SettingsPopup::RemapReferences(const engine::ObjectRemap& remap) {
    GUIPopup::RemapReferences(remap);
    // Taken by reference, so the ids in the list itself are rewritten and not copies.
    for (auto& root : _gdprRoots) engine::Remap(remap, root);
}

}  // namespace game
