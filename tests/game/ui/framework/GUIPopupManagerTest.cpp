/*
 * Drives GUIPopupManager with popups that record their calls, and follows a request from show
 * through queue and hide back to idle. Only one popup is current at a time: others wait in a
 * queue, and the next comes up when the current one has finished hiding. The fade and the static
 * AllowMove flag must follow along, so most tests step frames to a chosen moment of a slide,
 * interfere there, and end in ExpectIdle. Show and close events are collected as text to check
 * their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "support/Frame.hpp"

using namespace game;

namespace {

using testing_support::FRAME;

// A payload of the test's own, to see that arguments reach the popup through the manager.
struct ShownWith : PopupArgs {
    int value = 0;
};

// Counts the calls and passes them on to GUIPopup, so the real transitions and completion
// callbacks still run. An override that did not forward the action would leave the manager
// waiting.
class RecordingPopup : public engine::ComponentOf<RecordingPopup, GUIPopup> {
public:
    int shows = 0, hides = 0, lastValue = -1;
    void Show(const PopupArgsPtr& args, bool immediately, Action action) override {
        ++shows;
        // The cast gives null for missing arguments or another type, and lastValue then keeps its
        // old value.
        if (auto* with = dynamic_cast<const ShownWith*>(args.get())) lastValue = with->value;
        GUIPopup::Show(args, immediately, std::move(action));
    }
    void Hide(bool immediately, Action action) override {
        ++hides;
        GUIPopup::Hide(immediately, std::move(action));
    }
};

// A fade and three popups, each sliding one element in over 0.3 s.
class GUIPopupManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // AllowMove is static and outlives the manager, so a popup left open by another test would
        // otherwise show here; TearDown sets it again for the same reason.
        GUIPopupManager::SetAllowMove(true);
        manager = &Scene().CreateObject("Managers").AddComponent<GUIPopupManager>();
        engine::GameObject& fadeObject = Scene().CreateObject("PopupFade");
        fadeObject.AddComponent<engine::RectTransform>();
        manager->fade = &fadeObject.AddComponent<engine::Image>();
        settings = &MakePopup("SettingsPopup", PopupId::SettingsPopup);
        shop = &MakePopup("ShopPopup", PopupId::ShopPopup);
        gallery = &MakePopup("CollectionPopup", PopupId::CollectionPopup);
        manager->popups = {settings, shop, gallery};
        // The events are static while the handlers capture this fixture, so both tokens are kept
        // for TearDown to unsubscribe before the fixture is gone.
        tokens[0] = GUIPopupManager::OnPopupShowed().Subscribe(
            [this](PopupId id) { events.push_back("show " + PopupIdName(id)); });
        tokens[1] = GUIPopupManager::OnPopupClosed().Subscribe(
            [this](PopupId id) { events.push_back("close " + PopupIdName(id)); });
        Frames(1);
    }
    void TearDown() override {
        GUIPopupManager::OnPopupShowed().Unsubscribe(tokens[0]);
        GUIPopupManager::OnPopupClosed().Unsubscribe(tokens[1]);
        GUIPopupManager::SetAllowMove(true);
    }
    engine::Scene& Scene() { return engine.GetScene(); }
    RecordingPopup& MakePopup(const std::string& name, PopupId id) {
        engine::GameObject& o = Scene().CreateObject(name);
        o.AddComponent<engine::CanvasGroup>();
        auto& popup = o.AddComponent<RecordingPopup>();
        popup.id = id;
        auto& item = Scene().CreateObject("panel", &o).AddComponent<engine::RectTransform>();
        ScreenItemTransition t;
        t.transform = &item;
        // The panel slides in from 1920 units away, a full screen height at 1080x1920.
        t.startPosition = {0.0f, 1920.0f, 0.0f};
        t.time = 0.3f;
        popup.transitions.push_back(t);
        // Popups begin inactive; the manager activates one when it shows it, and ExpectIdle wants
        // them all inactive again.
        o.SetActive(false);
        return popup;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
    // Rounds to the nearest frame; a plain cast would lose a frame whenever the division lands
    // just below a whole number.
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
    engine::Image& Fade() { return *manager->fade.Get(); }
    // Nothing up: no popup, nothing waiting, swipes allowed, the fade clear and off.
    void ExpectIdle() {
        EXPECT_EQ(manager->CurrentPopup(), nullptr);
        EXPECT_TRUE(manager->PopupsQueue().empty());
        EXPECT_TRUE(GUIPopupManager::AllowMove());
        EXPECT_FALSE(manager->FadeActive());
        EXPECT_FALSE(Fade().raycastTarget);
        EXPECT_FLOAT_EQ(Fade().color.a, 0.0f);
        EXPECT_FALSE(settings->Owner().ActiveSelf() || shop->Owner().ActiveSelf() || gallery->Owner().ActiveSelf());
    }

    engine::Engine engine;
    GUIPopupManager* manager = nullptr;
    RecordingPopup *settings = nullptr, *shop = nullptr, *gallery = nullptr;
    std::vector<std::string> events;
    engine::Event<PopupId>::Token tokens[2]{};
};

TEST_F(GUIPopupManagerTest, APopupDimsTheScreenStopsSwipesAndClosesCleanly) {
    ExpectIdle();
    auto args = std::make_shared<ShownWith>();
    args->value = 4;
    manager->ShowPopupWithId(PopupId::SettingsPopup, args);
    EXPECT_EQ(manager->CurrentPopup(), settings);
    EXPECT_EQ(settings->lastValue, 4);
    EXPECT_TRUE(settings->Owner().ActiveSelf());
    EXPECT_FALSE(GUIPopupManager::AllowMove());
    EXPECT_TRUE(manager->FadeActive());
    EXPECT_TRUE(Fade().raycastTarget) << "the dimmed screen behind takes no taps";
    EXPECT_TRUE(manager->IsInTransition());
    // Longer than the 0.3 s slide, so the show is over. The same wait is used after a close to let
    // the hide finish.
    Seconds(0.4f);
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_NEAR(Fade().color.a, 0.85f, 1e-4f);

    manager->CloseCurrentPopup();
    EXPECT_TRUE(GUIPopupManager::AllowMove()) << "swipes come back when the hide starts";
    EXPECT_FALSE(settings->Owner().GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(manager->CurrentPopup(), settings) << "current until the hide is over";
    Seconds(0.4f);
    ExpectIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"show SettingsPopup", "close SettingsPopup"}));
}

TEST_F(GUIPopupManagerTest, RequestsWaitInOrderAndTheFadeStaysDimmedBetweenThem) {
    manager->ShowPopupWithId(PopupId::SettingsPopup);
    manager->ShowPopupWithId(PopupId::ShopPopup);
    manager->ShowPopupWithId(PopupId::CollectionPopup);
    manager->ShowPopupWithId(PopupId::ShopPopup);  // the queue keeps duplicates
    // The first request showed at once, so only the three after it wait.
    EXPECT_EQ(manager->PopupsQueue().size(), 3u);
    Seconds(0.4f);
    std::vector<PopupId> shown{PopupId::SettingsPopup};
    for (int i = 0; i < 3; ++i) {
        manager->CloseCurrentPopup();
        // By now the hide is over and the next popup is current. An alpha above 0.5 here shows
        // that the fade did not clear in between.
        Seconds(0.35f);
        ASSERT_NE(manager->CurrentPopup(), nullptr);
        shown.push_back(manager->CurrentPopup()->Id());
        EXPECT_TRUE(manager->FadeActive());
        EXPECT_GT(Fade().color.a, 0.5f);
        Seconds(0.1f);
    }
    EXPECT_EQ(shown, (std::vector<PopupId>{PopupId::SettingsPopup, PopupId::ShopPopup, PopupId::CollectionPopup,
                                           PopupId::ShopPopup}));
    // The duplicate request gave a second full show, not one merged with the first.
    EXPECT_EQ(shop->shows, 2);
    manager->CloseCurrentPopup();
    Seconds(0.4f);
    ExpectIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"show SettingsPopup", "close SettingsPopup", "show ShopPopup",
                                                "close ShopPopup", "show CollectionPopup", "close CollectionPopup",
                                                "show ShopPopup", "close ShopPopup"}));
}

TEST_F(GUIPopupManagerTest, ADoubleTapOnCloseClosesOnce) {
    manager->ShowPopupWithId(PopupId::SettingsPopup);
    Seconds(0.4f);
    manager->CloseCurrentPopup();
    Frames(5);
    // Five frames into the hide the popup is still current, so a second close does reach the
    // manager and has to be ignored there.
    manager->CloseCurrentPopup();
    EXPECT_EQ(settings->hides, 1);
    Seconds(0.4f);
    ExpectIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"show SettingsPopup", "close SettingsPopup"}));
}

// Calls that end up doing nothing must not touch the fade-out of a closing popup.
TEST_F(GUIPopupManagerTest, TheFadeAlwaysEndsOffWhenNothingIsUp) {
    // Each stray call is made while the settings popup hides. RateUsPopup is a real id, but SetUp
    // registers no popup for it, so that request has to fail without stopping the fade.
    struct Case {
        const char* what;
        std::function<void(GUIPopupManager&)> stray;
    } cases[] = {
        {"hide of another id", [](GUIPopupManager& m) { m.HidePopupWithId(PopupId::ShopPopup); }},
        {"hide of no popup", [](GUIPopupManager& m) { m.HidePopupWithId(PopupId::None); }},
        {"popup that does not exist", [](GUIPopupManager& m) { m.ShowPopupWithId(PopupId::RateUsPopup); }},
        {"close while hiding", [](GUIPopupManager& m) { m.CloseCurrentPopup(); }},
    };
    // All cases share one manager, so each must end idle or the next would start with a popup or a
    // fade left over.
    for (const auto& c : cases) {
        engine::LogCapture log;
        manager->ShowPopupWithId(PopupId::SettingsPopup);
        Seconds(0.4f);
        manager->CloseCurrentPopup();
        Frames(6);
        c.stray(*manager);
        Seconds(0.4f);
        SCOPED_TRACE(c.what);
        ExpectIdle();
        manager->CloseCurrentPopup();  // after the close as well
        Frames(2);
        ExpectIdle();
    }
}

TEST_F(GUIPopupManagerTest, AMissingPopupIsNamedAndChangesNothing) {
    engine::LogCapture log;
    manager->ShowPopupWithId(PopupId::None);
    // An id outside the enum has no name, so the message gives its number.
    manager->ShowPopupWithId(static_cast<PopupId>(42));
    EXPECT_EQ(log.Count("No popup to show with id = None"), 1);
    EXPECT_EQ(log.Count("No popup to show with id = 42"), 1);
    ExpectIdle();
    EXPECT_TRUE(events.empty());
}

TEST_F(GUIPopupManagerTest, ARequestDuringAHideShowsNextAndDimsAgain) {
    manager->ShowPopupWithId(PopupId::SettingsPopup);
    Seconds(0.4f);
    manager->CloseCurrentPopup();  // nothing waits: the fade starts out
    Frames(6);
    // Remembers how far the fade-out had come, to show later that it turned round and became
    // darker again.
    const float faded = Fade().color.a;
    manager->ShowPopupWithId(PopupId::ShopPopup);
    // The settings popup is still hiding, so the request waits even though its close has already
    // begun.
    EXPECT_EQ(manager->PopupsQueue().size(), 1u);
    Seconds(0.3f);
    EXPECT_EQ(manager->CurrentPopup(), shop);
    EXPECT_FALSE(GUIPopupManager::AllowMove());
    EXPECT_TRUE(manager->FadeActive());
    Seconds(0.4f);
    EXPECT_GT(Fade().color.a, faded);
    EXPECT_EQ(events, (std::vector<std::string>{"show SettingsPopup", "close SettingsPopup", "show ShopPopup"}))
        << "the cut fade-out still reports its close";
}

TEST_F(GUIPopupManagerTest, HidingAllPopupsResetsEverything) {
    manager->ShowPopupWithId(PopupId::SettingsPopup);
    manager->ShowPopupWithId(PopupId::ShopPopup);
    Seconds(0.4f);
    manager->CloseCurrentPopup();
    Frames(3);
    // Called at the most tangled moment: one popup is partly hidden and another waits. Everything
    // has to be idle on return, without a frame in between.
    manager->HideAllPopups();
    ExpectIdle();
    EXPECT_FALSE(manager->IsInTransition());
    // Gives leftover tweens and callbacks time to fire; a late hide completion must not bring up
    // the dropped ShopPopup.
    Seconds(1.0f);
    ExpectIdle();
    manager->ShowPopupWithId(PopupId::CollectionPopup);
    EXPECT_EQ(manager->CurrentPopup(), gallery) << "a later request shows at once";
}

TEST_F(GUIPopupManagerTest, AHideCompletesWhenThePopupIsDeactivatedWhileItHides) {
    manager->ShowPopupWithId(PopupId::SettingsPopup);
    manager->ShowPopupWithId(PopupId::ShopPopup);
    Seconds(0.4f);
    manager->CloseCurrentPopup();
    Frames(3);
    // The next popup comes up only when the current hide reports its end. If deactivating the
    // object lost that report, ShopPopup would stay queued and SettingsPopup would stay current.
    settings->Owner().SetActive(false);
    Seconds(0.4f);
    EXPECT_EQ(manager->CurrentPopup(), shop) << "the waiting popup came up";
    manager->CloseCurrentPopup();
    Seconds(0.4f);
    ExpectIdle();
}

TEST_F(GUIPopupManagerTest, APopupWithoutMovesOpensAndClosesOnTheNextFrame) {
    // With no slides there is nothing to wait for, yet show and hide must still report their
    // completion.
    settings->transitions.clear();
    manager->ShowPopupWithId(PopupId::SettingsPopup);
    Frames(2);
    EXPECT_FALSE(manager->IsInTransition());
    manager->CloseCurrentPopup();
    // ExpectIdle also wants the fade clear, so it has to be gone within these three frames as
    // well.
    Frames(3);
    ExpectIdle();
}

}  // namespace
