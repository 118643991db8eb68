#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Links.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/popups/MessagePopup.hpp"
#include "game/ui/popups/NewUnlockPopup.hpp"
#include "game/ui/popups/RateUsPopup.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;

namespace {

class RewardPopupsTest : public testing_support::InterfaceFixture {
protected:
    void SetUp() override {
        engine::Links::ResetForTests();
        StartInterface(Start().Ordinary({Level({"S##"})}).Skins({"sponge_red"}));
        Run(0.5f);
    }
    void Open(PopupId id, PopupArgsPtr args = {}) {
        GUIPopupManager::Instance()->ShowPopupWithId(id, std::move(args));
        Run(0.5f);
        ASSERT_EQ(Current(), id);
    }
    PopupId Current() {
        GUIPopup* p = GUIPopupManager::Instance()->CurrentPopup();
        return p && !GUIPopupManager::Instance()->IsHiding() ? p->Id() : PopupId::None;
    }
    std::string StarSprite(int i) {
        return Find("RateUsPopup/star" + std::to_string(i))->GetComponent<engine::Image>()->sprite;
    }
    void TapAndSettle(const std::string& path) {
        ASSERT_TRUE(Tap(path)) << path;
        RunFrames(1);
    }
};

TEST_F(RewardPopupsTest, StarsChooseTheRatingAndOnlyFourOrFiveOpenTheStore) {
    struct Case {
        int star;  // touched, from 0
        bool opensStore;
    } cases[] = {{2, false}, {3, true}, {4, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        engine::Links::ResetForTests();
        Open(PopupId::RateUsPopup);
        auto* popup = Find("RateUsPopup")->GetComponent<RateUsPopup>();
        EXPECT_EQ(popup->currentStar, 0) << "each showing starts with no choice";
        EXPECT_EQ(popup->rateClick->color, popup->notActive);
        const int clicks = Clicks();
        TapAndSettle("RateUsPopup/rateButton");
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_EQ(Current(), PopupId::RateUsPopup) << "no star, no rating";
        TapAndSettle("RateUsPopup/star" + std::to_string(c.star));
        EXPECT_EQ(popup->currentStar, c.star + 1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(StarSprite(i), i <= c.star ? "UiStar" : "UiStarEmpty") << i;
        EXPECT_EQ(popup->rateClick->color, popup->active);
        TapAndSettle("RateUsPopup/rateButton");
        EXPECT_EQ(Current(), PopupId::None);
        EXPECT_EQ(engine::Links::LastOpenedUrl().has_value(), c.opensStore);
        if (c.opensStore) {
            EXPECT_EQ(*engine::Links::LastOpenedUrl(), popup->storeLink);
        }
        Run(0.6f);
    }
}

TEST_F(RewardPopupsTest, TheWonSkinIsOwnedOnShowAndTheCallerHearsOfTheCloseOnce) {
    for (bool select : {false, true}) {
        SCOPED_TRACE(select ? "select" : "close");
        auto args = std::make_shared<NewUnlockPopupArgs>();
        args->newSponge = UnlocksManager::Instance()->SpongesUnlocks().back();
        int closes = 0;
        args->OnClose = [&closes] { ++closes; };
        const std::string before = UnlocksManager::Instance()->CurrentSpongeName();
        Open(PopupId::NewUnlockPopup, args);
        const auto& owned = UnlocksManager::Instance()->UnlockedSponges();
        EXPECT_NE(std::find(owned.begin(), owned.end(), "sponge_red"), owned.end());
        ASSERT_TRUE(Tap(select ? "NewUnlockPopup/selectButton" : "NewUnlockPopup/closeButton"));
        Find("NewUnlockPopup")->GetComponent<NewUnlockPopup>()->OnClosePopupClicked();  // a double tap
        RunFrames(1);
        Tap("NewUnlockPopup/closeButton");
        Run(0.6f);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), select ? "sponge_red" : before);
    }
}

TEST_F(RewardPopupsTest, AMessageShowsItsTextAndReportsItsCloseOnce) {
    Open(PopupId::MessagePopup);
    EXPECT_EQ(Find("MessagePopup/mainMessage")->GetComponent<engine::Text>()->text, "");
    TapAndSettle("MessagePopup/closeButton");
    Run(0.6f);
    auto args = std::make_shared<MessagePopupArgs>();
    args->messageText = "HELLO";
    int closes = 0;
    args->onClose = [&closes] { ++closes; };
    Open(PopupId::MessagePopup, args);
    EXPECT_EQ(Find("MessagePopup/mainMessage")->GetComponent<engine::Text>()->text, "HELLO");
    ASSERT_TRUE(Tap("MessagePopup/closeButton"));
    Find("MessagePopup")->GetComponent<MessagePopup>()->OnCloseClick();
    Run(0.6f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Current(), PopupId::None);
}

}  // namespace
