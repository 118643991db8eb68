/*
 * Plays the button click and asks the popup manager to close the current popup, skipping whichever
 * manager is missing.
 */
#include "game/ui/popups/PlaceholderPopup.hpp"

#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

void PlaceholderPopup::CloseClicked() {
    if (auto* sounds = SoundManager::Instance()) sounds->PlayButtonClick();
    if (auto* popups = GUIPopupManager::Instance()) popups->CloseCurrentPopup();
}

}  // namespace game
