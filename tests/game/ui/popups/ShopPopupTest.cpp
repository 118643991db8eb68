/*
 * Plays the skin shop as a player would: a small catalogue is written into the unlock and coin
 * managers, the shop is opened from the main screen, and taps or drags are sent to its cells and
 * buttons. The tests then compare the coins, the owned skins, the worn mesh and the highlighted
 * cells. StartShop must come before OpenShop, because the grid is looked at only once the
 * catalogue and balance are set. A purchase changes coins and ownership at the tap, while the roll
 * that follows is only a timed show, so many checks depend on how many seconds have been run since
 * the tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/popups/ShopBounce.hpp"
#include "game/ui/popups/ShopPopup.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

// Only the shop's own rewarded place is configured, in a group with no limits given.
const char* kShopAds = R"({
  "ads_places": [{"place": "ad_rewarded_shopcoins", "group": "g", "status": "always"}],
  "ads_groups": [{"group": "g"}]
})";

class ShopPopupTest : public testing_support::InterfaceFixture {
protected:
    // A catalogue of `skins` skins ("s0" is the default, owned), priced 300, videos 100.
    void StartShop(int skins, std::int32_t coins) {
        // The catalogue is replaced after the interface has started, so whatever skins the start
        // put there are cleared first.
        StartInterface(Start().Ordinary({Level({"S##"}), Level({"S###"})}).Document(kShopAds));
        auto* unlocks = UnlocksManager::Instance();
        unlocks->_spongesUnlocks.clear();
        // Three skins give s0, s1 and s2. The names matter later, since a cell's object carries
        // the name of its skin.
        for (int i = 0; i < skins; ++i) unlocks->_spongesUnlocks.push_back({"s" + std::to_string(i), {}, {}});
        unlocks->defaultSponge = "s0";
        unlocks->SetUnlockedSponges({"s0"});
        unlocks->SetCurrentSpongeName("s0");
        unlocks->spongeCostCoins = 300;
        unlocks->shopVideoCoins = 100;
        PlayerManager::SetCoins(coins);
        Run(0.5f);
    }
    // The popup is looked up on each call and dereferenced at once, so it must exist in the scene.
    ShopPopup& Shop() { return *Find("ShopPopup")->GetComponent<ShopPopup>(); }
    void OpenShop() {
        ASSERT_TRUE(Tap("MainScreen/shopButton"));
        Run(0.5f);
        ASSERT_EQ(GUIPopupManager::Instance()->CurrentPopup(), &Shop());
    }
    // Returns null when no cell has that name. The handle is checked first, as it can point to a
    // cell that is gone.
    SpongeItem* Cell(const std::string& name) {
        for (auto& h : Shop()._generatedItems)
            if (SpongeItem* c = h.Get(); c && c->Owner().Name() == name) return c;
        return nullptr;
    }
    // The centre is taken from the screen rectangle, so it takes in the current scroll position of
    // the grid.
    engine::Vec2 Middle(engine::GameObject& o) {
        const engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // Presses and releases at one point through the event system, so the press is a tap and not a
    // drag. The cell must exist and lie inside the visible part of the grid, because the point is
    // all that the event system gets.
    void TapCell(const std::string& name) {
        const engine::Vec2 p = Middle(Cell(name)->Owner());
        events->PointerDown(0, p);
        events->PointerUp(0, p);
        RunFrames(1);  // one click a frame
    }
    // Names come in grid order. During a roll more than one cell can be lit, so the result is a
    // list and not a single name.
    std::vector<std::string> Highlighted() {
        std::vector<std::string> out;
        for (auto& h : Shop()._generatedItems)
            if (SpongeItem* c = h.Get(); c && c->Selected()) out.push_back(c->Owner().Name());
        return out;
    }
    const std::vector<std::string>& Owned() { return UnlocksManager::Instance()->UnlockedSponges(); }
    std::string Worn() { return CharacterManager::Instance()->mainSpongeRender.Get()->Mesh(); }
    bool UnlockInteractable() { return Find("ShopPopup/unlockButton")->GetComponent<engine::Button>()->interactable; }
};

TEST_F(ShopPopupTest, TheGridHoldsEverySkinThenThePlaceholderWithTheCurrentOneSelected) {
    StartShop(14, 0);
    // The owned skins are listed out of catalogue order, and s10 is current so that the grid has
    // to scroll to show it.
    UnlocksManager::Instance()->SetUnlockedSponges({"s0", "s10", "s9"});
    UnlocksManager::Instance()->SetCurrentSpongeName("s10");
    OpenShop();
    // 14 skins and the placeholder make 15 cells.
    ASSERT_EQ(Shop()._generatedItems.size(), 15u);
    EXPECT_EQ(Shop()._generatedItems.back().Get()->Owner().Name(), "placeholder");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"s10"});
    EXPECT_FALSE(Cell("s10")->Locked());
    EXPECT_TRUE(Cell("s3")->Locked());
    // Row four (cells 9 to 11) ends at 4 x 240 + 4 x 40 = 1120, the view shows 900.
    EXPECT_FLOAT_EQ(Shop().conterRect.Get()->anchoredPosition.y, -220.0f);

    // The position is read a second time after another half second, which would reveal a scroll
    // that drifts or springs back after opening.
    Run(0.5f);
    EXPECT_FLOAT_EQ(Shop().conterRect.Get()->anchoredPosition.y, -220.0f) << "and stays there";

    TapCell("s3");  // locked: nothing
    EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), "s10");
    TapCell("s9");
    EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), "s9");
    EXPECT_EQ(Worn(), "s9") << "the sponge wears it at once";
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"s9"});
    TapCell("placeholder");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"s9"});
}

TEST_F(ShopPopupTest, TheScrollTargetMeetsTheRowsBottomWithTheViewsBottom) {
    StartShop(14, 0);
    OpenShop();
    // The view is made 700 high so that the targets below come out as simple numbers.
    Shop().scrollSize.Get()->sizeDelta.y = 700.0f;
    // Cells stand three to a row and each row takes 240 + 40 = 280. Index 5 is in row two, which
    // ends at 560 and fits in 700, so the target is 0. Index 6 is in row three, ending at 840, so
    // the target is 840 - 700 = 140. Indices 9 and 11 share row four and its 1120 - 700 = 420, and
    // index 14 gives 1400 - 700 = 700.
    const std::pair<int, float> cases[] = {{0, 0.0f}, {5, 0.0f}, {6, 140.0f}, {9, 420.0f}, {11, 420.0f}, {14, 700.0f}};
    for (const auto& [index, target] : cases) EXPECT_FLOAT_EQ(Shop().ScrollTargetFor(index), target) << index;
}

// Paid and owned in the tap's frame; the roll flashes five cells on the half seconds, lands on
// the won one at 2.6 s and puts it on the sponge at 3.1 s.
TEST_F(ShopPopupTest, APurchaseIsPaidAndOwnedAtTheTapAndTheRollOnlyShowsIt) {
    StartShop(9, 1000);
    OpenShop();
    ASSERT_TRUE(Tap("ShopPopup/unlockButton"));
    // 1000 - 300 = 700, read with no frame run since the tap.
    EXPECT_EQ(PlayerManager::Coins(), 700);
    ASSERT_EQ(Owned().size(), 2u);
    // The winner is random, but a new skin is added at the end of the owned list, so its name is
    // found there.
    const std::string won = Owned().back();
    EXPECT_TRUE(Shop().Rolling());
    EXPECT_TRUE(Cell(won)->Locked()) << "shown locked until the roll lands";
    EXPECT_FALSE(UnlockInteractable());
    Tap("ShopPopup/unlockButton");
    // Calling the handler directly passes by the disabled button and tests the guard inside the
    // popup itself.
    Shop().OnUnlockRandomClicked();  // even a tap that gets through buys nothing more
    EXPECT_EQ(PlayerManager::Coins(), 700);
    EXPECT_EQ(Owned().size(), 2u);

    // Frames of 1/60 s: each flash lights in the frame after its time comes.
    std::vector<std::size_t> lit;
    // Between the overlaps (each light stays on 0.6 s): 0.25, 0.75, ... 2.25 s.
    for (float step : {0.25f, 0.5f, 0.5f, 0.5f, 0.5f}) {
        // The running total goes 0.25, 0.75, 1.25, 1.75 and 2.25 s. A light that starts at 0.5
        // overlaps the one from 0 until 0.6, so a sample at 0.55 could count two.
        Run(step);
        lit.push_back(Highlighted().size());
    }
    EXPECT_EQ(lit, (std::vector<std::size_t>{1, 1, 1, 1, 1}));
    Run(0.4f);  // 2.65 s: landed
    EXPECT_EQ(Highlighted(), std::vector<std::string>{won});
    // Landing lights the cell but does not yet end the roll: the skin in use stays s0 for another
    // half second.
    EXPECT_TRUE(Shop().Rolling());
    EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), "s0");
    Run(0.5f);  // 3.15 s
    EXPECT_FALSE(Shop().Rolling());
    EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), won);
    EXPECT_EQ(Worn(), won);
    EXPECT_FALSE(Cell(won)->Locked());
    EXPECT_EQ(Highlighted(), std::vector<std::string>{won});
    EXPECT_TRUE(UnlockInteractable());
    Run(0.6f);
    EXPECT_FLOAT_EQ(Cell(won)->Owner().LocalScale().x, 1.0f) << "the punch ends at the normal size";
}

TEST_F(ShopPopupTest, WithOneLockedSkinTheRollLandsAtOnceAndEndsAtSixTenths) {
    // With s0 owned, s1 is the only skin that can be won, and 300 coins pay for exactly one
    // purchase.
    StartShop(2, 300);
    OpenShop();
    ASSERT_TRUE(Tap("ShopPopup/unlockButton"));
    // The samples fall at 0.05, 0.15 and 0.65 s after the tap: before the landing, just after it,
    // and after the half second that puts the skin on.
    Run(0.05f);
    EXPECT_TRUE(Highlighted().empty());
    Run(0.1f);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"s1"});
    Run(0.5f);
    EXPECT_FALSE(Shop().Rolling());
    EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), "s1");
    // The colour would be the same for two reasons here, as the balance is 0 and no locked skin
    // remains.
    EXPECT_EQ(Shop().unlockBtnImage.Get()->color, Shop().cantClickUnlock) << "nothing left to buy";
}

TEST_F(ShopPopupTest, ClosingMidRollKeepsTheSkinWearsItAndTheButtonsWorkOnReopening) {
    StartShop(9, 1000);
    OpenShop();
    ASSERT_TRUE(Tap("ShopPopup/unlockButton"));
    const std::string won = Owned().back();
    // One second in, the roll is between its second flash and its landing at 2.6 s.
    Run(1.0f);
    ASSERT_TRUE(Tap("ShopPopup/closeButton"));
    Run(1.0f);
    EXPECT_FALSE(Shop().Rolling());
    EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), won);
    EXPECT_EQ(Worn(), won);
    EXPECT_EQ(PlayerManager::Coins(), 700);
    // The full roll would have ended at 3.1 s, and the waits of 1, 1 and 3 seconds pass that
    // moment before the shop is opened again.
    Run(3.0f);  // nothing of the old roll runs on
    OpenShop();
    EXPECT_TRUE(UnlockInteractable());
    EXPECT_EQ(Highlighted(), std::vector<std::string>{won});
    ASSERT_TRUE(Tap("ShopPopup/unlockButton"));
    // 700 - 300 = 400. The owned skins are now s0, the first winner and a second one, three in
    // all.
    EXPECT_EQ(PlayerManager::Coins(), 400);
    EXPECT_EQ(Owned().size(), 3u);
}

TEST_F(ShopPopupTest, TheButtonColourAndTheBadgeFollowWhatTheCoinsCanBuy) {
    StartShop(3, 0);
    auto* badge = Find("MainScreen/shopBadge");
    auto* bounce = Find("MainScreen/shopButton")->GetComponent<ShopBounce>();
    EXPECT_FALSE(badge->ActiveSelf());
    // The badge is checked with no frame in between, so it has to follow the change of coins
    // itself and not a later update.
    PlayerManager::SetCoins(300);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_TRUE(bounce->Bouncing());
    Run(0.3f);
    EXPECT_GT(Find("MainScreen/shopButton")->LocalScale().x, 1.0f);
    OpenShop();
    EXPECT_EQ(Shop().unlockBtnImage.Get()->color, Shop().canClickUnlock);
    // One coin below the price of 300 is the nearest balance that cannot buy.
    PlayerManager::SetCoins(299);
    EXPECT_EQ(Shop().unlockBtnImage.Get()->color, Shop().cantClickUnlock);
    EXPECT_FALSE(badge->ActiveSelf());
    // The button's scale must be back at once, or it would stay enlarged at whatever point of the
    // bounce it had reached.
    EXPECT_FLOAT_EQ(Find("MainScreen/shopButton")->LocalScale().x, 1.0f);
    // Every skin owned: no badge whatever the coins.
    UnlocksManager::Instance()->SetUnlockedSponges({"s0", "s1", "s2"});
    // The coins are changed after the list of owned skins, so that the refresh they cause sees the
    // full list.
    PlayerManager::SetCoins(5000);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(Shop().unlockBtnImage.Get()->color, Shop().cantClickUnlock);
}

TEST_F(ShopPopupTest, AWatchedVideoPaysTheShopReward) {
    StartShop(3, 0);
    Run(2.0f);  // the kit loads its video
    OpenShop();
    engine::GameObject* video = Find("ShopPopup/videoButton");
    ASSERT_TRUE(video->ActiveSelf());
    ASSERT_TRUE(Tap("ShopPopup/videoButton"));
    EXPECT_FALSE(Tap("ShopPopup/videoButton")) << "hidden while the video runs";
    // The video is left to run before it is closed, and the reward of 100 is looked for only after
    // the close.
    Run(1.2f);
    kit.network->close();
    Run(0.5f);
    EXPECT_EQ(PlayerManager::Coins(), 100);
    Run(3.0f);
    EXPECT_TRUE(video->ActiveSelf()) << "offered again once a video is ready";
}

TEST_F(ShopPopupTest, ADragScrollsTheGridWithInertiaAndSelectsNothing) {
    StartShop(14, 0);
    // The drag starts on s4, which is owned, so a press wrongly taken as a tap would select it and
    // be noticed.
    UnlocksManager::Instance()->SetUnlockedSponges({"s0", "s4"});
    OpenShop();
    engine::RectTransform* content = Shop().conterRect.Get();
    const float before = content->anchoredPosition.y;
    const engine::Vec2 from = Middle(Cell("s4")->Owner());
    events->PointerDown(0, from);
    // Six moves of 40 make 240 in all, with a frame after each so that the scrolling sees a steady
    // speed. The release is at the last point, adding no further distance.
    for (int i = 1; i <= 6; ++i) {
        events->PointerMove(0, {from.x, from.y - 40.0f * static_cast<float>(i)});
        RunFrames(1);
    }
    events->PointerUp(0, {from.x, from.y - 240.0f});
    const float released = content->anchoredPosition.y;
    EXPECT_LT(released, before) << "the content follows the finger up";
    // No pointer is down during this run, so further movement can only come from inertia.
    Run(0.2f);
    EXPECT_LT(content->anchoredPosition.y, released) << "and glides on once let go";
    EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), "s0") << "a drag is never a tap";
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"s0"});
}

}  // namespace
