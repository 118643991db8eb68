#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class UiEventSystem;
}

namespace app {

// What the read-only state hooks report (window.tumble.state() on the web, the file of
// tumble-play --state-file on the desktop), beyond what is read from the running game.
struct StateHookFacts {
    double kitDoneMs = -1;  // from the app's start to the frame that saw the kit reach Done; -1 before
    // The interface's pointer routing, for "widgets"; none: no widgets are listed.
    engine::UiEventSystem* ui = nullptr;
    // Framebuffer pixels per reported pixel (CSS pixels on the web, window pixels natively).
    float pixelsPerPoint = 1.0f;
    // The skin and gallery pictures are there (the page fetches them after its first frame).
    bool picturesLoaded = true;
    // Glyphs the texts asked for that the run-time glyph cache has not made yet, and whether
    // font packs are still on their way (their characters are blank until then).
    std::size_t glyphsPending = 0;
    bool fontsPending = false;
    // Frames drawn since the start, and whether drawing has stopped because nothing moves.
    long framesDrawn = 0;
    bool quiet = false;
};

// The player's stored progress as the game sees it: coins, level, owned skins, the skin on
// the sponge, won pictures, chests opened, the sound and vibration switches and the
// gallery's new-picture flag. Needs a running engine.
nlohmann::json ProgressState();

// The whole state as one JSON text: the board (as `tumble sim` prints it, while a board
// exists) with "level", "kitDoneMs", "picturesLoaded", "consentShown", "settled" (a new swipe would be taken and
// no roll is turning), "confetti" (the win confetti is falling) and "camera"
// (app::CameraState), then "progress", "lastOpenedUrl",
// "ui" (the scene, screen and popup managers) and "widgets" (every visible element that
// takes taps or shows text, topmost last; the loading bar with its "fill"). "{}" while no
// engine runs.
std::string StateHookJson(const StateHookFacts& facts);

}  // namespace app
