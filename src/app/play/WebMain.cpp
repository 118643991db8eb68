// The game in a browser page: the canvas of web/index.html, driven by the browser's frames.
// The player's data folder lives in the browser's IndexedDB: it is loaded before the game
// starts and written back a moment after each change and when the page is hidden.
#include "app/play/PlayApp.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* SAVE_DIR = "/save";

app::PlayApp* game = nullptr;
std::string replyJson;

int LevelFromPage() {
    // ?level=N in the page address starts at a level, like --level on the desktop.
    return EM_ASM_INT({
        var n = parseInt(new URLSearchParams(window.location.search).get('level') || '0', 10);
        return n > 0 ? n : 0;
    });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_state_json() {
    replyJson = game ? game->StateJson() : std::string("{}");
    return replyJson.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_stats_json() {
    replyJson = game ? game->StatsJson() : std::string("{}");
    return replyJson.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tumble_start() {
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
    engine::platform::RunApp(*game, {});
}

int main() {
    setenv("TUMBLE_DATA_DIR", SAVE_DIR, 1);
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            FS.mkdir(dir);
            FS.mount(IDBFS, {}, dir);
            var saving = false;
            function save() {
                if (saving) return;
                saving = true;
                FS.syncfs(false, function(err) {
                    saving = false;
                    if (err) console.warn('tumbletile: the progress could not be saved (' + err + ')');
                });
            }
            // The settings store writes its file at the end of a frame; copy it out soon after.
            setInterval(save, 2000);
            document.addEventListener('visibilitychange', function() { if (document.hidden) save(); });
            window.addEventListener('pagehide', save);
            FS.syncfs(true, function(err) {
                if (err) console.warn('tumbletile: the saved progress could not be read (' + err + ')');
                Module._tumble_start();
            });
        },
        SAVE_DIR);
    return 0;
}
