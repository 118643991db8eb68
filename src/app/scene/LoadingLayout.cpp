/*
 * Builds the loading view on a canvas of its own: a light blue backdrop, the title and a progress
 * bar, whose fill image is handed to the returned screen component.
 */
#include "app/scene/InterfaceScene.hpp"
#include "app/scene/InterfaceWidgets.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/ui/screens/LoadingScreen.hpp"

namespace app {

game::LoadingScreen& BuildLoadingScene(engine::Scene& scene) {
    using namespace layout;
    GameObject& canvas = Canvas(scene, "LoadingCanvas", engine::UiLayer::SCREENS, false);
    GameObject& root = Element(scene, "LoadingScreen", canvas);
    Rect(root).Stretch();
    AddImage(root, "white", Color(0.47f, 0.74f, 0.97f, 1.0f), false);
    GameObject& title = Label(scene, "title", root, "TUMBLETILE", 120.0f, WHITE);
    // Offsets run from the centre with y growing downwards, so -220 lifts the title above the
    // middle and 160 drops the bar below it.
    Rect(title).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -220.0f, 0.0f}, {900.0f, 180.0f});
    GameObject& track = Element(scene, "track", root);
    Rect(track).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 160.0f, 0.0f}, {720.0f, 64.0f});
    AddImage(track, "panel", Color(1.0f, 1.0f, 1.0f, 0.35f), false);
    GameObject& bar = Element(scene, "loading", root);
    // Centred on the track but 16 units smaller each way, which leaves an even rim: (720 - 704) /
    // 2 = (64 - 48) / 2 = 8.
    Rect(bar).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 160.0f, 0.0f}, {704.0f, 48.0f});
    // The fill is a rounded panel too: its ends stay round as it grows.
    auto& fill = AddImage(bar, "panel", WHITE, false);
    fill.type = engine::ImageType::Filled;
    fill.SetFillAmount(0.0f);
    auto& screen = root.AddComponent<game::LoadingScreen>();
    screen.loading = &fill;
    // The root is left active here, while the main screen's root starts hidden.
    return screen;
}

}  // namespace app
