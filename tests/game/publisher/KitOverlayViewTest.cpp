#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/DemoAdNetwork.hpp"
#include "game/publisher/KitOverlayView.hpp"

namespace game {
namespace {

struct Listener final : IAdNetworkListener {
    int rewards = 0, closes = 0;
    void onRewardReceived() override { ++rewards; }
    void onRewardedClosed() override { ++closes; }
};

struct ViewFixture {
    ViewFixture()
        : network(Quick()),
          dialog(ConsentDialog::Hooks{[](const std::string& k) { return k; }, [this] { ++grants; }, {}, {}}) {
        network.initialise(&listener);
        view = std::make_unique<KitOverlayView>(canvas.Root(), network, dialog);
    }
    static DemoAdNetwork::Settings Quick() {
        DemoAdNetwork::Settings s;
        s.loadLatency = 0.1;
        s.adSeconds = 2;
        return s;
    }
    // A tap in the middle of the named element, after the frame's refresh and layout.
    void Tap(const char* path) {
        view->Refresh();
        canvas.Layout(540, 960);
        engine::UiElement* e = canvas.Root().Find(path);
        ASSERT_NE(e, nullptr) << path;
        const auto& r = e->ScreenRect();
        const engine::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        dispatcher.PointerDown(0, p);
        dispatcher.PointerUp(0, p);
    }
    bool Shown(const char* path) {
        view->Refresh();
        return canvas.Root().Find(path)->active;
    }

    engine::Canvas canvas;
    engine::EventDispatcher dispatcher{canvas};
    Listener listener;
    DemoAdNetwork network;
    int grants = 0;
    ConsentDialog dialog;
    std::unique_ptr<KitOverlayView> view;
};

TEST(KitOverlayViewTest, ConsentButtonsWorkOnlyAsTheTickBoxAllows) {
    ViewFixture f;
    EXPECT_FALSE(f.Shown("ConsentDialog"));
    f.dialog.ShowPopup();
    ASSERT_TRUE(f.Shown("ConsentDialog"));
    EXPECT_EQ(f.canvas.Root().Find("ConsentDialog/Panel/Title")->text, "gdpr_popup_title");
    f.Tap("ConsentDialog/Panel/Ok");
    EXPECT_EQ(f.grants, 0);
    f.Tap("ConsentDialog/Panel/AcceptLabel");
    EXPECT_TRUE(f.dialog.wasAccepted);
    f.Tap("ConsentDialog/Panel/Tick");
    EXPECT_FALSE(f.dialog.wasAccepted);
    f.Tap("ConsentDialog/Panel/Tick");
    f.Tap("ConsentDialog/Panel/Ok");
    EXPECT_EQ(f.grants, 1);
    EXPECT_FALSE(f.Shown("ConsentDialog"));
}

// The dialog lies over everything before it on the canvas and takes every touch while it is
// up; its close button shows only after a withdrawal.
TEST(KitOverlayViewTest, ConsentDialogBlocksTheViewBelowAndClosesOnlyAfterAWithdrawal) {
    engine::Canvas canvas;
    engine::EventDispatcher dispatcher{canvas};
    int below = 0;
    engine::UiElement& button = canvas.Root().AddChild("Below");
    button.rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};  // the whole screen
    button.hasImage = true;
    button.raycastTarget = true;
    button.onClick = [&] { ++below; };
    Listener listener;
    DemoAdNetwork network(ViewFixture::Quick());
    ConsentDialog dialog(ConsentDialog::Hooks{[](const std::string& k) { return k; }, {}, {}, {}});
    KitOverlayView view(canvas.Root(), network, dialog);
    auto tap = [&](engine::Vec2 p) {
        view.Refresh();
        canvas.Layout(540, 960);
        dispatcher.PointerDown(0, p);
        dispatcher.PointerUp(0, p);
    };
    auto centre = [&](const char* path) {
        const auto& r = canvas.Root().Find(path)->ScreenRect();
        return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    tap({20, 20});
    EXPECT_EQ(below, 1);

    dialog.ShowPopup();
    tap({20, 20});
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(dispatcher.IsPointerOverUi({20, 20}));  // swipes over it are dropped too
    EXPECT_FALSE(canvas.Root().Find("ConsentDialog/closeButton")->active);
    dialog.ShowClosablePopup();  // never stacks: the start's dialog stays as it is
    view.Refresh();
    EXPECT_FALSE(canvas.Root().Find("ConsentDialog/closeButton")->active);
    dialog.ClickAccept();
    dialog.ClickOk();

    dialog.ShowClosablePopup();
    view.Refresh();
    ASSERT_TRUE(canvas.Root().Find("ConsentDialog/closeButton")->active);
    tap(centre("ConsentDialog/Panel/Title"));  // a tap on the panel closes nothing
    EXPECT_TRUE(dialog.active());
    tap(centre("ConsentDialog/closeButton"));
    EXPECT_FALSE(dialog.active());
    EXPECT_EQ(below, 1);
    view.Refresh();
    EXPECT_FALSE(canvas.Root().Find("ConsentDialog")->active);
    tap({20, 20});
    EXPECT_EQ(below, 2);
}

TEST(KitOverlayViewTest, AdOverlayCountsDownAndClosesFromItsButton) {
    ViewFixture f;
    f.network.requestRewarded();
    f.network.update(0.2);
    f.network.showRewarded();
    ASSERT_TRUE(f.Shown("KitAd"));
    EXPECT_EQ(f.canvas.Root().Find("KitAd/Countdown")->text, "Reward in 2 s");
    f.network.update(2.1);
    f.view->Refresh();
    EXPECT_EQ(f.canvas.Root().Find("KitAd/Countdown")->text, "Reward earned!");
    f.Tap("KitAd/Close");
    EXPECT_EQ(f.listener.rewards, 1);
    EXPECT_EQ(f.listener.closes, 1);
    EXPECT_FALSE(f.Shown("KitAd"));
    EXPECT_FALSE(f.Shown("KitBanner"));
    f.network.showBanner();
    EXPECT_TRUE(f.Shown("KitBanner"));
}

TEST(KitOverlayViewTest, WrapBreaksAtSpacesAndInsideLongWords) {
    EXPECT_EQ(KitOverlayView::Wrap("one two three four", 9), "one two\nthree\nfour");
    EXPECT_EQ(KitOverlayView::Wrap("abcdefghij", 4), "abcd\nefgh\nij");
    EXPECT_EQ(KitOverlayView::Wrap("您的隐私您的隐私", 4), "您的隐私\n您的隐私");  // counted in characters, not bytes
    EXPECT_EQ(KitOverlayView::Wrap("", 5), "");
}

}  // namespace
}  // namespace game
