/*
 * Drives a screen manager through whole scene frames and checks which screen is current, which
 * objects are active and which switch events were announced. The fixture builds a bare scene with
 * one manager and two screens, and its subscriptions record the events as from/to pairs. Tests
 * request a screen, step the engine for some frames or seconds, then compare the static ids, the
 * manager's state and the recorded pairs. A normal switch hides the old screen first and changes
 * the current id only when that hide ends, so the time stepped between a request and a check
 * matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "support/Frame.hpp"

using namespace game;
using engine::Vec3;

namespace {

using testing_support::FRAME;

// One announced change of screen. The defaulted equality lets a whole vector of recorded switches
// be compared in a single EXPECT_EQ.
struct Switch {
    ScreenId from, to;
    bool operator==(const Switch&) const = default;
};

// Two screens, each moving one element between y = -500 (hidden) and 0 (shown).
class GUIScreenManagerTest : public ::testing::Test {
protected:
    // Frames are stepped only after this returns, so the screen list and the subscriptions are in
    // place before the manager brings up its first screen on the second frame.
    void SetUp() override {
        quiet = std::make_unique<engine::LogCapture>();
        manager = &Scene().CreateObject("Managers").AddComponent<GUIScreenManager>();
        main = &MakeScreen("MainScreen", ScreenId::Main);
        congrat = &MakeScreen("CongratScreen", ScreenId::Congrat);
        manager->screens = {main, congrat};
        tokens[0] = GUIScreenManager::OnScreenChanged().Subscribe([this](ScreenId a, ScreenId b) {
            changed.push_back({a, b});
        });
        tokens[1] = GUIScreenManager::OnForceScreenChanged().Subscribe([this](ScreenId a, ScreenId b) {
            forced.push_back({a, b});
        });
        tokens[2] = GUIScreenManager::OnScreenWillBeShown().Subscribe([this](ScreenId a, ScreenId b) {
            willShow.push_back({a, b});
        });
    }
    // The events are reached through static functions while the handlers capture this fixture, so
    // a subscription left behind could be called after the fixture is gone.
    void TearDown() override {
        GUIScreenManager::OnScreenChanged().Unsubscribe(tokens[0]);
        GUIScreenManager::OnForceScreenChanged().Unsubscribe(tokens[1]);
        GUIScreenManager::OnScreenWillBeShown().Unsubscribe(tokens[2]);
    }

    engine::Scene& Scene() { return engine.GetScene(); }
    // Builds a screen with one child item whose move takes the given time. The item is placed at
    // its hidden position by hand, so it matches startPosition before any transition has run.
    GUIScreen& MakeScreen(const std::string& name, ScreenId id, float time = 0.3f) {
        engine::GameObject& o = Scene().CreateObject(name);
        o.AddComponent<engine::CanvasGroup>();
        auto& screen = o.AddComponent<PlainScreen>();
        screen.id = id;
        auto& item = Scene().CreateObject("item", &o).AddComponent<engine::RectTransform>();
        item.anchoredPosition = {0.0f, -500.0f, 0.0f};
        ScreenItemTransition t;
        t.transform = &item;
        t.startPosition = {0.0f, -500.0f, 0.0f};
        t.time = time;
        screen.transitions.push_back(t);
        // Screens begin inactive, so ActiveScreens counts only those that were activated
        // afterwards.
        o.SetActive(false);
        return screen;
    }
    // The element moved by the screen's first transition; the screen must have at least one.
    static engine::RectTransform& Item(GUIScreen& s) { return *s.transitions.front().transform.Get(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
    // Adding 0.5 rounds to the nearest frame count. A quotient of 23.99 gives 24 frames, where a
    // bare cast would cut it to 23.
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
    // Starts the scene and lets the first screen come up.
    void Begin() {
        // Two frames are needed because the first screen appears on the second one. Its events are
        // then cleared, so a test sees only the switches it asks for itself.
        Frames(2);
        changed.clear();
        willShow.clear();
    }
    // Gives 0, 1 or 2. A settled switch should leave 1; a 2 would mean the old screen was never
    // deactivated.
    int ActiveScreens() const {
        return static_cast<int>(main->Owner().ActiveSelf()) + static_cast<int>(congrat->Owner().ActiveSelf());
    }

    // Adds nothing to GUIScreen beyond a component type that AddComponent can create. MakeScreen
    // may use it above this line because member function bodies see the complete class.
    class PlainScreen : public engine::ComponentOf<PlainScreen, GUIScreen> {};

    // Declared before the engine, so it is destroyed after it and outlives the scene's teardown.
    std::unique_ptr<engine::LogCapture> quiet;  // the bare scene lacks the game's managers
    engine::Engine engine;
    GUIScreenManager* manager = nullptr;
    GUIScreen* main = nullptr;
    GUIScreen* congrat = nullptr;
    std::vector<Switch> changed, forced, willShow;
    engine::Event<ScreenId, ScreenId>::Token tokens[3]{};
};

// The ids are static, so expecting None and Main at the start also requires that values left by an
// earlier test do not carry over.
TEST_F(GUIScreenManagerTest, FirstScreenComesOneFrameAfterTheSceneStarts) {
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::None);
    EXPECT_EQ(GUIScreenManager::PreviousScreendId, ScreenId::Main);
    Frames(1);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::None);
    Frames(1);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
    EXPECT_EQ(manager->CurrentScreen(), main);
    EXPECT_TRUE(main->Owner().ActiveSelf());
    EXPECT_FALSE(manager->IsInTransition()) << "the show move runs after the switch";
    // The from id is Main although no screen was shown before: it equals the initial previous id
    // checked above.
    EXPECT_EQ(changed, (std::vector<Switch>{{ScreenId::Main, ScreenId::Main}}));
    Seconds(0.4f);
    EXPECT_EQ(Item(*main).anchoredPosition, Vec3(0.0f));
}

// Follows one switch in time. The hide takes 0.3 s: at 0.15 s Main is still current and moving
// out, and at 0.35 s the hide is over and Congrat has taken its place.
TEST_F(GUIScreenManagerTest, ASwitchHidesTheOldScreenThenShowsTheNewOne) {
    Begin();
    // Lets Main's own show move of 0.3 s finish, so the hide starts from a screen at rest.
    Seconds(0.4f);
    manager->ShowScreenWithId(ScreenId::Congrat);
    EXPECT_EQ(willShow, (std::vector<Switch>{{ScreenId::Main, ScreenId::Congrat}}));
    EXPECT_TRUE(manager->IsInTransition());
    EXPECT_FALSE(main->Owner().GetComponent<engine::CanvasGroup>()->blocksRaycasts) << "a hiding screen takes no taps";
    Seconds(0.15f);
    EXPECT_LT(Item(*main).anchoredPosition.y, -10.0f) << "on its way out";
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
    Seconds(0.2f);
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
    EXPECT_EQ(GUIScreenManager::PreviousScreendId, ScreenId::Main);
    EXPECT_FALSE(main->Owner().ActiveSelf());
    EXPECT_TRUE(congrat->Owner().ActiveSelf());
    EXPECT_TRUE(congrat->Owner().GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(changed.back(), (Switch{ScreenId::Main, ScreenId::Congrat}));
    // The previous id is Main at this point, so this asks for the way back; 0.4 s covers the hide
    // of Congrat.
    manager->ShowPreviousScreen();
    Seconds(0.4f);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
}

// Requests made while Main hides on its way to Congrat: the last one is where it ends.
TEST_F(GUIScreenManagerTest, RequestsDuringASwitchAreNeverLostAndTheLastOneWins) {
    struct Case {
        std::vector<ScreenId> during;
        ScreenId final;
        int switches;  // OnScreenChanged after the first screen
    } cases[] = {
        {{}, ScreenId::Congrat, 1},
        {{ScreenId::Main}, ScreenId::Main, 2},  // Main asked for while Main hides
        {{ScreenId::Congrat}, ScreenId::Congrat, 1},
        {{ScreenId::Main, ScreenId::Main}, ScreenId::Main, 2},
        {{ScreenId::Main, ScreenId::Congrat}, ScreenId::Congrat, 3},
        {{ScreenId::Congrat, ScreenId::Main}, ScreenId::Main, 2},
    };
    for (const auto& c : cases) {
        // Dropping the current screen and the queue gives each case the same start: with nothing
        // to hide, Main is shown at once.
        manager->HideAllScreens();
        manager->ShowScreenWithId(ScreenId::Main);
        Seconds(0.4f);
        changed.clear();
        manager->ShowScreenWithId(ScreenId::Congrat);
        // A few frames put the following requests inside the 0.3 s hide.
        Frames(3);
        for (ScreenId id : c.during) manager->ShowScreenWithId(id);
        // Long enough for the longest case, which has three hides of 0.3 s in a row.
        Seconds(2.0f);
        EXPECT_EQ(GUIScreenManager::CurrentScreenId, c.final) << c.during.size();
        EXPECT_EQ(manager->CurrentScreen()->Id(), c.final);
        EXPECT_EQ(static_cast<int>(changed.size()), c.switches) << c.during.size();
        EXPECT_FALSE(manager->IsInTransition());
        EXPECT_TRUE(manager->ScreensQueue().empty());
        EXPECT_EQ(ActiveScreens(), 1);
    }
}

// HideAllScreens must end the running switch, empty the queue and deactivate both screens within
// the call; no frame runs before the first checks.
TEST_F(GUIScreenManagerTest, HidingAllScreensMidSwitchLeavesNothingStuck) {
    Begin();
    manager->ShowScreenWithId(ScreenId::Congrat);
    Frames(3);
    manager->ShowScreenWithId(ScreenId::Main);  // queued behind the switch
    manager->HideAllScreens();
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_EQ(manager->CurrentScreen(), nullptr);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::None);
    EXPECT_TRUE(manager->ScreensQueue().empty());
    EXPECT_EQ(ActiveScreens(), 0);
    // Longer than the 0.3 s hide, so a completion still pending from the dropped switch would have
    // shown its screen by now.
    Seconds(1.0f);
    EXPECT_EQ(ActiveScreens(), 0) << "the dropped switch does not come back";
    manager->ShowScreenWithId(ScreenId::Main);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main) << "nothing to hide: shown at once";
    EXPECT_TRUE(main->Owner().ActiveSelf());
}

// The end of a switch must not depend on the hiding object staying active. A switch that never
// ended would leave later requests waiting behind it, which is why a second switch is made at the
// end.
TEST_F(GUIScreenManagerTest, ASwitchCompletesWhenTheOldScreenIsDeactivatedWhileItHides) {
    Begin();
    manager->ShowScreenWithId(ScreenId::Congrat);
    Frames(3);
    main->Owner().SetActive(false);
    Seconds(0.5f);
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
    manager->ShowScreenWithId(ScreenId::Main);
    Seconds(0.5f);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main) << "later requests are served";
}

// Forced requests differ from ordinary ones in two ways: they announce themselves through their
// own event only, and one made during a transition is dropped instead of queued.
TEST_F(GUIScreenManagerTest, ForcedSwitches) {
    Begin();
    manager->HideAllScreens();
    changed.clear();
    willShow.clear();
    manager->ForceShowScreen(ScreenId::Congrat);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat) << "with no current screen it shows at once";
    EXPECT_TRUE(congrat->Owner().ActiveSelf());
    // The from id is still Main, though HideAllScreens left no current screen.
    EXPECT_EQ(forced, (std::vector<Switch>{{ScreenId::Main, ScreenId::Congrat}}));

    manager->ForceShowScreen(ScreenId::Main);
    EXPECT_TRUE(manager->IsInTransition());
    manager->ForceShowScreen(ScreenId::Congrat);  // dropped
    Seconds(0.4f);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
    EXPECT_EQ(forced.back(), (Switch{ScreenId::Congrat, ScreenId::Main}));
    EXPECT_TRUE(willShow.empty());
    EXPECT_TRUE(changed.empty());

    manager->ForceShowScreen(ScreenId::Main);  // the current screen: hidden and shown again
    Seconds(0.4f);
    EXPECT_TRUE(main->Owner().ActiveSelf());
    // Main to Congrat, Congrat to Main, and Main shown again make 3; the dropped request adds
    // none.
    EXPECT_EQ(forced.size(), 3u);
}

TEST_F(GUIScreenManagerTest, AMissingScreenChangesNothingAndAnnouncesNothing) {
    // Replaces the fixture's list before the first frame, so Congrat exists in the scene but is
    // unknown to the manager.
    manager->screens = {main};
    Begin();
    Seconds(0.4f);
    engine::LogCapture log;
    manager->ShowScreenWithId(ScreenId::Congrat);
    EXPECT_EQ(log.Count("No screen to show with id = Congrat"), 1);
    EXPECT_TRUE(willShow.empty());
    EXPECT_EQ(GUIScreenManager::PreviousScreendId, ScreenId::Main);
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_EQ(manager->GetScreenById(ScreenId::Congrat), nullptr);
    EXPECT_EQ(log.Count("No screen with id = Congrat"), 1);
    manager->ForceShowScreen(ScreenId::Congrat);
    // The two lines are the ones counted above, from ShowScreenWithId and GetScreenById, so the
    // forced request added nothing.
    EXPECT_EQ(log.Lines().size(), 2u) << "a forced request for a missing screen is silent";
    EXPECT_EQ(manager->GetScreenById(ScreenId::Main), main);
}

// Works on a screen directly, without the manager, so that the moves, the punch and the completion
// call can be checked apart from switching.
TEST_F(GUIScreenManagerTest, TransitionMovesPunchesAndSnaps) {
    ScreenItemTransition& t = congrat->transitions.front();
    t.usePunch = true;
    t.punch = {0.0f, 80.0f, 0.0f};
    t.punchTime = 2.0f;
    // The time stays 0.3 although the punch lasts 2 s, so a wait based on it covers the moves
    // alone.
    EXPECT_FLOAT_EQ(congrat->MaxTransitionTime(), 0.3f) << "punches do not count";
    congrat->Owner().SetActive(true);
    engine.SetTimeScale(0.0f);
    congrat->Show();
    Seconds(0.35f);
    EXPECT_EQ(Item(*congrat).anchoredPosition, Vec3(0.0f)) << "the move runs in real time";
    engine.SetTimeScale(1.0f);
    // A punch swings out and comes back, so the highest point over 30 frames is kept; a single
    // sample could fall where the item is near 0.
    float highest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, Item(*congrat).anchoredPosition.y);
    }
    EXPECT_GT(highest, 10.0f) << "a show ends in a punch";
    congrat->Hide();
    Seconds(1.0f);
    // The show's punch was given 2 s, so resting at exactly -500 after 1 s also means it no longer
    // moves the item.
    EXPECT_EQ(Item(*congrat).anchoredPosition, Vec3(0.0f, -500.0f, 0.0f)) << "a hide has no punch";

    Item(*congrat).anchoredPosition.z = 7.0f;
    congrat->Show(true);
    EXPECT_EQ(Item(*congrat).anchoredPosition, Vec3(0.0f, 0.0f, 7.0f)) << "a snap keeps z";
    int done = 0;
    // Even a snap reports its end on a later frame, so a caller can finish its own work before the
    // callback runs. The counter is captured by reference and must outlive those frames.
    congrat->Hide(true, [&] { ++done; });
    EXPECT_EQ(done, 0) << "never inside the call";
    Frames(2);
    EXPECT_EQ(done, 1);
}

// With no move to wait for, the switch still does not finish inside the call: the manager is in
// transition right after the request and done within two frames.
TEST_F(GUIScreenManagerTest, AScreenWithoutMovesSwitchesOnTheNextFrame) {
    main->transitions.clear();
    Begin();
    manager->ShowScreenWithId(ScreenId::Congrat);
    EXPECT_TRUE(manager->IsInTransition());
    Frames(2);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
}

TEST_F(GUIScreenManagerTest, TheGameSceneNamesEveryMissingManagerInOneError) {
    // Uses the capture opened in SetUp, since the error is logged during the first frame.
    // GUIScreenManager must not be named because the fixture did add one.
    engine::LogCapture& log = *quiet;
    Frames(1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("ChunkManager"));
    EXPECT_TRUE(log.Contains("GUIPopupManager"));
    EXPECT_TRUE(log.Contains("SoundManager"));
    EXPECT_FALSE(log.Contains("GUIScreenManager"));
}

}  // namespace
