// The game in a browser page: the canvas of web/index.html, driven by the browser's frames.
#include "app/play/PlayApp.hpp"

#include <emscripten.h>

#include <string>

namespace {

app::PlayApp* game = nullptr;
std::string stateJson;

int LevelFromPage() {
    // ?level=N in the page address starts at a level, like --level on the desktop.
    return EM_ASM_INT({
        var n = parseInt(new URLSearchParams(window.location.search).get('level') || '0', 10);
        return n > 0 ? n : 0;
    });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_state_json() {
    stateJson = game ? game->StateJson() : std::string("{}");
    return stateJson.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_stats_json() {
    stateJson = game ? game->StatsJson() : std::string("{}");
    return stateJson.c_str();
}

int main() {
    app::PlayOptions options;
    options.level = LevelFromPage();
    options.dataDirectory = "/data";
    game = new app::PlayApp(options);  // lives as long as the page
    bool announced = false;
    game->afterFrame = [announced](app::PlayApp&) mutable {
        if (!announced) {
            announced = true;
            EM_ASM({ if (window.tumble) window.tumble.markReady(); });
        }
        return true;
    };
    return engine::platform::RunApp(*game, {});
}
