// The game in a browser page: the canvas of web/index.html, driven by the browser's frames.
// The player's data folder lives in the browser's IndexedDB: it is loaded before the game
// starts and written back a moment after each change and when the page is hidden.
#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/kit/NumberOption.hpp"
#include "app/play/PlayApp.hpp"
#include "engine/core/Links.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Http.hpp"
#include "engine/platform/FileStore.hpp"
#include "engine/platform/LinkOpener.hpp"
#include "game/publisher/DemoAdNetwork.hpp"

namespace {

constexpr const char* SAVE_DIR = "/save";

app::PlayApp* running = nullptr;
std::string replyJson;

// A value of the page address's query; none when the address does not name it.
std::optional<std::string> FromPage(const char* name) {
    char value[512] = {};
    const int present = EM_ASM_INT(
        {
            var v = new URLSearchParams(window.location.search).get(UTF8ToString($0));
            if (v == null) return 0;
            stringToUTF8(v, $1, $2);
            return 1;
        },
        name, value, sizeof value);
    if (!present) return std::nullopt;
    return std::string(value);
}

std::string NavigatorLanguage() {
    char value[64] = {};
    EM_ASM({ stringToUTF8(navigator.language || "", $0, $1); }, value, sizeof value);
    return value;
}

// ?level=N starts at a level, like --level on the desktop.
int LevelFromPage() {
    const auto text = FromPage("level");
    if (!text) return 0;
    return static_cast<int>(app::WholeNumberOption("?level", *text, 1, 2147483647).value_or(0));
}

// ?picture=N starts on picture level N, like --picture on the desktop.
int PictureFromPage() {
    const auto text = FromPage("picture");
    if (!text) return 0;
    return static_cast<int>(app::WholeNumberOption("?picture", *text, 1, 100000).value_or(0));
}

// The page's address shapes the kit as the desktop's flags do: ?ads=MODE, ?gdpr=apply|never|auto,
// ?lang=xx (else navigator.language), ?seed=N, ?ad-seconds=S, ?kit-hang=1. A configuration
// service from the address is taken only on this machine (plain http to a loopback host, for
// local testing): a link must not be able to point a player's game at somebody else's service.
app::KitOptions KitFromPage() {
    app::KitOptions kit;
    kit.assetsDir = TUMBLE_ASSETS_DIR;  // where the bundle's data holds config/
    const std::string lang = FromPage("lang").value_or(NavigatorLanguage());
    if (!lang.empty()) kit.language = lang;
    if (const auto ads = FromPage("ads")) {
        if (game::DemoAdNetwork::Settings::IsMode(*ads))
            kit.ads = *ads;
        else
            engine::Log::Errorf("?ads: \"{}\" is not a mode of the demo ad network; using the default", *ads);
    }
    if (const auto gdpr = FromPage("gdpr"); gdpr == "apply" || gdpr == "never") kit.gdpr = *gdpr;
    for (const char* name : {"seed", "ad-seconds", "kit-hang"})
        if (const auto value = FromPage(name)) kit.SetValue(name, *value, std::string("?") + name);
    if (const auto url = FromPage("config-url"); url && !url->empty()) {
        if (url->rfind("http://", 0) == 0 && engine::HttpUrlRefusal(*url).empty())
            kit.configUrl = *url;
        else
            engine::Log::Warningf("config-url {}: only a service on this machine is taken from the page address", *url);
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
    options.picture = PictureFromPage();
    options.dataDirectory = "/data";
    options.soundOnFirstGesture = true;
    options.kit = KitFromPage();
    // Every link the game opens passes the engine's record on its way to a new tab.
    engine::Links::SetBackend(&engine::platform::OpenLink);
    options.openLink = [](const std::string& url) { return engine::Links::Open(url); };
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
