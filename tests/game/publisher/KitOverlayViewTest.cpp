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
