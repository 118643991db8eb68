#pragma once
// The layout of each screen and popup of the game scene; each one's behaviour is its component
// in src/game/ui (MainScreenLayout.cpp lays out game::MainScreen, and so on).
#include "app/scene/InterfaceScene.hpp"
#include "app/scene/InterfaceWidgets.hpp"

namespace game {
class CollectionPopup;
class CongratScreen;
class MainScreen;
class MessagePopup;
class NewUnlockPopup;
class RateUsPopup;
class SettingsPopup;
class ShopPopup;
}  // namespace game

namespace app::layout {

game::MainScreen& BuildMainScreen(engine::Scene& scene, GameObject& canvas);
game::CongratScreen& BuildCongratScreen(engine::Scene& scene, GameObject& canvas, const InterfaceOptions& options);

game::SettingsPopup& BuildSettingsPopup(engine::Scene& scene, GameObject& canvas);
game::CollectionPopup& BuildCollectionPopup(engine::Scene& scene, GameObject& canvas);
game::ShopPopup& BuildShopPopup(engine::Scene& scene, GameObject& canvas);
game::NewUnlockPopup& BuildNewUnlockPopup(engine::Scene& scene, GameObject& canvas);
game::RateUsPopup& BuildRateUsPopup(engine::Scene& scene, GameObject& canvas, const InterfaceOptions& options);
game::MessagePopup& BuildMessagePopup(engine::Scene& scene, GameObject& canvas);

}  // namespace app::layout
