#pragma once
#include <memory>

namespace engine {
class UiElement;
}

namespace app {

// What the front end shows over the board from the interface canvas. It is made once the
// scene is loaded and brought up to date before each frame's layout; the main screen takes
// the level HUD's place by implementing the same call.
class Hud {
public:
    virtual ~Hud() = default;
    virtual void Update() = 0;
};

// The level HUD under root: a top bar with the level label ("LEVEL N", "BONUS LEVEL!" on a
// picture board) and a settings button that clicks like a button.
std::unique_ptr<Hud> MakeLevelHud(engine::UiElement& root);

}  // namespace app
