/*
 * Runs the start-up scene in a real engine beside a test kit and checks when the loading screen
 * hands over to the game. The tests watch two things: the bar's fill, read from the live scene,
 * and the number of times "Main" was built. They cover a kit that gets ready during loading, one
 * ready beforehand, one that is not started, and levels held back through the screen's callback.
 * Engine and kit are stepped by hand, so the waits are simulated time.
 */
#include <gtest/gtest.h>

#include "app/scene/InterfaceScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/screens/LoadingScreen.hpp"
#include "support/Frame.hpp"
#include "support/TestKit.hpp"

using namespace game;

namespace {

using testing_support::FRAME;

// The start-up scene, and a "Main" that only records that it was loaded.
class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        engine.RegisterScene("Loading", [](engine::Scene& s) { app::BuildLoadingScene(s); });
        engine.RegisterScene("Main", [this](engine::Scene&) { ++mainLoads; });
    }
    // The engine steps before the kit, so what the kit does in one frame reaches the screen in the
    // next.
    void Frame() {
        engine.Step(FRAME);
        kit.KitStep(FRAME);
    }
    // The fill, or -1 once the loading scene is gone.
    float Fill() {
        // The objects are looked up afresh on each call because loading "Main" replaces the scene
        // they belong to.
        engine::GameObject* root = engine.GetScene().FindRoot("LoadingCanvas");
        engine::GameObject* screen = root ? root->FindChild("LoadingScreen") : nullptr;
        engine::GameObject* bar = screen ? screen->FindChild("loading") : nullptr;
        return bar ? bar->GetComponent<engine::Image>()->FillAmount() : -1.0f;
    }

    testing_support::TestKit kit;
    engine::Engine engine;
    int mainLoads = 0;
};

TEST_F(LoadingScreenTest, TheFillFollowsTheKitThenTheGameLoads) {
    kit.StartKit();
    engine.LoadScene("Loading");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    std::vector<float> fills;
    int frames = 0;
    // 600 frames are ten seconds, longer than the eight-second limit, so the loop ends even if the
    // game does not load.
    while (mainLoads == 0 && frames < 600) {
        Frame();
        ++frames;
        // The frame that loads "Main" reads -1 and is left out, so the last stored value is the
        // last one the bar showed.
        if (Fill() >= 0.0f) fills.push_back(Fill());
    }
    ASSERT_EQ(mainLoads, 1);
    EXPECT_EQ(engine.GetScene().Name(), "Main");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "the fill only rises";
    EXPECT_FLOAT_EQ(fills.back(), 1.0f) << "full before the game loads";
    EXPECT_LT(fills.front(), 1.0f);
}

TEST_F(LoadingScreenTest, AKitReadyAtOnceStillWaitsOneFrame) {
    kit.StartKit();
    // Up to two seconds of kit time pass while the engine stands still, so the loading scene meets
    // a kit that is already ready.
    for (int i = 0; i < 120 && !PublisherKit::isInitialized(); ++i) kit.KitStep(FRAME);
    ASSERT_TRUE(PublisherKit::isInitialized());
    engine.LoadScene("Loading");
    engine.Step(FRAME);  // starts
    engine.Step(FRAME);  // the first step sees the kit ready
    EXPECT_EQ(mainLoads, 0);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    engine.Step(FRAME);
    EXPECT_EQ(mainLoads, 1);
}

TEST_F(LoadingScreenTest, AKitThatNeverGetsReadyHoldsTheGameForEightSecondsAtMost) {
    engine::LogCapture log;
    engine.LoadScene("Loading");  // the kit is never started
    // About 7.9 seconds pass here and 0.3 more below, so the eight-second limit falls between the
    // two checks.
    for (int i = 0; i < static_cast<int>(7.9f / FRAME); ++i) Frame();
    EXPECT_EQ(mainLoads, 0);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    for (int i = 0; i < static_cast<int>(0.3f / FRAME); ++i) Frame();
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_FALSE(PublisherKit::isInitialized());
    EXPECT_FALSE(PublisherKit::isRewardedAvailable("ad_rewarded_skiplevel")) << "no ads until the kit is ready";
}

// A page's levels arrive after its first frame: the game waits for them as for the kit, and
// starts without them, with one line, after the same eight seconds.
class LoadingScreenHeldTest : public LoadingScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadingScreenHeldTest, LevelsOnTheirWayHoldTheGameUntilTheyArriveOrEightSecondsPass) {
    const bool arrive = GetParam();
    engine::LogCapture log;
    bool held = true;
    kit.StartKit();
    engine.LoadScene("Loading");
    // The callback is set before the first step. It refers to the local flag, so changing the flag
    // later is enough to release the screen.
    engine.GetScene().FindRoot("LoadingCanvas")->FindChild("LoadingScreen")->GetComponent<LoadingScreen>()->held =
        [&held] { return held; };
    for (int i = 0; i < static_cast<int>(2.0f / FRAME); ++i) Frame();
    ASSERT_TRUE(PublisherKit::isInitialized());
    EXPECT_EQ(mainLoads, 0) << "the kit is ready, the levels are not";
    if (arrive) held = false;
    // After the first two seconds, 0.1 more shows a prompt start, while 6.2 more make 8.2 and pass
    // the limit.
    for (int i = 0; i < static_cast<int>((arrive ? 0.1f : 6.2f) / FRAME); ++i) Frame();
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), arrive ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(ArriveOrNot, LoadingScreenHeldTest, ::testing::Bool());

}  // namespace
