/*
 * Fills a scene with three canvases, one each for the screens, the popup fade and the popups, and
 * hands what it builds to the screen and popup managers. Both managers are found or created first,
 * because the fade takes its colour from the popup manager and the finished lists are stored in
 * them.
 */
#include "app/scene/InterfaceScene.hpp"

#include "app/scene/InterfaceLayouts.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "game/ui/popups/MessagePopup.hpp"
#include "game/ui/popups/NewUnlockPopup.hpp"
#include "game/ui/popups/RateUsPopup.hpp"
#include "game/ui/popups/SettingsPopup.hpp"
#include "game/ui/popups/ShopPopup.hpp"
#include "game/ui/screens/CongratScreen.hpp"
#include "game/ui/screens/MainScreen.hpp"

namespace app {

void BuildInterface(engine::Scene& scene, const InterfaceOptions& options) {
    using namespace layout;
    // A manager already in the scene is reused, so whatever was set on it, such as the fade
    // colour, still counts.
    auto* screens = game::GUIScreenManager::Instance();
    if (!screens) screens = &scene.CreateObject("GUIScreenManager").AddComponent<game::GUIScreenManager>();
    auto* popups = game::GUIPopupManager::Instance();
    if (!popups) popups = &scene.CreateObject("GUIPopupManager").AddComponent<game::GUIPopupManager>();

    GameObject& screensCanvas = Canvas(scene, "ScreensCanvas", engine::UiLayer::SCREENS);
    screens->screens = {&BuildMainScreen(scene, screensCanvas), &BuildCongratScreen(scene, screensCanvas, options)};

    GameObject& fadeCanvas = Canvas(scene, "PopupFadeCanvas", engine::UiLayer::POPUP_FADE, false);
    GameObject& fade = Element(scene, "PopupFade", fadeCanvas);
    Rect(fade).Stretch();
    auto& fadeImage = AddImage(fade, "white", popups->fadeColorFrom, false);
    // The fade starts switched off and takes no taps; the popup manager gets its image through the
    // pointer below.
    fade.SetActive(false);
    popups->fade = &fadeImage;

    GameObject& popupsCanvas = Canvas(scene, "PopupsCanvas", engine::UiLayer::POPUPS);
    // The assignment replaces the list, so a second build would leave the manager with only the
    // newer popups.
    popups->popups = {
        &BuildSettingsPopup(scene, popupsCanvas),
        &BuildCollectionPopup(scene, popupsCanvas),
        &BuildShopPopup(scene, popupsCanvas),
        &BuildNewUnlockPopup(scene, popupsCanvas),
        &BuildRateUsPopup(scene, popupsCanvas, options),
        &BuildMessagePopup(scene, popupsCanvas),
    };
}

}  // namespace app
