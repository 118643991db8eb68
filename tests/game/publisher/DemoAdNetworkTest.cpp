#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitClock.hpp"

namespace game {
namespace {

// Every report of the network, in order.
struct Recorder final : IAdNetworkListener {
    std::vector<std::string> reports;
    void onSdkInitialized() override { reports.push_back("initialised"); }
    void onInterstitialLoaded() override { reports.push_back("interstitial loaded"); }
    void onInterstitialShown() override { reports.push_back("interstitial shown"); }
    void onInterstitialDismissed() override { reports.push_back("interstitial dismissed"); }
    void onRewardedLoaded() override { reports.push_back("rewarded loaded"); }
    void onRewardedFailedToPlay(const std::string&) override { reports.push_back("rewarded failed to play"); }
    void onRewardReceived() override { reports.push_back("reward"); }
    void onRewardedClosed() override { reports.push_back("rewarded closed"); }
};

// Runs the network for a while in frames of 0.1 s.
void Advance(DemoAdNetwork& n, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.1) n.update(0.1);
}

// A rewarded video in each mode: loaded, shown, watched for `watch` seconds, then closed by
// the player (when it is still up). What the game hears, and whether the overlay was up.
TEST(DemoAdNetworkTest, ModesDecideWhatARewardedVideoReports) {
    const struct {
        const char* mode;
        double watch;
        std::vector<std::string> after;  // the reports after the load
        bool upAtTheEnd;                 // the overlay was still up when the player reached for the close
    } cases[] = {
        {"normal", 4.5, {"reward", "rewarded closed"}, true},
        {"normal", 1.0, {"rewarded closed"}, true},  // closed early: no reward
        {"noreward", 4.5, {"rewarded closed"}, false},
        {"noreward", 1.0, {"rewarded closed"}, true},  // not half-way yet: the player's close
        {"silent", 4.5, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " watched " + std::to_string(c.watch) + " s");
        auto settings = DemoAdNetwork::Settings::ForMode(c.mode);
        settings.adSeconds = 4;
        settings.loadLatency = 0.1;
        DemoAdNetwork network(settings);
        Recorder r;
        network.initialise(&r);
        network.requestRewarded();
        Advance(network, 0.5);
        ASSERT_TRUE(network.isRewardedLoaded());
        r.reports.clear();
        network.showRewarded();
        EXPECT_EQ(network.overlay().kind, DemoAdNetwork::Overlay::Kind::Rewarded);
        Advance(network, c.watch);
        EXPECT_EQ(network.overlay().kind != DemoAdNetwork::Overlay::Kind::None, c.upAtTheEnd);
        network.close();
        EXPECT_EQ(network.overlay().kind, DemoAdNetwork::Overlay::Kind::None);
        EXPECT_EQ(r.reports, c.after);
    }
}

TEST(DemoAdNetworkTest, NoRewardClosesHalfWayThroughItsCountdown) {
    auto settings = DemoAdNetwork::Settings::ForMode("noreward");
    settings.adSeconds = 2;
    settings.loadLatency = 0.1;
    DemoAdNetwork network(settings);
    Recorder r;
    network.initialise(&r);
    network.requestRewarded();
    Advance(network, 0.5);
    network.showRewarded();
    Advance(network, 0.8);
    EXPECT_EQ(network.overlay().kind, DemoAdNetwork::Overlay::Kind::Rewarded);
    Advance(network, 0.3);
    EXPECT_EQ(network.overlay().kind, DemoAdNetwork::Overlay::Kind::None);
    EXPECT_EQ(r.reports.back(), "rewarded closed");
    // A countdown of 0 closes on the next frame, still without a reward.
    settings.adSeconds = 0;
    DemoAdNetwork instant(settings);
    Recorder q;
    instant.initialise(&q);
    instant.requestRewarded();
    Advance(instant, 0.5);
    q.reports.clear();
    instant.showRewarded();
    instant.update(0.016);
    EXPECT_EQ(q.reports, std::vector<std::string>{"rewarded closed"});
}

// A silent network shows its ads but reports nothing about them, and never says it used
// them up: it still has a video and an interstitial ready afterwards.
TEST(DemoAdNetworkTest, SilentShowsAdsAndReportsNothingAboutThem) {
    auto settings = DemoAdNetwork::Settings::ForMode("silent");
    settings.loadLatency = 0.1;
    DemoAdNetwork network(settings);
    Recorder r;
    network.initialise(&r);
    network.requestRewarded();
    network.requestInterstitial();
    Advance(network, 0.5);
    r.reports.clear();
    network.showInterstitial();
    EXPECT_EQ(network.overlay().kind, DemoAdNetwork::Overlay::Kind::Interstitial);
    Advance(network, 6);
    network.close();
    network.showRewarded();
    EXPECT_EQ(network.overlay().kind, DemoAdNetwork::Overlay::Kind::Rewarded);
    Advance(network, 6);
    EXPECT_TRUE(network.overlay().rewardEarned);  // the countdown still runs out on screen
    network.close();
    network.showRewarded();
    network.close();
    EXPECT_TRUE(r.reports.empty());
    EXPECT_TRUE(network.isRewardedLoaded());
    EXPECT_TRUE(network.isInterstitialReady());
}

// Following a clock, the network's start, loads and countdowns take wall-clock time however
// few frames pass: here a page drawing 4 frames a second, each frame's dt capped at 0.1 s.
TEST(DemoAdNetworkTest, AFollowedClockTimesTheNetworkNotTheFrames) {
    auto settings = DemoAdNetwork::Settings::ForMode("normal");
    settings.initLatency = 0.5;
    settings.loadLatency = 1.0;
    settings.adSeconds = 2;
    ManualKitClock clock;
    DemoAdNetwork network(settings);
    network.followClock(&clock);
    Recorder r;
    network.initialise(&r);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(0.25);
            network.update(0.1);
        }
    };
    frames(2);
    EXPECT_EQ(r.reports, std::vector<std::string>{"initialised"});
    network.requestRewarded();
    frames(3);
    EXPECT_FALSE(network.isRewardedLoaded());
    frames(1);  // 1 s of wall clock, 0.4 s of frames
    ASSERT_TRUE(network.isRewardedLoaded());
    network.showRewarded();
    frames(7);
    EXPECT_FALSE(network.overlay().rewardEarned);
    frames(1);
    EXPECT_TRUE(network.overlay().rewardEarned);
    // A clock set back holds the timers rather than running them backwards.
    network.close();
    network.requestRewarded();
    clock.Advance(-100.0);
    network.update(0.1);
    frames(3);
    EXPECT_FALSE(network.isRewardedLoaded());
    frames(1);
    EXPECT_TRUE(network.isRewardedLoaded());
}

TEST(DemoAdNetworkTest, EveryModeIsKnownAndOthersAreNot) {
    for (auto mode : DemoAdNetwork::Settings::MODES) EXPECT_TRUE(DemoAdNetwork::Settings::IsMode(mode)) << mode;
    for (const char* word : {"", "often", "Silent", "none "}) EXPECT_FALSE(DemoAdNetwork::Settings::IsMode(word));
    EXPECT_TRUE(DemoAdNetwork::Settings::ForMode("noreward").closesBeforeReward);
    EXPECT_TRUE(DemoAdNetwork::Settings::ForMode("silent").silent);
    const auto normal = DemoAdNetwork::Settings::ForMode("normal");
    EXPECT_FALSE(normal.silent || normal.closesBeforeReward);
}

}  // namespace
}  // namespace game
