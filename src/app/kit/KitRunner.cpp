/*
 * Turns start options into a running publisher kit. KitOptions::Take sifts the arguments through
 * SetValue, which checks them against the start-option table; the KitRunner constructor then
 * merges the options with the settings file and the environment into host_. Start, or Attach
 * followed by Init, hands that host to the kit, and Update passes time on to it. A bad option
 * value is logged and does not stop the start.
 */
#include "app/kit/KitRunner.hpp"

#include <cstdlib>

#include "app/kit/StartOptionTable.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/platform/PlatformHttp.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/PublisherKitApp.hpp"
#include "game/publisher/RemoteConfig.hpp"

#ifndef TUMBLE_APP_VERSION
#define TUMBLE_APP_VERSION "0.0.0"
#endif

namespace app {

namespace {
std::string DeviceLanguage() {
    // The first variable that is set and not empty decides; the later ones are not looked at.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return game::LanguageFromLocale(v);
    return "en";
}

std::string DeviceRegion() {
    // "de_AT.UTF-8" → "AT"
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        const std::string s(v);
        const auto sep = s.find_first_of("_-");
        // Two characters must follow the separator: in "de_AT" it is at 2 and the size 5 is just
        // enough, while "de_A" gives no region. A value without one, such as "C", also ends the
        // search, so region and language come from the same variable.
        if (sep != std::string::npos && s.size() >= sep + 3) return s.substr(sep + 1, 2);
        return {};
    }
    return {};
}
}  // namespace

// True means the option is dealt with, even when its value was bad, so that Take removes it from
// the arguments.
bool KitOptions::SetValue(std::string_view name, std::string_view value, std::string_view shownAs) {
    const StartOption* option = FindStartOption(name);
    if (!option) return false;
    // Checked here for every Choice row, so the "ads" and "gdpr" branches below can store the word
    // as it is.
    if (option->kind == StartOptionKind::Choice && !StartChoiceAllows(*option, value)) {
        engine::Log::Errorf("{}: \"{}\" is not one of {}; using the default", shownAs, value, option->choices);
        return true;
    }
    if (name == "seed") {
        if (auto n = StartWhole(*option, value, shownAs)) seed = *n;
    } else if (name == "ad-seconds") {
        if (auto s = StartNumber(*option, value, shownAs)) adSeconds = *s;
    } else if (name == "kit-hang") {
        if (auto on = StartSwitch(*option, value, shownAs)) kitHang = *on;
    } else if (name == "ads") {
        ads = value;
    } else if (name == "gdpr") {
        gdpr = value;
    } else if (name == "config-url") {
        configUrl = std::string(value);
    } else if (name == "data") {
        dataDir = std::filesystem::path(value);
    } else if (name == "lang") {
        SetLanguage(value, shownAs);
    } else {
        // The name is in the table but belongs to another part of the program, as "level" does.
        return false;
    }
    return true;
}

void KitOptions::SetLanguage(std::string_view value, std::string_view shownAs) {
    const std::string code = game::LanguageFromLocale(value);
    // Measures the part before the region: "pt-BR" gives 2. Without a separator the whole value
    // counts, so "english" has 7 letters and is refused whatever code was derived from it.
    const std::size_t letters = value.find_first_of("-_.@");
    if (game::IsTextLanguage(code) && (letters == std::string_view::npos ? value.size() : letters) == 2) {
        language = code;
        return;
    }
    std::string known;
    for (std::string_view l : game::TEXT_LANGUAGES) (known += known.empty() ? "" : " ") += l;
    engine::Log::Errorf("{}: \"{}\" is not a language of the game ({}); playing in English", shownAs, value, known);
    language = "en";
}

KitOptions KitOptions::Take(std::vector<std::string>& args) {
    KitOptions o;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // ReadStartArgument moves `next` past a separate value, and `i` follows only if SetValue
        // took the option. From "--seed 7 kit" only "kit" stays; from "--level 3" both words stay,
        // for another reader.
        std::size_t next = i;
        const auto arg = ReadStartArgument(args, next);
        if (arg && o.SetValue(arg->option->name, arg->value, "--" + std::string(arg->option->name)))
            i = next;
        else
            rest.push_back(args[i]);
    }
    args = std::move(rest);
    return o;
}

// host_ receives plain pointers to clock_, http_ and network_. They hold because the runner owns
// all three and can be neither copied nor moved.
KitRunner::KitRunner(const KitOptions& options, std::function<bool(const std::string&)> openLink)
    : http_(engine::CreatePlatformHttpClient()) {
    host_.settings = game::KitSettings::Load(options.assetsDir / "config/publisher_kit.json");
    if (options.configUrl) host_.settings.configServiceBaseUrl = *options.configUrl;
    // "auto" leaves the choice to the settings file.
    if (options.gdpr != "auto") host_.settings.gdpr = options.gdpr;

    game::RuntimeInfo device;
    device.version = TUMBLE_APP_VERSION;
    device.deviceOs = "linux";
    device.deviceModel = "desktop";
    // A chosen language comes first, then the browser's, then the environment's.
    device.language = options.language         ? *options.language
                      : options.deviceLanguage ? game::LanguageFromLocale(*options.deviceLanguage)
                                               : DeviceLanguage();

    auto ads = game::DemoAdNetwork::Settings::ForMode(options.ads);
    if (options.adSeconds) ads.adSeconds = *options.adSeconds;
    // Reads the setting after the override above, so the network and the kit follow the same rule.
    ads.gdpr = game::DemoAdNetwork::Settings::GdprFromName(host_.settings.gdpr);
    ads.language = device.language;
    ads.region = DeviceRegion();
    // The network takes the seed as given, so 0 is a real seed here; the host below gets it plus
    // one. Without a seed the network's other constructor is used.
    network_ = options.seed ? std::make_unique<game::DemoAdNetwork>(ads, static_cast<std::uint64_t>(*options.seed))
                            : std::make_unique<game::DemoAdNetwork>(ads);
    // The demo network's latencies pass in wall-clock time like a real network's: a page
    // drawing slowly (each frame's dt is capped) does not make its loads slower.
    network_->followClock(&clock_);

    host_.clock = &clock_;
    host_.http = http_.get();
    host_.adNetwork = network_.get();
    host_.dataDir = options.dataDir ? *options.dataDir : engine::Files().DataDirectory();
    host_.builtInConfigDir = options.assetsDir / "config";
    host_.appVersion = TUMBLE_APP_VERSION;
    host_.device = device;
    host_.openLink = std::move(openLink);
    // The kit takes 0 for "a fresh seed"; a given seed never is.
    if (options.seed) host_.seed = static_cast<std::uint64_t>(*options.seed) + 1;
    host_.holdBeforeDone = options.kitHang;
}

KitRunner::~KitRunner() {
    // Runs before the members are destroyed, so the kit is shut down while the clock, client and
    // network it was given still exist.
    game::PublisherKit::shutdown();
}

void KitRunner::Start() {
    game::PublisherKitApp::Start(host_);
}

void KitRunner::Attach() {
    game::PublisherKitApp::Attach(host_);
}

void KitRunner::Init() {
    game::PublisherKitApp::init();
}

void KitRunner::Update(double dt) {
    game::PublisherKitApp::Update(dt);
}

}  // namespace app
