/*
 * Grants a won skin as the popup opens, shows its picture and name, and reports the end of the
 * showing to the caller. Show fills _args and clears closeReported_; the select button and Hide
 * then work from those two. Both buttons only ask the popup manager to close, and OnClose is
 * called from Hide.
 */
#include "game/ui/popups/NewUnlockPopup.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/popups/SpongeItem.hpp"

namespace game {

void NewUnlockPopup::Show(const PopupArgsPtr& args, bool immediately, Action action) {
    GUIPopup::Show(args, immediately, std::move(action));
    // Dropped before the new args are checked, so args of another type leave nothing for select or
    // Hide to act on.
    _args.reset();
    closeReported_ = false;
    auto& tweens = engine::Engine::Get().GetTweens();
    if (engine::GameObject* f = GetScene().Find(frame)) {
        tweens.Cancel(*f);
        // Back to 1 first, because the earlier showing left the frame enlarged at 1.1.
        f->SetLocalScale({1.0f, 1.0f, 1.0f});
        engine::GameObject* target = f;
        tweens.Scale(*f, {1.1f, 1.1f, 1.1f}, 0.5f).SetEase(engine::Ease::OutBack).SetOnComplete([target] {
            engine::Engine::Get().GetTweens().Cancel(*target);
        });
    }
    auto unlock = std::dynamic_pointer_cast<const NewUnlockPopupArgs>(args);
    if (!unlock) return;
    _args = unlock;
    // The skin is unlocked here, before a button is touched, so the way the popup closes does not
    // decide ownership.
    if (auto* unlocks = UnlocksManager::Instance()) unlocks->UnlockNewSponge(unlock->newSponge.spongeMesh);
    // The won skin's picture comes from the same atlas as the shop's owned cells.
    if (engine::Image* image = spongeSprite.Get()) {
        auto* atlases = AtlasManager::Instance();
        const engine::SpriteAtlas* atlas = atlases ? atlases->spongesAtlas.get() : nullptr;
        const std::string what = "skin " + unlock->newSponge.spongeMesh;
        // The closed sprite is tried only when the open one could not be shown.
        if (!ShowAtlasPicture(*image, unlock->newSponge.spongeSprite, atlas, what))
            ShowAtlasPicture(*image, unlock->newSponge.closeSprite, atlas, what + " (locked)");
    }
    // A skin's shown name is the text under its mesh name.
    const std::string& mesh = unlock->newSponge.spongeMesh;
    if (engine::Text* name = spongeName.Get()) name->text = ExtensionMethods::Translate(mesh, mesh);
}

void NewUnlockPopup::Hide(bool immediately, Action action) {
    GUIPopup::Hide(immediately, std::move(action));
    // A second close (a double tap) reports nothing more.
    if (!_args || !_args->OnClose || closeReported_) return;
    // Set before the call, so a callback that leads back into Hide does not report twice.
    closeReported_ = true;
    _args->OnClose();
}

// Records the skin as the current one and changes the character's mesh to match. Without args it
// only closes.
void NewUnlockPopup::OnSelectClicked() {
    SoundManager::Click();
    if (_args) {
        if (auto* unlocks = UnlocksManager::Instance()) unlocks->SetCurrentSpongeName(_args->newSponge.spongeMesh);
        if (auto* sponge = CharacterManager::Instance()) sponge->ChangeMesh(_args->newSponge.spongeMesh);
    }
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

void NewUnlockPopup::OnClosePopupClicked() {
    SoundManager::Click();
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

void NewUnlockPopup::RemapReferences(const engine::ObjectRemap& remap) {
    GUIPopup::RemapReferences(remap);
    engine::Remap(remap, frame);
    spongeSprite.Remap(remap);
    spongeName.Remap(remap);
}

}  // namespace game
