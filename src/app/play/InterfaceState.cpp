/*
 * Gathers the state of the screen and popup managers into one JSON object without changing it.
 * Each key is written even when a manager does not exist, so readers can rely on the full set.
 */
#include "app/play/InterfaceState.hpp"

#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/screens/CongratScreen.hpp"

namespace app {

nlohmann::json InterfaceState(const engine::Scene& scene) {
    nlohmann::json ui;
    ui["scene"] = scene.Name();
    auto* screens = game::GUIScreenManager::Instance();
    // The current id is static and can be read without a manager, so the instance decides whether
    // it counts.
    ui["screen"] = screens ? game::ScreenIdName(game::GUIScreenManager::CurrentScreenId) : "None";
    ui["inTransition"] = screens && screens->IsInTransition();
    // Made an array explicitly, so an empty queue reads as [] and not null.
    auto screenQueue = nlohmann::json::array();
    if (screens)
        for (game::ScreenId id : screens->ScreensQueue()) screenQueue.push_back(game::ScreenIdName(id));
    ui["screenQueue"] = screenQueue;
    auto* popups = game::GUIPopupManager::Instance();
    game::GUIPopup* current = popups ? popups->CurrentPopup() : nullptr;
    // A default-made json value is null, which stands for no popup.
    ui["popup"] = current ? nlohmann::json(game::PopupIdName(current->Id())) : nlohmann::json();
    auto popupQueue = nlohmann::json::array();
    if (popups)
        for (const auto& entry : popups->PopupsQueue()) popupQueue.push_back(game::PopupIdName(entry.popupId));
    ui["popupQueue"] = popupQueue;
    ui["allowMove"] = game::GUIPopupManager::AllowMove();
    ui["fadeActive"] = popups && popups->FadeActive();
    ui["popupInTransition"] = popups && popups->IsInTransition();
    int coinCopies = 0;
    // The cast gives null for other screens and for an empty handle, leaving the count at 0.
    if (screens)
        for (const auto& handle : screens->screens)
            if (auto* congrat = dynamic_cast<game::CongratScreen*>(handle.Get())) coinCopies = congrat->CoinCopies();
    ui["coinCopies"] = coinCopies;
    return ui;
}

}  // namespace app
