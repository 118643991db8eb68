#include <gtest/gtest.h>

#include <algorithm>

#include "game/publisher/AdsPacing.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/Storage.hpp"
#include "support/PublisherTestSupport.hpp"

namespace game {
namespace {

using testing::AdsDocument;
using testing::GroupRules;

// The pacing over a loaded document, started at the clock's start.
class PacingFixture {
public:
    explicit PacingFixture(const GroupRules& rules = {})
        : config(AdsDocument(rules), clock), pacing(clock, storage, config.analytics, config.remote) {
        config.analytics.setContext("app", {});
        pacing.markStarted();
    }
    bool Shows(const std::string& place) { return !pacing.shouldSkipPlace(place); }
    void Wait(double seconds) { clock.Advance(seconds); }
    int Count(const std::string& name) const {
        const auto& e = config.analytics.sentEvents();
        return static_cast<int>(std::count(e.begin(), e.end(), name));
    }

    ManualKitClock clock;
    testing::LoadedConfig config;
    Storage storage;
    AdsPacing pacing;
};

TEST(AdsPacingTest, PlaceStatusesDecideAndRepeatedDecisionsAreReportedOnce) {
    PacingFixture f;
    f.Wait(2.0);
    const struct {
        const char* place;
        bool shows;
        const char* event;
    } cases[] = {
        {"ad_always", true, nullptr},
        {"ad_off", false, "ads_off"},
        {"ad_missing", false, "ads_place_not_found"},
        {"ad_lost_group", false, "ads_group_not_found"},
        {"ad_odd", false, nullptr},
        {"ad_paced", true, nullptr},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Shows(c.place), c.shows) << c.place;
        if (c.event) {
            EXPECT_EQ(f.Count(c.event), 1) << c.place;
        }
    }
    EXPECT_EQ(f.pacing.lastPlaceEvent("nowhere"), "ads_group_not_found");  // reported for the group
    EXPECT_EQ(f.pacing.lastPlaceEvent("ad_lost_group"), "");
    // Another reason in between makes the same one count again.
    f.pacing.trackPlaceEvent("ad_off", "rewarded_tag");
    EXPECT_FALSE(f.Shows("ad_off"));
    EXPECT_EQ(f.Count("ads_off"), 2);
}

TEST(AdsPacingTest, EveryPlaceShowsUntilTheRemoteConfigurationHasLoaded) {
    ManualKitClock clock;
    KitAnalytics analytics(clock, {}, 1 << 20);
    engine::Random random{3};
    RemoteConfigManager remote(analytics, random);  // never loaded
    Storage storage;
    AdsPacing pacing(clock, storage, analytics, remote);
    EXPECT_FALSE(pacing.shouldSkipPlace("ad_missing"));
    EXPECT_FALSE(pacing.shouldSkipPlace("ad_off"));
}

TEST(AdsPacingTest, SkipAfterStartHoldsBackTheGroupForItsWindow) {
    PacingFixture f({.skipAfterStart = 60});
    EXPECT_TRUE(f.Shows("ad_always"));  // "always" ignores the window
    EXPECT_FALSE(f.Shows("ad_paced"));
    f.Wait(59.0);
    EXPECT_FALSE(f.Shows("ad_paced"));
    EXPECT_EQ(f.Count("ads_skip_start"), 1);
    f.Wait(1.0);
    EXPECT_FALSE(f.Shows("ad_paced")) << "the window's last second still counts";
    f.Wait(1.0);
    EXPECT_TRUE(f.Shows("ad_paced"));
}

TEST(AdsPacingTest, AnAdSeenOpensItsSkipWindowForTheGroup) {
    for (bool interstitial : {true, false}) {
        PacingFixture f({.skipAfterInterstitial = interstitial ? 30 : 0, .skipAfterRewarded = interstitial ? 0 : 30});
        f.Wait(31.0);
        ASSERT_TRUE(f.Shows("ad_paced"));
        if (interstitial)
            f.pacing.interstitialShown("ad_paced_too");
        else
            f.pacing.rewardPaid("ad_paced_too");
        f.Wait(30.0);
        EXPECT_FALSE(f.Shows("ad_paced")) << interstitial;
        EXPECT_EQ(f.Count("ads_skip"), 1);
        EXPECT_EQ(f.storage.adsGroupPeriodImpressions["g"], 1) << "the ad counted an impression";
        f.Wait(1.0);
        EXPECT_TRUE(f.Shows("ad_paced")) << interstitial;
    }
}

TEST(AdsPacingTest, EveryNthCountedRequestIsForcedAndQuickRepeatsCountOnce) {
    PacingFixture f({.skipAfterInterstitial = 10000, .forceEvery = 3});  // skipped but for the forced ones
    f.Wait(1.0);                                                         // past the start window
    std::vector<bool> shown, repeats;
    for (int i = 0; i < 7; ++i) {
        shown.push_back(f.Shows(i % 2 ? "ad_paced" : "ad_paced_too"));
        repeats.push_back(f.Shows("ad_paced"));  // within 2 s: not counted, decided alike
        f.Wait(3.0);
    }
    // Requests 1..7 counted: 3 and 6 are let through (the group's counter, not the place's).
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
    EXPECT_EQ(repeats, shown);
    // An impression starts the count again.
    f.pacing.updateImpression("ad_paced");
    EXPECT_FALSE(f.Shows("ad_paced"));
    f.Wait(3.0);
    EXPECT_FALSE(f.Shows("ad_paced"));
    f.Wait(3.0);
    EXPECT_TRUE(f.Shows("ad_paced"));
}

TEST(AdsPacingTest, PeriodLimitStopsTheGroupUntilThePeriodEndsAndSurvivesInStorage) {
    PacingFixture f({.periodDuration = 600, .periodLimit = 2});
    f.Wait(2.0);
    f.pacing.updateImpression("ad_paced");
    f.Wait(10.0);
    EXPECT_TRUE(f.Shows("ad_paced"));
    f.pacing.updateImpression("ad_paced_too");  // the group's second impression
    EXPECT_EQ(f.storage.adsGroupPeriodImpressions["g"], 2);
    EXPECT_EQ(f.storage.adsGroupPeriodEnds["g"], f.clock.currentTimestamp() - 10 + 600);
    EXPECT_FALSE(f.Shows("ad_paced"));
    EXPECT_EQ(f.Count("ads_skip_period"), 1);
    EXPECT_TRUE(f.Shows("ad_always"));
    // The counters live in the kit storage: a new run's pacing keeps to them.
    AdsPacing again(f.clock, f.storage, f.config.analytics, f.config.remote);
    EXPECT_TRUE(again.shouldSkipPlace("ad_paced"));
    f.Wait(600.0);
    EXPECT_TRUE(f.Shows("ad_paced"));
    f.pacing.updateImpression("ad_paced");  // a new period
    EXPECT_EQ(f.storage.adsGroupPeriodImpressions["g"], 1);
    f.pacing.updateImpression("ad_missing");  // nothing to count
    EXPECT_EQ(f.storage.adsGroupPeriodImpressions.size(), 1u);
}

// The longest period a configuration can give ends far in the future; it never wraps into
// the past and so never stops limiting.
TEST(AdsPacingTest, TheLongestPeriodStillLimitsTheGroup) {
    PacingFixture f({.periodDuration = 2147483647, .periodLimit = 1});
    f.Wait(2.0);
    f.pacing.updateImpression("ad_paced");
    EXPECT_EQ(f.storage.adsGroupPeriodEnds["g"], f.clock.currentTimestamp() + 2147483647LL);
    f.Wait(3600.0);
    EXPECT_FALSE(f.Shows("ad_paced"));
    EXPECT_EQ(f.Count("ads_skip_period"), 1);
}

}  // namespace
}  // namespace game
