/*
 * Puts the overlay view over a demo ad network and a consent dialog and works it with simulated
 * taps. The network and the dialog hold the state, and Refresh carries it to the game objects;
 * taps go through the event system to the buttons, which act on the network or the dialog. A
 * change made directly on either therefore needs a Refresh before the objects are read, which Tap
 * and Shown do themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitOverlayView.hpp"

namespace game {
namespace {

// Counts the two reports these tests check, so a reward or close reported twice would show.
struct Listener final : IAdNetworkListener {
    int rewards = 0, closes = 0;
    void onRewardReceived() override { ++rewards; }
    void onRewardedClosed() override { ++closes; }
};

// The hooks given to the dialog capture this, so a fixture has to stay where it was built; the
// tests make it as a local and never move it.
struct ViewFixture {
    // The text hook returns its key unchanged, so the tests compare captions with keys such as
    // "gdpr_popup_title" and need no translations.
    ViewFixture()
        : network(Quick()),
          dialog(ConsentDialog::Hooks{
              [](const std::string& k) { return k; }, [this] { ++grants; }, [this] { ++declines; }, {}, {}}) {
        network.initialise(&listener);
        root = &KitOverlayView::CreateCanvas(engine.GetScene());
        // A fixed screen size gives the layout known dimensions, since no real window sets them.
        root->GetComponent<engine::UiCanvas>()->SetScreenSize({540, 960});
        view = std::make_unique<KitOverlayView>(*root, network, dialog);
    }
    // Short times keep the steps small: an update of 0.2 s finishes a load and one of 2.1 s ends
    // the countdown.
    static DemoAdNetwork::Settings Quick() {
        DemoAdNetwork::Settings s;
        s.loadLatency = 0.1;
        s.adSeconds = 2;
        return s;
    }
    engine::GameObject& At(const char* path) {
        engine::GameObject* o = root->FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Reads the caption as it stands, without a refresh, so call Shown or Refresh first after a
    // change of state.
    const std::string& TextOf(const char* path) { return At(path).GetComponent<engine::Text>()->text; }
    // A tap in the middle of the named element, after the frame's refresh, one per frame.
    void Tap(const char* path) {
        // The refresh and the engine step come before the rectangle is read, so the tap lands
        // where the element is now and not where it was before the last change.
        view->Refresh();
        engine.Step(1.0f / 60.0f);
        const engine::Rect r = At(path).GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        // Press and release at the same point with the same pointer id make a plain click with no
        // drag.
        events.PointerDown(0, p);
        events.PointerUp(0, p);
    }
    bool Shown(const char* path) {
        view->Refresh();
        return At(path).ActiveSelf();
    }

    // The members depend on those above them: events uses the engine's scene, the network reports
    // to the listener, and the view uses root, the network and the dialog. Being last, the view is
    // destroyed first.
    engine::Engine engine;
    engine::UiEventSystem events{engine.GetScene()};
    Listener listener;
    DemoAdNetwork network;
    int grants = 0, declines = 0;
    ConsentDialog dialog;
    engine::GameObject* root = nullptr;
    std::unique_ptr<KitOverlayView> view;
};

TEST(KitOverlayViewTest, ConsentButtonsWorkOnlyAsTheTickBoxAllows) {
    ViewFixture f;
    EXPECT_FALSE(f.Shown("ConsentDialog"));
    f.dialog.ShowPopup();
    ASSERT_TRUE(f.Shown("ConsentDialog"));
    EXPECT_EQ(f.TextOf("ConsentDialog/Panel/Title"), "gdpr_popup_title");
    // The box is still unticked, so this tap must do nothing and leave the dialog up for the next
    // ones.
    f.Tap("ConsentDialog/Panel/Ok");
    EXPECT_EQ(f.grants, 0);
    // The label works as the box does. This tap ticks it, the next one on the box clears it, and
    // the third ticks it again, so OK then grants once.
    f.Tap("ConsentDialog/Panel/AcceptLabel");
    EXPECT_TRUE(f.dialog.wasAccepted);
    f.Tap("ConsentDialog/Panel/Tick");
    EXPECT_FALSE(f.dialog.wasAccepted);
    f.Tap("ConsentDialog/Panel/Tick");
    f.Tap("ConsentDialog/Panel/Ok");
    EXPECT_EQ(f.grants, 1);
    EXPECT_FALSE(f.Shown("ConsentDialog"));
}

// The decline sits on the agreement's row, as large, and works with the box as it is.
TEST(KitOverlayViewTest, TheDeclineIsBesideTheAgreementAsLargeAndAlwaysUsable) {
    ViewFixture f;
    f.dialog.ShowPopup();
    ASSERT_TRUE(f.Shown("ConsentDialog"));
    EXPECT_EQ(f.TextOf("ConsentDialog/declineButton"), "gdpr_popup_button_decline");
    const engine::Rect ok = f.At("ConsentDialog/Panel/Ok").GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect no = f.At("ConsentDialog/declineButton").GetComponent<engine::RectTransform>()->ScreenRect();
    // Position and size are compared within half a pixel, which allows for rounding in the layout.
    EXPECT_NEAR(no.y, ok.y, 0.5f);
    EXPECT_NEAR(no.w, ok.w, 0.5f);
    EXPECT_NEAR(no.h, ok.h, 0.5f);
    EXPECT_LT(no.x + no.w, ok.x) << "side by side, not overlapping";
    f.Tap("ConsentDialog/declineButton");
    EXPECT_EQ(f.declines, 1);
    EXPECT_EQ(f.grants, 0);
    EXPECT_FALSE(f.Shown("ConsentDialog"));
    // The dialog closed with the first decline, so it is opened afresh for the case with a ticked
    // box.
    f.dialog.ShowPopup();
    f.dialog.ClickAccept();  // ticked, and still a no
    f.Tap("ConsentDialog/declineButton");
    EXPECT_EQ(f.declines, 2);
    EXPECT_EQ(f.grants, 0);
}

// The dialog lies over every screen and popup and takes every touch while it is up; its
// close button shows only after a withdrawal.
TEST(KitOverlayViewTest, ConsentDialogBlocksTheViewBelowAndClosesOnlyAfterAWithdrawal) {
    ViewFixture f;
    engine::Scene& scene = f.engine.GetScene();
    // This canvas is created after the overlay's, so the dialog must stay on top even of a layer
    // that was added later.
    engine::GameObject& screens = scene.CreateObject("Screens");
    screens.AddComponent<engine::UiCanvas>().SetScreenSize({540, 960});  // the screens' layer
    int below = 0;
    engine::GameObject& button = scene.CreateObject("Below", &screens);
    button.AddComponent<engine::RectTransform>().Stretch();  // the whole screen
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>().AddListener("count", [&] { ++below; });
    auto tap = [&](engine::Vec2 p) {
        f.view->Refresh();
        f.engine.Step(1.0f / 60.0f);
        f.events.PointerDown(0, p);
        f.events.PointerUp(0, p);
    };
    // Reads the rectangle as last laid out, before tap refreshes, so the dialog must already have
    // been shown and refreshed.
    auto centre = [&](const char* path) {
        const engine::Rect r = f.At(path).GetComponent<engine::RectTransform>()->ScreenRect();
        return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    // With no dialog up the tap reaches the button below. This proves the button works, so a later
    // count that stays at 1 means the tap was blocked.
    tap({20, 20});
    EXPECT_EQ(below, 1);

    f.dialog.ShowPopup();
    tap({20, 20});
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(f.Shown("ConsentDialog/closeButton"));
    f.dialog.ShowClosablePopup();  // never stacks: the start's dialog stays as it is
    EXPECT_FALSE(f.Shown("ConsentDialog/closeButton"));
    // Ticking and agreeing closes the first dialog, which has to be gone before a closable one can
    // open.
    f.dialog.ClickAccept();
    f.dialog.ClickOk();

    f.dialog.ShowClosablePopup();
    ASSERT_TRUE(f.Shown("ConsentDialog/closeButton"));
    tap(centre("ConsentDialog/Panel/Title"));  // a tap on the panel closes nothing
    EXPECT_TRUE(f.dialog.active());
    tap(centre("ConsentDialog/closeButton"));
    EXPECT_FALSE(f.dialog.active());
    // Neither the tap on the panel nor the one on the close button went through to the screen
    // below.
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(f.Shown("ConsentDialog"));
    tap({20, 20});
    EXPECT_EQ(below, 2);
}

// On a phone, a landscape phone and desktop pages the panel keeps at least 16 px from every
// edge, its close button lies inside it and keeps a thumb's size, and the banner is as wide
// as the page and as tall as a phone's.
TEST(KitOverlayViewTest, TheConsentDialogAndTheBannerFitEveryPageShape) {
    ViewFixture f;
    // The closable form is used because the close button is measured too.
    f.dialog.ShowClosablePopup();
    f.network.showBanner();
    for (const engine::Vec2 page : {engine::Vec2{390, 844}, engine::Vec2{360, 640}, engine::Vec2{844, 390},
                                    engine::Vec2{1280, 800}, engine::Vec2{1920, 1080}}) {
        SCOPED_TRACE(::testing::Message() << page.x << "x" << page.y);
        f.root->GetComponent<engine::UiCanvas>()->SetScreenSize(page);
        // One pixel per dp makes the limits below, such as 44 for the close button, read directly
        // in screen pixels.
        f.root->GetComponent<engine::UiCanvas>()->SetPixelsPerDp(1.0f);
        // The page has just changed size, so the view has to lay itself out again before anything
        // is measured.
        f.view->Refresh();
        const auto rect = [&](const char* path) {
            return f.At(path).GetComponent<engine::RectTransform>()->ScreenRect();
        };
        const engine::Rect panel = rect("ConsentDialog/Panel"), close = rect("ConsentDialog/closeButton");
        // The tightest height is the 844 by 390 page, where 16 px on each side leave the panel at
        // most 812 by 358.
        EXPECT_GE(panel.x, 16);
        EXPECT_GE(panel.y, 16);
        EXPECT_LE(panel.x + panel.w, page.x - 16);
        EXPECT_LE(panel.y + panel.h, page.y - 16);
        EXPECT_GE(close.x, panel.x);
        EXPECT_GE(close.y, panel.y);
        EXPECT_LE(close.x + close.w, panel.x + panel.w);
        EXPECT_GE(std::min(close.w, close.h), 44);
        const engine::Rect banner = rect("KitBanner");
        EXPECT_NEAR(banner.x, 0, 0.01);
        EXPECT_NEAR(banner.w, page.x, 0.01);
        EXPECT_LE(banner.h, 60.01f) << "a phone banner's height on every page";
        EXPECT_GE(banner.h, 49.0f);
    }
}

TEST(KitOverlayViewTest, AdOverlayCountsDownAndClosesFromItsButton) {
    ViewFixture f;
    f.network.requestRewarded();
    // 0.2 s is more than the load latency of 0.1 s, so the video is ready to show.
    f.network.update(0.2);
    f.network.showRewarded();
    ASSERT_TRUE(f.Shown("DemoAd"));
    EXPECT_EQ(f.TextOf("DemoAd/Countdown"), "Reward in 2 s");
    // The countdown is 2 s long, so 2.1 s takes it past its end; the overlay stays up until its
    // button is tapped.
    f.network.update(2.1);
    f.view->Refresh();
    EXPECT_EQ(f.TextOf("DemoAd/Countdown"), "Reward earned!");
    // The overlay covers the screen: a tap anywhere is over the interface.
    EXPECT_TRUE(f.events.IsPointerOverUi({5, 5}));
    f.Tap("DemoAd/closeButton");
    EXPECT_EQ(f.listener.rewards, 1);
    EXPECT_EQ(f.listener.closes, 1);
    EXPECT_FALSE(f.Shown("DemoAd"));
    // Closing the ad must not bring up a banner that nobody asked for, and must leave no invisible
    // layer behind to catch taps.
    EXPECT_FALSE(f.Shown("KitBanner"));
    EXPECT_FALSE(f.events.IsPointerOverUi({5, 5}));
    f.network.showBanner();
    EXPECT_TRUE(f.Shown("KitBanner"));
}

TEST(KitOverlayViewTest, TheOverlaysStayWhenAnotherSceneIsLoaded) {
    ViewFixture f;
    // The new scene holds nothing but a board, so a banner found after the load is the one that
    // was already up.
    f.engine.RegisterScene("Main", [](engine::Scene& s) { s.CreateObject("Board"); });
    f.network.showBanner();
    ASSERT_TRUE(f.engine.LoadScene("Main"));
    EXPECT_TRUE(f.Shown("KitBanner"));
    // The banner is expected last in the widget list, with its path and its caption.
    const auto widgets = f.events.Widgets();
    ASSERT_FALSE(widgets.empty());
    EXPECT_EQ(widgets.back().path, "KitBanner");
    EXPECT_EQ(widgets.back().text, "Demo banner ad");
}

// Widths are counted in columns. In the closing-mark case seven characters fill all 14 columns,
// but the comma after them would then open the next line, so the seventh moves down with it and
// the first line keeps 12.
TEST(KitOverlayViewTest, WrapBreaksAtSpacesAndInsideLongWords) {
    // "one two" takes 7 of 9 columns and "three" no longer fits; "three four" would take 10, one
    // too many, so it breaks as well.
    EXPECT_EQ(KitOverlayView::Wrap("one two three four", 9), "one two\nthree\nfour");
    EXPECT_EQ(KitOverlayView::Wrap("abcdefghij", 4), "abcd\nefgh\nij");
    // Counted in characters, not bytes; kana, kanji and Hangul take two columns each.
    EXPECT_EQ(KitOverlayView::Wrap("caf\u00e9 caf\u00e9", 4), "caf\u00e9\ncaf\u00e9");
    // Text without spaces may break between any two of these characters: four of them at two
    // columns each fill the width of 8.
    EXPECT_EQ(KitOverlayView::Wrap("您的隐私您的隐私", 8), "您的隐私\n您的隐私");
    // The first word fills the 8 columns exactly, and the space at the break is dropped instead of
    // starting the next line.
    EXPECT_EQ(KitOverlayView::Wrap("개인정보 보호", 8), "개인정보\n보호");
    // A closing mark never opens a line: it takes the character before it along.
    EXPECT_EQ(KitOverlayView::Wrap("同意は設定から、いつでも", 14), "同意は設定か\nら、いつでも");
    // Empty text stays empty and gains no line break.
    EXPECT_EQ(KitOverlayView::Wrap("", 5), "");
}

}  // namespace
}  // namespace game
