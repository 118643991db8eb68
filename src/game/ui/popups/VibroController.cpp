/*
 * Keeps the vibration switch as a stored number and shows it as a toggle picture; Vibrate reads
 * the store on each call, so a change counts from the next pulse.
 */
#include "game/ui/popups/VibroController.hpp"

#include "engine/ui/Image.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

bool VibroController::IsVibroOn() {
    return ReadStoredInt(keys::IS_VIBRO_ON) != 0;
}

void VibroController::SetIsVibroOn(bool on) {
    WriteStoredInt(keys::IS_VIBRO_ON, on ? 1 : 0);
}

void VibroController::Vibrate(engine::HapticPattern pattern) {
    if (IsVibroOn()) engine::Haptics::Play(pattern);
}

void VibroController::CheckIcon() {
    auto* atlases = AtlasManager::Instance();
    engine::Image* image = _image.Get();
    if (!atlases || !image) return;
    const char* name = IsVibroOn() ? "UiTogglerOn" : "UiTogglerOff";
    // A name the atlas lacks leaves the sprite as it was.
    if (atlases->GetUISprite(name)) image->sprite = name;
}

void VibroController::OnVibroChangeClick() {
    SoundManager::Click();
    // Written before CheckIcon, which reads the value back.
    SetIsVibroOn(!IsVibroOn());
    CheckIcon();
}

}  // namespace game

namespace game {

void VibroController::RemapReferences(const engine::ObjectRemap& remap) {
    _image.Remap(remap);
}

}  // namespace game
