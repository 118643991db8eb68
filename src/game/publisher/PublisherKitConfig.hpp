#pragma once
#include <string>

namespace game {

// What the game hands to PublisherKit::init.
struct PublisherKitConfig {
    std::string appKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string attributionApiKey;  // the build's attribution key (a kit setting)
    std::string analyticsGameKey;
    std::string analyticsGameSecret;
};

}  // namespace game
