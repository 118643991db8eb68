/*
 * Shows whether the sound is on as a toggle picture, and on a tap flips the setting and redraws
 * the picture.
 */
#include "game/ui/popups/SoundsController.hpp"

#include "engine/ui/Image.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

void SoundsController::CheckIcon() {
    auto* atlases = AtlasManager::Instance();
    engine::Image* image = _image.Get();
    if (!atlases || !image) return;
    const char* name = SoundManager::IsSoundOn() ? "UiTogglerOn" : "UiTogglerOff";
    // The image changes only when the atlas knows the name; otherwise it keeps its old picture.
    if (atlases->GetUISprite(name)) image->sprite = name;
}

void SoundsController::SoundChangeClicked() {
    SoundManager::SetIsSoundOn(!SoundManager::IsSoundOn());
    SoundManager::Click();
    CheckIcon();
}

}  // namespace game

namespace game {

void SoundsController::RemapReferences(const engine::ObjectRemap& remap) {
    _image.Remap(remap);
}

}  // namespace game
