#pragma once
#include <string>

#include "engine/core/Scene.hpp"

namespace game {
class LoadingScreen;
}

namespace app {

// The pages the game links to: the store page (rating) and the two social pages, each an
// app link tried first and a web link for when the app link cannot open.
struct InterfaceLinks {
    std::string storeLink = "https://tumbletile.example.com/store";
    std::string fbAppLink, fbWebLink = "https://tumbletile.example.com/follow";
    std::string instaAppLink, instaWebLink = "https://tumbletile.example.com/like";
};

struct InterfaceOptions {
    // Headless runs: the level-complete screen claims by itself this many seconds after it
    // shows; negative = it waits for its button (the played game).
    float congratAutoClaim = -1.0f;
    InterfaceLinks links;
    // The first-play hint on the first levels (the played game; headless runs go without),
    // worded for a touch screen or for keys and a mouse.
    bool tutorial = false;
    bool touchScreen = false;
};

// Builds the interface of the game scene "Main" into `scene`, which already holds its
// managers: three canvases (screens, the popup fade, popups) with the main and the
// level-complete screens, the settings, gallery and shop popups,
// every button bound to its handler, and the screen and popup managers' lists filled (the
// popup manager is added when the scene has none). Laid out for a portrait phone at the
// 1080 x 1920 reference: nothing in the top 8 % (safe area) or the bottom 10 % (banner).
void BuildInterface(engine::Scene& scene, const InterfaceOptions& options = {});

// The start-up scene "Loading": one canvas with the loading screen and its bar
// (LoadingScreen/loading).
game::LoadingScreen& BuildLoadingScene(engine::Scene& scene);

}  // namespace app
