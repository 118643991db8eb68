// The game in a browser page: the canvas of web/index.html, driven by the browser's frames.
// The player's data folder lives in the browser's IndexedDB: it is read while the bundle
// downloads (WebPreInit.js), so it is there when main() runs, and written back a moment
// after each change and when the page is hidden.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/StartGate.hpp"
#include "app/kit/StartOptionTable.hpp"
#include "app/play/PlayApp.hpp"
#include "app/play/PlayStartOption.hpp"
#include "engine/core/Links.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StartMarks.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/io/Http.hpp"
#include "engine/platform/LinkOpener.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "engine/platform/Shaper.hpp"
#include "engine/ui/FontPacks.hpp"
#include "engine/ui/TextShaper.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/popups/MessagePopup.hpp"

namespace {

constexpr const char* SAVE_DIR = "/save";
constexpr const char* TRIAL_DIR = "/trial";
// Where the later pictures go: beside their atlases' descriptions of the first download.
constexpr const char* PICTURES_DIR = "/data/atlases";
constexpr const char* LEVELS_DIR = "/data/levels";

app::PlayApp* running = nullptr;
std::string replyJson;
// Every game-changing option of the address passes it (made at the start, once the stored
// progress is loaded).
std::optional<app::StartGate> gate;
app::PlayOptions startOptions;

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
    return gate ? gate->Pass(name, std::string(value)) : std::string(value);
}

// The page's own host, as the browser read its address.
bool PageIsOnThisMachine() {
    char host[256] = {};
    EM_ASM({ stringToUTF8(window.location.hostname || "", $0, $1); }, host, sizeof host);
    return engine::IsLoopbackHost(host);
}

// The host the browser itself would fetch from; empty when its reader finds user
// information or cannot read the address at all.
std::string BrowserHost(const std::string& url) {
    char host[256] = {};
    // clang-format off
    EM_ASM({
        try {
            var u = new URL(UTF8ToString($0));
            if (u['username'] == "" && u['password'] == "") stringToUTF8(u['hostname'], $1, $2);
        } catch (e) {}
    }, url.c_str(), host, sizeof host);
    // clang-format on
    return host;
}

std::string NavigatorLanguage() {
    char value[64] = {};
    EM_ASM({ stringToUTF8(navigator.language || "", $0, $1); }, value, sizeof value);
    return value;
}

// The page's address takes the start options of the table marked PAGE
// (app/kit/StartOptionTable.hpp), as the desktop takes its flags: ?level=N, ?coins=N,
// ?picture=N, ?ads=MODE, ?gdpr=apply|never|auto, ?lang=xx (else navigator.language), ?seed=N,
// ?ad-seconds=S, ?kit-hang=1, ?config-url=URL, ?analytics-url=URL. Each that changes the game
// passes the start gate (app/kit/StartGate.hpp). A service's address from the page is taken only on
// this machine (plain http to a loopback host, read alike by our reader and the browser's): a
// link must not be able to point a player's game at somebody else's service.
void ReadPageOptions(app::PlayOptions& options) {
    options.kit.assetsDir = TUMBLE_ASSETS_DIR;  // where the bundle's data holds config/
    for (const auto& option : app::START_OPTIONS) {
        if (!option.Has(app::PAGE)) continue;
        const std::string name(option.name);
        const auto value = FromPage(name.c_str());
        if (!value) continue;
        if (name == "config-url" || name == "analytics-url") {
            if (value->empty()) continue;
            // Our strict reader and the browser's own must both find plain http to this machine.
            const engine::HttpAddress ours = engine::ParseHttpAddress(*value);
            if (ours.refusal.empty() && ours.scheme == "http" && engine::IsLoopbackHost(BrowserHost(*value)))
                (name == "config-url" ? options.kit.configUrl : options.kit.analyticsUrl) = *value;
            else
                engine::Log::Warningf("{} {}: only a service on this machine is taken from the page address", name,
                                      *value);
            continue;
        }
        app::SetPlayOption(options, name, *value, "?" + name);
    }
    if (!options.kit.language)
        if (const std::string device = NavigatorLanguage(); !device.empty()) options.kit.deviceLanguage = device;
}

// A start option would write over the stored game: the game plays on a copy of the data
// folder in memory, which the page never copies to the browser's storage.
void StartTrialStore() {
    EM_ASM(
        {
            var from = UTF8ToString($0);
            var to = UTF8ToString($1);
            FS.mkdir(to);
            FS.readdir(from).forEach(function(name) {
                var path = from + '/' + name;
                if (FS.isFile(FS.stat(path).mode)) FS.writeFile(to + '/' + name, FS.readFile(path));
            });
        },
        SAVE_DIR, TRIAL_DIR);
    setenv("TUMBLE_DATA_DIR", TRIAL_DIR, 1);
    engine::Log::Warning("a trial game over a copy of the stored one: nothing it does is saved");
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_state_json() {
    replyJson = running ? running->StateJson() : std::string("{}");
    return replyJson.c_str();
}

// How the interface shapes a text now (window.tumble.shaped): tools compare the glyph ids
// with the shaping library's own. The text is the page's Module.tumbleShapedText.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_shaped_json() {
    char text[4096] = {};
    EM_ASM({ stringToUTF8(String(Module["tumbleShapedText"] || ""), $0, $1); }, text, sizeof text);
    replyJson = running ? running->ShapedRunsJson(text) : std::string("{}");
    return replyJson.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumble_stats_json() {
    replyJson = running ? running->StatsJson() : std::string("{}");
    return replyJson.c_str();
}

// The skin and gallery pictures and the picture levels' pack are not in the first download:
// once the game plays they are fetched into the data folder (a failed fetch is tried again a
// few times), and then the offline copy is made, so it finds them in the browser's cache. A
// pack already fetched before the start is not fetched again.
// clang-format off
EM_JS(void, FetchPicturesInto, (const char* atlases, const char* levels), {
    var files = [["sponges_atlas.png", UTF8ToString(atlases)], ["closed_atlas.png", UTF8ToString(atlases)],
                 ["picture.pack", UTF8ToString(levels)]].filter(function(f) {
        return !FS.analyzePath(f[1] + "/" + f[0]).exists;
    });
    function offline() { var t = window['tumble']; if (t && t['keepOffline']) t['keepOffline'](); }
    Module['tumbleFetchInto'](files, "the shop and gallery pictures", 5, 3000, function() {
        Module['tumbleAfterCode'](function() { Module['_tumble_pictures_arrived'](); });
        offline();
    }, offline);
});

// The ordinary levels and the interface icons are not in the first download either: they are
// fetched as soon as the first frame is shown, and the loading screen builds the game once
// they are in (LevelsArrived). A failed fetch is tried again a few times; after the last the
// game goes on without them (the built-in board, no icons) rather than never starting.
EM_JS(void, FetchLevelsInto, (const char* atlases, const char* levels), {
    var files = [["ordinary.pack", UTF8ToString(levels)], ["ui_icons_atlas.png", UTF8ToString(atlases)],
                 ["ui_icons_atlas.json", UTF8ToString(atlases)]];
    // Nothing of the first download is in the levels' folder: it is made here.
    files.forEach(function(f) {
        try {
            FS.mkdir(f[1]);
        } catch (e) {
        }
    });
    var arrived = function() { Module['_tumble_levels_arrived'](); };
    Module['tumbleFetchInto'](files, "the levels", 4, 1000, arrived, arrived);
});

// When the first board is a picture level, its pack comes before the game starts; a pack that
// cannot be fetched leaves the game to play its ordinary levels.
EM_JS(void, FetchPictureLevelsThenPlay, (const char* levels), {
    var path = UTF8ToString(levels) + "/picture.pack";
    fetch("picture.pack").then(function(r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.arrayBuffer();
    }).then(function(body) {
        FS.writeFile(path, new Uint8Array(body));
    }).catch(function(e) {
        console.warn("tumbletile: the picture levels could not be fetched (" + e + ")");
    }).then(function() { Module['_tumble_play'](); });
});
// clang-format on

void FetchFontPacks(const std::string& language);

// What comes after the levels and the rest of the code: the pictures, the font packs and, for
// a language whose letters join, the shaper. On the line beside the code they would hold it
// up, and the first board may need the code; none of them is on the first board.
extern "C" EMSCRIPTEN_KEEPALIVE void tumble_fetch_later() {
    if (!running) return;
    FetchPicturesInto(PICTURES_DIR, LEVELS_DIR);
    FetchFontPacks(running->Language());
    if (engine::LanguageNeedsShaping(running->Language())) engine::platform::LoadShaper();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tumble_levels_arrived() {
    if (!running) return;
    running->LevelsArrived();
    EM_ASM({ Module['tumbleAfterCode'](function() { Module['_tumble_fetch_later'](); }); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void tumble_pictures_arrived() {
    if (running && !running->PicturesArrived())
        engine::Log::Error("the shop and gallery pictures arrived but cannot be read; they show plain cells");
}

std::vector<std::string> fontPacks;

// A font pack the page fetched (written to /fonts) or could not fetch (`ok` 0). A pack that
// failed is asked for again when the browser is back online, and reported once more.
extern "C" EMSCRIPTEN_KEEPALIVE void tumble_font_pack(int index, int ok) {
    if (!running || index < 0 || static_cast<std::size_t>(index) >= fontPacks.size()) return;
    const bool last = static_cast<std::size_t>(index) + 1 == fontPacks.size();
    const std::string& name = fontPacks[static_cast<std::size_t>(index)];
    if (ok)
        running->FontPackArrived("/fonts/" + name, last);
    else
        running->FontPackMissing(name, last);
}

// After the first frame: the packs the language needs, one after another, so a Latin player
// fetches only the small display pack and nothing delays the first board.
void FetchFontPacks(const std::string& language) {
    fontPacks = engine::FontPacksFor(language);
    std::string names;
    for (const std::string& n : fontPacks) names += (names.empty() ? "" : ",") + n;
    EM_ASM(
        {
            var names = UTF8ToString($0).split(',');
            try {
                FS.mkdir('/fonts');
            } catch (e) {
            }
            var failed = [];
            var one = function(i) {
                return fetch('fonts/' + names[i])
                    .then(function(r) { return r.ok ? r.arrayBuffer() : null; })
                    .catch(function() { return null; })
                    .then(function(buffer) {
                        if (buffer) FS.writeFile('/fonts/' + names[i], new Uint8Array(buffer));
                        if (buffer && window['tumble'] && window['tumble']['keep'])
                            window['tumble']['keep']('fonts/' + names[i]);
                        if (!buffer && failed.indexOf(i) < 0) failed.push(i);
                        if (buffer && failed.indexOf(i) >= 0) failed.splice(failed.indexOf(i), 1);
                        Module['tumbleAfterCode'](function() { Module['_tumble_font_pack'](i, buffer ? 1 : 0); });
                        return buffer;
                    });
            };
            var next = function(i) {
                if (i < names.length) one(i).then(function() { next(i + 1); });
            };
            next(0);
            // Back online: the packs that failed are asked for once more.
            window.addEventListener(
                'online', function() { failed.slice().forEach(function(i) { one(i); }); });
        },
        names.c_str());
}

// The game itself, once the page may play on its store.
extern "C" EMSCRIPTEN_KEEPALIVE void tumble_run() {
    engine::StartMarks::Mark("run");
    startOptions.fontPacksArrive = true;
    startOptions.levelsArrive = true;
    running = new app::PlayApp(startOptions);  // lives as long as the page
    engine::StartMarks::Mark("app made");
    bool announced = false, ready = false;
    running->afterFrame = [announced, ready](app::PlayApp& app) mutable {
        // Ready means a swipe now rolls: the first board is up on the main screen, not just
        // the loading screen's first frame (or a won level's screen came back and takes taps).
        if (!ready && app.IsInteractive()) {
            ready = true;
            EM_ASM({
                if (window['tumble']) window['tumble']['markReady']();
            });
        }
        if (!announced) {
            announced = true;
            EM_ASM({
                if (window['tumble']) window['tumble']['shown']();
            });
            // The levels first: the game waits for them. Beside them the rest of the code, so
            // that it has joined before the first board needs any of it (a function of it
            // called earlier fetches it synchronously, a long stall on a phone). The pictures
            // and font packs follow once both are in (tumble_levels_arrived).
            FetchLevelsInto(PICTURES_DIR, LEVELS_DIR);
            EM_ASM({ Module['tumbleLoadDeferred'](); });
        }
        return true;
    };
    engine::platform::RunApp(*running, {});
}

// The game on a copy of the stored one that is never saved.
extern "C" EMSCRIPTEN_KEEPALIVE void tumble_trial() {
    StartTrialStore();
    tumble_run();
}

// The stored game ended on a won level's screen, before it moved on: the next start may open
// with the picture level due after it, or with the won picture itself. A missing or
// unreadable file is a fresh game.
bool WonLevelPending() {
    const engine::FileRead read = engine::Files().Read(engine::Files().DataDirectory() / "prefs.json");
    if (!read.text) return false;
    const auto doc = nlohmann::json::parse(*read.text, nullptr, false);
    if (!doc.is_object()) return false;
    const auto number = [&doc](const game::StoredKey& key) {
        const auto it = doc.find(std::string(key.name));
        return it != doc.end() && it->is_number_integer() ? it->get<long long>() : key.defaultInt;
    };
    const long long level = startOptions.level > 0 ? startOptions.level : number(game::keys::CURRENT_PLAYER_LEVEL);
    if (number(game::keys::PAID_LEVEL) == level) return true;
    // A picture won and not paid yet: its board comes back under its level-complete screen.
    const auto won = doc.find(std::string(game::keys::WON_LEVEL.name));
    if (won == doc.end() || !won->is_string()) return false;
    const auto record = nlohmann::json::parse(won->get<std::string>(), nullptr, false);
    const auto picture = record.is_object() ? record.find("picture") : record.end();
    return record.is_object() && picture != record.end() && picture->is_string() &&
           !picture->get<std::string>().empty();
}

// Plays on a trial store at once, or on the stored game once no other tab holds it.
extern "C" EMSCRIPTEN_KEEPALIVE void tumble_play() {
    if (gate->NeedsTrialStore()) {
        tumble_trial();
        return;
    }
    EM_ASM(
        {
            Module.tumbleWithLock(
                function() { Module['_tumble_run'](); }, $0 ? function() { Module['_tumble_trial'](); } : null);
        },
        gate->AnyPassed());
}

// The stored progress is loaded: read the address through the gate, then play (the picture
// levels first when the first board is one of them).
extern "C" EMSCRIPTEN_KEEPALIVE void tumble_start() {
    const bool fresh = !engine::Files().Exists(engine::Files().DataDirectory() / "prefs.json");
    gate.emplace(PageIsOnThisMachine(), fresh);
    ReadPageOptions(startOptions);
    startOptions.dataDirectory = "/data";
    startOptions.soundOnFirstGesture = true;
    startOptions.picturesLater = true;
    startOptions.deferUntilShown = true;
    // clang-format off
    startOptions.touchScreen = EM_ASM_INT({ return navigator.maxTouchPoints > 0 || 'ontouchstart' in window ? 1 : 0; }) != 0;
    // clang-format on
    gate->ReportIgnored();
    // Every link the game opens passes the engine's record on its way to a new tab.
    engine::Links::SetBackend(&engine::platform::OpenLink);
    startOptions.openLink = [](const std::string& url) { return engine::Links::Open(url); };
    if (startOptions.picture > 0 || WonLevelPending())
        FetchPictureLevelsThenPlay(LEVELS_DIR);
    else
        tumble_play();
}

// Tells the player once that the progress is not reaching the browser's storage (a popup
// over the game); false while there is no game screen to show it on yet.
extern "C" EMSCRIPTEN_KEEPALIVE int tumble_tell_progress_unsaved() {
    auto* popups = game::GUIPopupManager::Instance();
    if (!popups) return 0;
    auto args = std::make_shared<game::MessagePopupArgs>();
    // In English for now: the built-in configuration holds no translations of it yet.
    args->messageText = "Your progress can't be saved: this browser's storage is full. Free some space to keep it.";
    popups->ShowPopupWithId(game::PopupId::MessagePopup, args);
    return 1;
}

// Copies the data folder to the browser's storage (Module.tumbleCopyOut): at most one copy
// in flight, and one more after it when anything changed meanwhile. Only the page that holds
// the stored game copies: a waiting tab or a trial game would put back an older copy. A copy
// that fails, or never answers (a transaction aborted on a full quota reports nothing), is
// given up after a while and said once on the console; the next write tries again, and the
// player is told once in the page's life. A copy given up on that answers late is ignored.
namespace {
void InstallStorageCopy() {
    // clang-format off
    EM_ASM({
        var COPY_TIMEOUT_MS = 10000;
        var copying = false;
        var again = false;
        var attempt = 0;
        var timer = 0;
        var failing = false;
        var told = false;
        function finished(which, err) {
            if (which !== attempt || !copying) return;
            clearTimeout(timer);
            copying = false;
            if (err) {
                if (!failing) console.warn('tumbletile: the progress could not be saved (' + err + '); trying again at the next save');
                failing = true;
                if (!told) told = Module['_tumble_tell_progress_unsaved']() !== 0;
                again = false;
                return;
            }
            if (failing) console.info('tumbletile: the progress is saved again');
            failing = false;
            if (again) copyOut();
        }
        function copyOut() {
            if (!Module.tumbleMayCopy) return;
            if (copying) { again = true; return; }
            copying = true;
            again = false;
            var which = ++attempt;
            timer = setTimeout(function() { finished(which, 'no answer in ' + COPY_TIMEOUT_MS / 1000 + ' s'); }, COPY_TIMEOUT_MS);
            FS.syncfs(false, function(err) { finished(which, err); });
        }
        Module.tumbleCopyOut = copyOut;
    });
    // clang-format on
}
}  // namespace

int main() {
    engine::StartMarks::Mark("main");
    setenv("TUMBLE_DATA_DIR", SAVE_DIR, 1);
    engine::platform::UsePlatformFileStore();
    InstallStorageCopy();
    // clang-format off
    EM_ASM({
        // The settings file is copied after each write (the file store asks); the kit's
        // appended events now and then and when the page is hidden.
        var copyOut = Module.tumbleCopyOut;
        setInterval(copyOut, 2000);
        document.addEventListener('visibilitychange', function() { if (document.hidden) copyOut(); });
        window.addEventListener('pagehide', copyOut);
        // One tab at a time plays on the stored game: a second one says so and waits, writing
        // nothing, until the first is closed; then it starts over with the progress as saved.
        // A developer's page with start options plays on a trial copy instead of waiting.
        Module.tumbleWithLock = function(play, trial) {
            var locks = navigator['locks'];
            if (!locks) { Module.tumbleMayCopy = true; play(); return; }
            locks['request']('tumbletile-progress', { 'ifAvailable': true }, function(lock) {
                if (!lock && trial) {
                    console.warn('tumbletile: the game is open in another tab; this page plays on a trial copy');
                    trial();
                    return;
                }
                if (!lock) {
                    if (window['tumbleShowError']) window['tumbleShowError']('Tumbletile is open in another tab. Close it to play here.');
                    console.warn('tumbletile: the game is open in another tab; this one waits and writes nothing');
                    locks['request']('tumbletile-progress', function() {
                        location.reload();
                        return new Promise(function() {});
                    });
                    return;
                }
                Module.tumbleMayCopy = true;
                play();
                return new Promise(function() {});  // held as long as the page lives
            });
        };
    });
    // clang-format on
    // A page being hidden may never come back: what the kit's analytics hold goes now, in a
    // request the browser finishes after the page is gone.
    emscripten_set_visibilitychange_callback(nullptr, false,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void*) -> EM_BOOL {
                                                 if (e->hidden) game::PublisherKit::flushAnalytics(true);
                                                 return false;
                                             });
    tumble_start();
    return 0;
}
