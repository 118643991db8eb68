#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/core/Log.hpp"
#include "game/publisher/AdsManager.hpp"
#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitClock.hpp"
#include "game/publisher/Storage.hpp"
#include "support/AllocationCounter.hpp"
#include "support/PublisherTestSupport.hpp"

namespace game {
namespace {

using testing::AdsDocument;
using testing::GroupRules;

// Short latencies keep the runs brief, and the 3 s ad length is what the waits in the tests are
// measured against.
DemoAdNetwork::Settings QuickNetwork() {
    DemoAdNetwork::Settings s;
    s.loadLatency = 0.2;
    s.initLatency = 0.1;
    s.adSeconds = 3;
    s.gdpr = DemoAdNetwork::Gdpr::Never;
    return s;
}

class AdsFixture {
public:
    explicit AdsFixture(const GroupRules& rules = {}, DemoAdNetwork::Settings settings = QuickNetwork())
        : config(AdsDocument(rules), clock),
          network(settings),
          ads(clock, network, storage, config.analytics, config.remote) {
        config.analytics.setContext("app", {});
    }
    // Advances play time and the wall clock together in frames of dt.
    void Step(double seconds, double dt = 0.1) {
        // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0,
        // and without it Step(1.0) would run an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            // The clock moves first, so that update already sees the time at the end of the frame.
            clock.Advance(dt);
            ads.update(dt);
        }
    }
    void StartAndLoad() {
        ads.start();
        ads.startLoadRoutine();
        // Long enough for the 0.1 s initialisation and the 0.2 s loads that follow it.
        Step(1.5);
        ASSERT_TRUE(ads.isInitialized());
        ASSERT_TRUE(network.isRewardedLoaded());
        ASSERT_TRUE(network.isInterstitialReady());
    }
    int Count(const std::string& name) const {
        const auto& e = config.analytics.sentEvents();
        return static_cast<int>(std::count(e.begin(), e.end(), name));
    }
    // Shows a rewarded video at the place and watches it to the end (or closes it early).
    std::optional<bool> WatchRewarded(const std::string& place, bool toTheEnd = true) {
        // Stays empty if no answer comes, which a comparison with false also catches. The callback
        // refers to this local, so the helper suits only videos answered within the two seconds
        // stepped after the close.
        std::optional<bool> answer;
        ads.showRewarded(place, [&answer](bool r) { answer = r; });
        // 3.5 s outlasts the 3 s ad and earns the reward; 1.0 s closes it too early.
        Step(toTheEnd ? 3.5 : 1.0);
        network.close();
        Step(1.0);
        Step(1.0);  // reload
        return answer;
    }

    // Declaration order matters: config is built from the clock, and ads takes references to the
    // four members above it, so they must be constructed first and destroyed last.
    ManualKitClock clock;
    testing::LoadedConfig config;
    Storage storage;
    DemoAdNetwork network;
    AdsManager ads;
};

TEST(AdsManagerTest, NothingIsAvailableBeforeTheStartFinishes) {
    AdsFixture f;
    bool called = false;
    EXPECT_FALSE(f.ads.isRewardedAvailable("ad_always"));
    // A false return means that the callback will not run, neither now nor later, so the caller
    // has to carry on by itself.
    EXPECT_FALSE(f.ads.showInterstitial("ad_always", [&] { called = true; }));
    f.Step(1.0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(f.network.unitsCreated());
}

TEST(AdsManagerTest, RewardedAnswersOnceOnALaterFrameAndRewardOpensItsWindow) {
    AdsFixture f({.skipAfterRewarded = 30});
    f.StartAndLoad();
    f.Step(31.0, 1.0);
    EXPECT_EQ(f.WatchRewarded("ad_paced", false), false);  // closed before the countdown ended
    EXPECT_TRUE(f.ads.isRewardedAvailable("ad_paced"));    // no reward, no window
    int calls = 0;
    bool result = false;
    f.ads.showRewarded("ad_paced", [&](bool r) { ++calls, result = r; });
    f.Step(3.5);
    f.network.close();
    EXPECT_EQ(calls, 0);  // not inside the close itself
    f.Step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_FALSE(f.ads.rewardedPending());
    EXPECT_FALSE(f.ads.isRewardedAvailable("ad_paced"));  // inside skip_after_rewarded
    // The refusal just above is the one reported skip; the unrewarded video before it had left the
    // place available.
    EXPECT_EQ(f.Count("ads_skip"), 1);
}

TEST(AdsManagerTest, RewardReportedAfterTheCloseStillPays) {
    // Both delays end within the second stepped after the close: 0.0 covers a reward right behind
    // it, 0.3 one that arrives a few frames later.
    for (double delay : {0.0, 0.3}) {
        auto settings = QuickNetwork();
        settings.rewardAfterClose = true;
        settings.rewardDelay = delay;
        AdsFixture f({}, settings);
        f.StartAndLoad();
        EXPECT_EQ(f.WatchRewarded("ad_always"), true) << delay;
    }
    // A reward that never comes answers false after the grace.
    auto settings = QuickNetwork();
    settings.rewardAfterClose = true;
    // Longer than the two seconds WatchRewarded steps after the close, so the false answer can
    // only come from the grace running out.
    settings.rewardDelay = 5.0;
    AdsFixture f({}, settings);
    f.StartAndLoad();
    EXPECT_EQ(f.WatchRewarded("ad_always"), false);
}

TEST(AdsManagerTest, ShowRewardedAnswersFalseWheneverNothingIsShown) {
    const struct {
        const char* name;
        bool start;
        const char* place;
        DemoAdNetwork::Failure failure;
        bool secondVideo;
    } cases[] = {
        {"not initialised", false, "ad_always", DemoAdNetwork::Failure::None, false},
        {"place switched off", true, "ad_off", DemoAdNetwork::Failure::None, false},
        {"nothing loaded", true, "ad_always", DemoAdNetwork::Failure::LoadFails, false},
        {"playback fails", true, "ad_always", DemoAdNetwork::Failure::PlayFails, false},
        {"another video showing", true, "ad_always", DemoAdNetwork::Failure::None, true},
    };
    for (const auto& c : cases) {
        auto settings = QuickNetwork();
        settings.failure = c.failure;
        AdsFixture f({}, settings);
        if (c.start) {
            f.ads.start();
            f.ads.startLoadRoutine();
            f.Step(1.5);
        }
        // Occupies the screen for the request under test; its own answer is dropped so that it
        // cannot mix with the recorded ones.
        if (c.secondVideo) f.ads.showRewarded(c.place, [](bool) {});
        std::vector<bool> answers;
        f.ads.showRewarded(c.place, [&](bool r) { answers.push_back(r); });
        // Even a request refused at once is not answered inside the call, so callers never see
        // their callback run before showRewarded returns.
        EXPECT_TRUE(answers.empty()) << c.name;
        // Far shorter than the 3 s ad, so the answer comes from the refusal and not from a video
        // that ended.
        f.Step(0.3);
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.name;
    }
}

// The screens ask every half second whether to offer a video: once a place's answer and its
// reported reason are known, asking again allocates nothing.
TEST(AdsManagerTest, AskingAgainForARewardedPlaceAllocatesNothing) {
    const struct {
        std::string_view place;
        DemoAdNetwork::Failure failure;
        bool available;
    } cases[] = {
        {"ad_always", DemoAdNetwork::Failure::None, true},
        {"ad_always", DemoAdNetwork::Failure::LoadFails, false},  // "rewarded_not_loaded"
        {"ad_off", DemoAdNetwork::Failure::None, false},          // "ads_off"
        {"ad_not_in_the_configuration", DemoAdNetwork::Failure::None, false},
    };
    for (const auto& c : cases) {
        auto settings = QuickNetwork();
        settings.failure = c.failure;
        AdsFixture f({}, settings);
        f.ads.start();
        f.ads.startLoadRoutine();
        f.Step(1.5);
        ASSERT_TRUE(f.ads.isInitialized());
        EXPECT_EQ(f.ads.isRewardedAvailable(c.place), c.available) << c.place;
        // Created after the first question, which may allocate while it stores and reports the
        // answer, so only the twenty repeats are counted.
        const testing_support::AllocationCounter allocations;
        for (int i = 0; i < 20; ++i) f.ads.isRewardedAvailable(c.place);
        EXPECT_EQ(allocations.Count(), 0) << c.place;
    }
}

TEST(AdsManagerTest, AVideoThatNeverReportsAnswersFalseOnceAndLateReportsAreIgnored) {
    auto settings = QuickNetwork();
    // The network reports nothing about the video, which leaves the manager's watchdog as the only
    // way to an answer.
    settings.silent = true;
    AdsFixture f({}, settings);
    f.StartAndLoad();
    std::vector<bool> answers;
    f.ads.showRewarded("ad_always", [&](bool r) { answers.push_back(r); });
    // Stops 0.3 s short of the watchdog; the 0.6 s step further down then ends 0.3 s past it, so
    // the answer is pinned to that window.
    f.Step(AdsManager::SHOW_WATCHDOG_SECONDS - 0.3);
    EXPECT_TRUE(answers.empty()) << "the watchdog waits for the video to come up";
    f.Step(0.6);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(f.ads.rewardedPending());
    // The same video plays on and earns its reward: the request has been answered already.
    f.ads.onRewardedShown();
    // The reports are fed in by hand because the network stays silent. A reward arriving now must
    // not turn the false answer into a second, true one.
    f.ads.onRewardReceived();
    f.ads.onRewardedClosed();
    f.Step(2.0);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A new request while the silent video is still up is answered the same way.
    f.ads.showRewarded("ad_always", [&](bool r) { answers.push_back(r); });
    f.Step(3.0);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

// A rewarded video on the screen whose close never comes is taken as closed, unrewarded,
// once, after a minute of play; its late close changes nothing and the next video plays.
TEST(AdsManagerTest, AShownVideoThatNeverClosesAnswersFalseOnceAfterAMinute) {
    AdsFixture f;
    f.StartAndLoad();
    std::vector<bool> answers;
    engine::LogCapture log;
    f.ads.showRewarded("ad_always", [&](bool r) { answers.push_back(r); });
    f.Step(AdsManager::CLOSE_WATCHDOG_SECONDS - 1.0);
    EXPECT_TRUE(answers.empty()) << "the player may still be watching";
    f.Step(2.0);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    f.network.close();
    f.Step(3.0);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(f.WatchRewarded("ad_always"), true);
}

// An interstitial that never reports its close calls back once after a minute of play, and
// interstitials go on showing.
TEST(AdsManagerTest, AnInterstitialThatNeverClosesIsTakenAsClosedAfterAMinute) {
    auto settings = QuickNetwork();
    settings.silent = true;
    AdsFixture f({}, settings);
    f.StartAndLoad();
    int closed = 0;
    ASSERT_TRUE(f.ads.showInterstitial("ad_always", [&] { ++closed; }));
    f.Step(AdsManager::CLOSE_WATCHDOG_SECONDS - 1.0);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(f.ads.showInterstitial("ad_always", {}));
    f.Step(2.0);
    EXPECT_EQ(closed, 1);
    f.ads.onInterstitialDismissed();  // a late report
    f.Step(1.0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(f.ads.showInterstitial("ad_always", [&] { ++closed; }));
}

TEST(AdsManagerTest, InterstitialCallsBackOnceAndCountsAnImpression) {
    // A limit of 5 leaves room in the period, so pacing is not what refuses the second request
    // below.
    AdsFixture f({.periodDuration = 600, .periodLimit = 5});
    f.StartAndLoad();
    engine::LogCapture log;
    int closed = 0;
    ASSERT_TRUE(f.ads.showInterstitial("ad_always", [&] { ++closed; }));
    EXPECT_TRUE(log.Contains("Showing Interstitial"));
    EXPECT_FALSE(f.ads.showInterstitial("ad_always", [&] { ++closed; }));  // the first is still on screen
    // The refused second request must not count, so the group stands at one impression.
    EXPECT_EQ(f.storage.adsGroupPeriodImpressions["g"], 1);
    f.network.close();
    // Gives time both for the callback to arrive and for the next interstitial to load.
    f.Step(3.0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(f.network.isInterstitialReady());  // a new one was loaded
    EXPECT_EQ(f.Count("interstitial_tag"), 1);
}

TEST(AdsManagerTest, FailedLoadsAreRetriedAndTheWatchdogReRequestsStalls) {
    auto settings = QuickNetwork();
    settings.failure = DemoAdNetwork::Failure::LoadFails;
    AdsFixture f({.watchdog = 20}, settings);
    f.ads.start();
    f.ads.startLoadRoutine();
    f.Step(10.0);
    // Five failures in ten seconds mean that a retry follows at least about every two seconds.
    EXPECT_GE(f.Count("rewarded_error"), 5);
    EXPECT_GE(f.Count("rewarded_fetch"), 5);
    // A load that never finishes is asked for again once the watchdog runs out.
    f.network.settings().failure = DemoAdNetwork::Failure::None;
    // Changed while running: the next retry starts a load that cannot finish within the test.
    f.network.settings().loadLatency = 1e9;
    // Lets a retry reach the stalled load before the two baselines are taken; otherwise that
    // request would be counted as a repeat.
    f.Step(3.0);
    const int fetches = f.Count("rewarded_fetch");
    const int requests = f.network.loadRequests();
    // Runs past the 20 s watchdog set in the rules.
    f.Step(25.0, 0.5);
    EXPECT_GE(f.Count("rewarded_watchdog"), 1);
    EXPECT_GT(f.Count("rewarded_fetch"), fetches);
    EXPECT_EQ(f.network.loadRequests(), requests);  // the network still loading is not asked twice
}

TEST(AdsManagerTest, BannerWaitsForTheDelayAndHonoursTheSwitch) {
    {
        AdsFixture f;
        // The request is remembered: once the conditions are met, the banner appears from update
        // without a second call.
        f.ads.showBanner();  // before the start
        f.StartAndLoad();
        f.Step(10.0);
        EXPECT_FALSE(f.network.bannerShowing());  // served only once the rating prompt was shown
        // The delay has already passed here, so this flag is the only thing that changes before
        // the banner shows.
        f.storage.rateAppPopupWasShowed = true;
        f.Step(0.2);
        EXPECT_TRUE(f.network.bannerShowing());
    }
    {
        AdsFixture f;
        f.StartAndLoad();
        f.ads.showBanner();  // after the start but within the first 10 s: waits for a later call
        f.Step(10.0);
        EXPECT_FALSE(f.network.bannerShowing());
        engine::LogCapture log;
        f.ads.showBanner();
        EXPECT_TRUE(f.network.bannerShowing());
        EXPECT_TRUE(log.Contains("Showing banner for unit unit_b"));
    }
    {
        // Same wait and same call as in the block above, where the banner did show, so the switch
        // alone makes the difference.
        AdsFixture f({.bannerDisabled = 1});
        f.StartAndLoad();
        f.Step(10.0);
        f.ads.showBanner();
        EXPECT_FALSE(f.network.bannerShowing());
    }
}

}  // namespace
}  // namespace game
