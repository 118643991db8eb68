#pragma once
// Small fixtures shared by the kit's tests: files written and read whole, and a loaded document.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Random.hpp"
#include "game/publisher/KitAnalytics.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "support/TempFolder.hpp"

namespace game::testing {

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    // An ofstream does not create folders, so the parent has to exist first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A configuration manager whose document in force is `doc`, with the fetch finished.
struct LoadedConfig {
    explicit LoadedConfig(const std::string& doc, const KitClock& clock)
        : analytics(clock, {}, 1 << 20), remote(analytics, random) {
        WriteText(dir / "builtin/remote_config_app_1.json", doc);
        remote.configure({dir / "data", dir / "builtin", "remote_config_", "", "en"});
        remote.initLocal("app", "1");
        remote.initRoutine(nullptr, "app", {});
    }
    testing_support::TempFolder dir{"tumble-kit"};
    engine::Random random{3};
    KitAnalytics analytics;
    RemoteConfigManager remote;
};

// An ads document: places of every status in the group "g" (and one in a missing group)
// and the group's pacing rules.
struct GroupRules {
    // A test sets just the rules it is about; the others go into the document as 0.
    int skipAfterStart = 0, skipAfterInterstitial = 0, skipAfterRewarded = 0;
    int periodDuration = 0, periodLimit = 0, forceEvery = 0;
    int bannerDisabled = 0, watchdog = 0;
};

// Doubled braces are literal ones for fmt, and each single pair takes the next argument, so the
// arguments must follow the order of the text. The watchdog value is passed twice, for
// interstitial and rewarded.
inline std::string AdsDocument(const GroupRules& g) {
    return fmt::format(R"({{
      "ads_places": [
        {{"place": "ad_always", "group": "g", "status": "always"}},
        {{"place": "ad_off", "group": "g", "status": "off"}},
        {{"place": "ad_paced", "group": "g", "status": "skip"}},
        {{"place": "ad_paced_too", "group": "g", "status": "skip"}},
        {{"place": "ad_lost_group", "group": "nowhere", "status": "skip"}},
        {{"place": "ad_odd", "group": "g", "status": "sometimes"}}],
      "ads_groups": [{{"group": "g", "skip_after_start": {}, "skip_after_interstitial": {}, "skip_after_rewarded": {},
                      "skip_period_duration": {}, "skip_period_limit": {}, "force_impression_every": {}}}],
      "ads_settings": {{"banner_placement": "unit_b", "banner_disabled": {}, "watchdog_interstitial": {}, "watchdog_rewarded": {}}}
    }})",
                       g.skipAfterStart, g.skipAfterInterstitial, g.skipAfterRewarded, g.periodDuration, g.periodLimit,
                       g.forceEvery, g.bannerDisabled, g.watchdog, g.watchdog);
}

}  // namespace game::testing
