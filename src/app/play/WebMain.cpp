// The game in a browser page: the canvas of web/index.html, driven by the browser's frames.
// The player's data folder lives in the browser's IndexedDB: it is loaded before the game
// starts and written back a moment after each change and when the page is hidden.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/play/PlayApp.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Http.hpp"
#include "engine/platform/FileStore.hpp"
#include "engine/platform/LinkOpener.hpp"

namespace {

constexpr const char* SAVE_DIR = "/save";

app::PlayApp* running = nullptr;
std::string replyJson;

int LevelFromPage() {
    // ?level=N in the page address starts at a level, like --level on the desktop.
    return EM_ASM_INT({
        var n = parseInt(new URLSearchParams(window.location.search).get('level') || '0', 10);
        return n > 0 ? n : 0;
    });
}

// A value of the page address's query ("" when absent), or navigator.language for "lang"
// when the address names none.
std::string FromPage(const char* name) {
    char value[512] = {};
    // The block is JavaScript: the formatter would break its ===.
    // clang-format off
    EM_ASM(
        {
            var name = UTF8ToString($0);
            var v = new URLSearchParams(window.location.search).get(name);
            if (v === null && name === 'lang') v = navigator.language || "";
            stringToUTF8(v || "", $1, $2);
        },
        name, value, sizeof value);
    // clang-format on
    return value;
}

// ?ads=fail|slow|none, ?gdpr=apply|never|auto and ?lang=xx shape the kit as the desktop's
// options do. A configuration service from the address is taken only on this machine
// (plain http to a loopback host, for local testing): a link must not be able to point a
// player's game at somebody else's service.
app::KitOptions KitFromPage() {
    app::KitOptions kit;
    kit.assetsDir = TUMBLE_ASSETS_DIR;  // where the bundle's data holds config/
    if (const auto lang = FromPage("lang"); !lang.empty()) kit.language = lang;
    if (const auto ads = FromPage("ads"); ads == "fail" || ads == "slow" || ads == "none") kit.ads = ads;
    if (const auto gdpr = FromPage("gdpr"); gdpr == "apply" || gdpr == "never") kit.gdpr = gdpr;
    if (const auto url = FromPage("config-url"); !url.empty()) {
        if (url.rfind("http://", 0) == 0 && engine::HttpUrlRefusal(url).empty())
            kit.configUrl = url;
        else
            engine::Log::Warningf("config-url {}: only a service on this machine is taken from the page address", url);
    }
    return kit;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_state_json() {
    replyJson = running ? running->StateJson() : std::string("{}");
    return replyJson.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_stats_json() {
    replyJson = running ? running->StatsJson() : std::string("{}");
    return replyJson.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tumble_start() {
    app::PlayOptions options;
    options.level = LevelFromPage();
    options.dataDirectory = "/data";
    options.kit = KitFromPage();
    options.openLink = [](const std::string& url) { return engine::platform::OpenLink(url); };
    running = new app::PlayApp(options);  // lives as long as the page
    bool announced = false;
    running->afterFrame = [announced](app::PlayApp&) mutable {
        if (!announced) {
            announced = true;
            EM_ASM({
                if (window.tumble) window.tumble.markReady();
            });
        }
        return true;
    };
    engine::platform::RunApp(*running, {});
}

int main() {
    setenv("TUMBLE_DATA_DIR", SAVE_DIR, 1);
    engine::platform::UsePlatformFileStore();
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            FS.mkdir(dir);
            FS.mount(IDBFS, {}, dir);
            var saving = false;
            function save() {
                if (saving) return;
                saving = true;
                FS.syncfs(
                    false, function(err) {
                        saving = false;
                        if (err) console.warn('tumbletile: the progress could not be saved (' + err + ')');
                    });
            }
            // The settings store writes its file at the end of a frame; copy it out soon after.
            setInterval(save, 2000);
            document.addEventListener(
                'visibilitychange', function() {
                    if (document.hidden) save();
                });
            window.addEventListener('pagehide', save);
            FS.syncfs(
                true, function(err) {
                    if (err) console.warn('tumbletile: the saved progress could not be read (' + err + ')');
                    Module._tumble_start();
                });
        },
        SAVE_DIR);
    return 0;
}
