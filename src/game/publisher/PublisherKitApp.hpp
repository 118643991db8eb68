#pragma once
#include <string>

#include "game/publisher/KitSettings.hpp"

namespace game {

struct KitHost;

// The game's start-up of the publisher kit. A front end calls Start once before its first
// scene and Update once per frame; the loading screen then follows PublisherKit's progress.
class PublisherKitApp {
public:
    static constexpr const char* AD_INTERSTITIAL = "ad_interstitial";
    static constexpr const char* AD_REWARDED = "ad_rewarded";
    static constexpr const char* AD_TAP_TO_PLAY = "ad_interstitial_taptoplay";
    static constexpr const char* AD_SKIP = "ad_rewarded_skiplevel";
    static constexpr const char* AD_SHOP_COINS = "ad_rewarded_shopcoins";
    static constexpr const char* AD_LEVEL_COINS = "ad_rewarded_levelcoins";
    static constexpr const char* AD_OPEN_CHEST = "ad_rewarded_openchest";
    static constexpr const char* AD_DOUBLE_CHEST = "ad_rewarded_doublechest";

    // The publisher app keys of the two platform builds (settings of the build).
    static std::string APP_KEY_ANDROID();
    static std::string APP_KEY_IOS();
    static bool notificationsEnabled();

    // Hands the host to the kit and runs init().
    static void Start(const KitHost& host);
    // Start in two steps: the host handed over (the kit's objects exist, nothing is read but
    // its storage), and init() later, e.g. once the first frame is out.
    static void Attach(const KitHost& host);
    static void Update(double dt);

    // Makes the kit's configuration from the settings and starts the kit.
    static void init();

    static const KitSettings& settings();
};

}  // namespace game
