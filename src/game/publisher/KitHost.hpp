#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/publisher/KitSettings.hpp"
#include "game/publisher/RuntimeInfo.hpp"

namespace engine {
class IHttpClient;
}

namespace game {

class IAdNetwork;
class KitClock;

// What the program around the kit supplies: time, the network, the ad network, folders and
// the device facts. Anything left empty gets a harmless default (no fetch, no files).
struct KitHost {
    KitSettings settings;
    const KitClock* clock = nullptr;                   // default: the system clock
    engine::IHttpClient* http = nullptr;               // default: no remote fetch
    IAdNetwork* adNetwork = nullptr;                   // default: the demo network with its defaults
    std::filesystem::path dataDir;                     // the persistent data folder; empty: nothing written
    std::filesystem::path builtInConfigDir;            // folder of the built-in configuration copy
    std::string appVersion;                            // the application version of this build
    std::optional<RuntimeInfo> device;                 // known device facts (idfv/idfa are the kit's)
    std::function<bool(const std::string&)> openLink;  // the platform's link opener
    std::uint64_t seed = 0;                            // 0: a fresh random seed
    bool holdBeforeDone = false;  // a fault for trying the game: the start stops short of Done for good
};

}  // namespace game
