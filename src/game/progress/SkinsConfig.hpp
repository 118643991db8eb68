#pragma once
#include <string>
#include <vector>

#include "game/progress/PrioritySponges.hpp"
#include "game/progress/StoredKeys.hpp"

namespace game {

// The skin catalogue as shipped: mesh names in shop order and the draw's priority lists.
struct SkinsConfig {
    std::string defaultSponge{keys::DEFAULT_SPONGE};
    std::vector<std::string> skins{std::string(keys::DEFAULT_SPONGE)};
    PrioritySponges priority;
};

}  // namespace game
