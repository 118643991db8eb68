/*
 * Opens the reward popups through the popup manager and checks what they show, what they change
 * and how they report their close. The fixture starts an interface with one level and one extra
 * skin, and Open shows a popup and waits for it to settle. Current treats a popup that is already
 * hiding as none, so a close can be seen right after the tap, while tests still run 0.6 s before
 * they open the next one. The popups are reused between showings, so several tests loop to catch
 * state left from the showing before.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Links.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/AtlasManager.hpp"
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
        // The last opened link is static state, so it is cleared before the interface starts.
        engine::Links::ResetForTests();
        StartInterface(Start().Ordinary({Level({"S##"})}).Skins({"sponge_red"}));
        Run(0.5f);
    }
    // The arguments are a shared pointer taken by value, so a test keeps its own reference after
    // handing them over. A null pointer means the popup is shown without arguments.
    void Open(PopupId id, PopupArgsPtr args = {}) {
        GUIPopupManager::Instance()->ShowPopupWithId(id, std::move(args));
        Run(0.5f);
        ASSERT_EQ(Current(), id);
    }
    PopupId Current() {
        GUIPopup* p = GUIPopupManager::Instance()->CurrentPopup();
        // The hiding check comes before the id, because a closing popup can still be the manager's
        // current one until its animation ends.
        return p && !GUIPopupManager::Instance()->IsHiding() ? p->Id() : PopupId::None;
    }
    std::string StarSprite(int i) {
        return Find("RateUsPopup/star" + std::to_string(i))->GetComponent<engine::Image>()->sprite;
    }
    // Runs a single frame, enough to handle the tap but not to finish a closing animation.
    void TapAndSettle(const std::string& path) {
        ASSERT_TRUE(Tap(path)) << path;
        RunFrames(1);
    }
};

// Stars are numbered from 0 on screen but the rating from 1: touching star 2 gives a rating of 3
// and no store, and touching star 3 gives 4 and opens it.
TEST_F(RewardPopupsTest, StarsChooseTheRatingAndOnlyFourOrFiveOpenTheStore) {
    struct Case {
        int star;  // touched, from 0
        bool opensStore;
    } cases[] = {{2, false}, {3, true}, {4, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        // Without this, the link opened for one case would still be found in the next, and the
        // last case, which expects none, would fail.
        engine::Links::ResetForTests();
        Open(PopupId::RateUsPopup);
        auto* popup = Find("RateUsPopup")->GetComponent<RateUsPopup>();
        EXPECT_EQ(popup->currentStar, 0) << "each showing starts with no choice";
        EXPECT_EQ(popup->rateClick->color, popup->notActive);
        const int clicks = Clicks();
        TapAndSettle("RateUsPopup/rateButton");
        // The button still clicks without a chosen star, which shows that the tap arrived and was
        // refused by the popup.
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_EQ(Current(), PopupId::RateUsPopup) << "no star, no rating";
        TapAndSettle("RateUsPopup/star" + std::to_string(c.star));
        EXPECT_EQ(popup->currentStar, c.star + 1);
        // Stars up to the touched one are filled: for star 2, images 0 to 2 are full and 3 and 4
        // empty.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(StarSprite(i), i <= c.star ? "UiStar" : "UiStarEmpty") << i;
        EXPECT_EQ(popup->rateClick->color, popup->active);
        TapAndSettle("RateUsPopup/rateButton");
        EXPECT_EQ(Current(), PopupId::None);
        EXPECT_EQ(engine::Links::LastOpenedUrl().has_value(), c.opensStore);
        if (c.opensStore) {
            EXPECT_EQ(*engine::Links::LastOpenedUrl(), popup->storeLink);
        }
        // Lets the closing animation end before the next case opens the same popup.
        Run(0.6f);
    }
}

// Ownership is checked before any button is tapped, so showing the popup is what grants the skin.
// Closing keeps the skin in use; selecting changes it.
TEST_F(RewardPopupsTest, TheWonSkinIsOwnedOnShowAndTheCallerHearsOfTheCloseOnce) {
    // Closing comes first: after a selection, the skin in use would already be the won one and the
    // close case could no longer tell the two apart.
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
        // Calls the handler directly while the popup is already closing, and the tap on the close
        // button below tries once more. The count must stay at 1.
        Find("NewUnlockPopup")->GetComponent<NewUnlockPopup>()->OnClosePopupClicked();  // a double tap
        RunFrames(1);
        Tap("NewUnlockPopup/closeButton");
        Run(0.6f);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), select ? "sponge_red" : before);
    }
}

// The won skin's picture comes from the skins' atlas, as in the shop; a skin the atlas lacks
// shows its closed picture, and one with neither the plain grey stand-in.
TEST_F(RewardPopupsTest, TheWonSkinShowsItsPictureFromTheSkinsAtlas) {
    auto atlas = std::make_shared<engine::SpriteAtlas>("sponges");
    // Two 8 x 8 sprites lie side by side in a 16 x 8 texture. Its data is 16 x 8 x 4 = 512 bytes,
    // four for each pixel.
    atlas->Add("sponge_red", {0, 0, 8, 8});
    atlas->Add("sponge_red_close", {8, 0, 8, 8});
    atlas->texture = engine::Texture::Make(engine::Bitmap{16, 8, std::vector<std::uint8_t>(16 * 8 * 4, 255)});
    // The manager's atlas is replaced before the popup opens, so the popup can look up the texture
    // made here.
    AtlasManager::Instance()->spongesAtlas = atlas;
    const SpongesUnlocks red = UnlocksManager::Instance()->SpongesUnlocks().back();
    struct Case {
        const char* what;
        std::optional<engine::Sprite> open, closed;
        bool drawsAtlas;
        float u;
    } cases[] = {
        {"its own picture", atlas->Find("sponge_red"), atlas->Find("sponge_red_close"), true, 0.0f},
        {"its closed picture", std::nullopt, atlas->Find("sponge_red_close"), true,
         atlas->Find("sponge_red_close")->uv.x},
        {"no picture", std::nullopt, std::nullopt, false, 0.0f},
    };
    auto* image = Find("NewUnlockPopup/panel/spongeSprite")->GetComponent<engine::Image>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto args = std::make_shared<NewUnlockPopupArgs>();
        // Copies the skin, so clearing its sprites for one case does not affect the next.
        args->newSponge = red;
        args->newSponge.spongeSprite = c.open;
        args->newSponge.closeSprite = c.closed;
        Open(PopupId::NewUnlockPopup, args);
        // The last case expects false although the two before it left the atlas on the same image,
        // so the popup must also remove an earlier texture.
        EXPECT_EQ(image->texture == atlas->texture, c.drawsAtlas);
        // The two sprites share one texture, so only the horizontal offset tells the open picture
        // from the closed one.
        EXPECT_FLOAT_EQ(image->uvRect.x, c.u);
        EXPECT_EQ(Find("NewUnlockPopup/panel/spongeName")->GetComponent<engine::Text>()->text, "sponge_red");
        ASSERT_TRUE(Tap("NewUnlockPopup/closeButton"));
        Run(0.6f);
    }
}

TEST_F(RewardPopupsTest, AMessageShowsItsTextAndReportsItsCloseOnce) {
    // Shown without arguments first: the message must be empty, and closing must work with no
    // callback given.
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
    // A second close while the first is still under way; the callback must not run again.
    Find("MessagePopup")->GetComponent<MessagePopup>()->OnCloseClick();
    Run(0.6f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Current(), PopupId::None);
}

}  // namespace
