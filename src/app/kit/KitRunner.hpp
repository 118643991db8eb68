#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/KitHost.hpp"

namespace engine {
class IHttpClient;
}

namespace app {

// Start choices that shape the kit of a run: the desktop's flags and the page's parameters
// (?seed=, ?ads=, ...) alike.
struct KitOptions {
    std::optional<std::string> configUrl;                 // --config-url URL: overrides the settings' service
    std::optional<std::filesystem::path> dataDir;         // --data DIR
    std::optional<std::string> language;                  // --lang xx / ?lang=xx: one of game::TEXT_LANGUAGES
    std::optional<std::string> deviceLanguage;            // the browser's language (else the locale's)
    std::filesystem::path assetsDir = TUMBLE_ASSETS_DIR;  // holds config/ (the web bundle's own folder there)
    std::string ads = "normal";                           // --ads=MODE, one of DemoAdNetwork::Settings::MODES
    std::string gdpr = "auto";                            // --gdpr=apply|never|auto
    std::optional<std::int64_t> seed;  // --seed N: the engine's randomness (and the kit's and the ad network's)
    std::optional<double> adSeconds;   // --ad-seconds S: the demo ad's countdown
    bool kitHang = false;              // --kit-hang: the kit never reports ready (isInitialized stays false)

    // Takes the options it knows out of args (both "--x=v" and "--x v"); the rest stays.
    static KitOptions Take(std::vector<std::string>& args);
    // One of the kit's start options, by its name in the start-option table ("seed",
    // "ad-seconds", "kit-hang", "ads", "lang", ...); a bad value gets one error line naming
    // `shownAs` and leaves the default. False when the name is none of the kit's.
    bool SetValue(std::string_view name, std::string_view value, std::string_view shownAs);
    // A language to play in ("ja", "pt-BR"); one that the texts do not come in gets one
    // error line naming `shownAs`, and the game plays in English.
    void SetLanguage(std::string_view value, std::string_view shownAs);
};

// Owns what a native program hands to the publisher kit: the real clock, the platform's
// HTTP client and the demo ad network. Keep it alive as long as the kit runs.
//
//   app::KitRunner kit(app::KitOptions::Take(args), OpenLinkFn);   // before the first scene
//   kit.Start();
//   ... every frame: kit.Update(dt); draw kit.Network().overlay() and bannerShowing() ...
class KitRunner {
public:
    // openLink: the platform's link opener (engine::platform::OpenLink in a window build);
    // without one the privacy link opens nothing.
    explicit KitRunner(const KitOptions& options, std::function<bool(const std::string&)> openLink = {});
    ~KitRunner();

    void Start();  // Attach, then Init
    // The kit's objects made (its overlays and network may be used from here on) ...
    void Attach();
    // ... and its start: the configuration read, the stages begun.
    void Init();
    void Update(double dt);
    game::DemoAdNetwork& Network() { return *network_; }
    const game::KitHost& Host() const { return host_; }

private:
    game::SystemKitClock clock_;
    std::unique_ptr<engine::IHttpClient> http_;
    std::unique_ptr<game::DemoAdNetwork> network_;
    game::KitHost host_;
};

}  // namespace app
