/*
 * Plays the main screen inside a whole game scene and checks its level label, the skip offered for
 * a watched video, its popups and the coin balance. A test starts the scene through StartPlain,
 * lets simulated time pass with Run, acts by tapping, swiping or closing the demo ad, and then
 * reads the labels, the board and the managers. Most of the skip tests first run 10.5 seconds,
 * because the button is offered after ten. A reward travels from the ad network through the kit to
 * the screen, which decides whether it still counts for the board.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/scene/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/screens/MainScreen.hpp"
#include "support/InterfaceFixture.hpp"

using namespace game;
using testing_support::Level;
using testing_support::PictureLevel;

namespace {

// The German texts differ from the English ones, so a label shows which language was chosen.
const char* kAds = R"({
  "ads_places": [{"place": "ad_rewarded_skiplevel", "group": "g", "status": "always"}],
  "ads_groups": [{"group": "g"}],
  "game_messages": [{"code": "lvlText", "text_en": "LEVEL", "text_de": "STUFE"},
                    {"code": "bonusLvlText", "text_en": "BONUS LEVEL!", "text_de": "BONUSSTUFE!"}]
})";

class MainScreenTest : public testing_support::InterfaceFixture {
protected:
    // Fills in just what the caller left at its default. A test that passes its own kit document
    // keeps it whole, and then has no ad place from kAds unless it brings one. The first level,
    // "S##", is completed by one swipe to the right, which many tests rely on.
    void StartPlain(Start start = {}) {
        if (start.ordinary.empty()) start.ordinary = {Level({"S##"}), Level({"S###"}), Level({"S##", "..#"})};
        if (start.kitDocument == "{}") start.kitDocument = kAds;
        StartInterface(std::move(start));
    }
    std::string LevelLabel() { return Find("MainScreen/currentLevel")->GetComponent<engine::Text>()->text; }
    bool SkipShown() { return Find("MainScreen/skipRoot")->ActiveSelf(); }
    // Asks for the current board at each call. A test that must follow one particular board keeps
    // the pointer from before the ad, so its check stays on that board.
    Chunk* Board() { return ChunkManager::Instance()->CurrentChunk(); }
    // Lets the demo ad count down, then closes it as the player does.
    void WatchAd() {
        // 1.2 seconds outlast the quick ad's countdown; closing after 0.3 brings no reward, as
        // AVideoClosedEarlyBringsTheButtonBack shows. The half second after the close lets the
        // reward reach the screen.
        Run(1.2f);
        kit.network->close();
        Run(0.5f);
    }
};

TEST_F(MainScreenTest, TheLabelNamesTheLevelInTheKitsLanguage) {
    StartPlain(Start().Language("de"));
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
    EXPECT_EQ(LevelLabel(), "STUFE 1");
    // The test raises the event itself, so the new label comes from the screen listening and not
    // from another board being built.
    ChunkManager::SetCurrentPlayerLevel(7);
    ChunkManager::OnLevelChanged().Raise();
    EXPECT_EQ(LevelLabel(), "STUFE 7") << "follows level changes while shown";
}

// The built-in configuration names the level in the player's language.
TEST_F(MainScreenTest, TheBuiltInTextsNameTheLevel) {
    // If the file cannot be opened the text stays empty, and parsing it as the kit's document
    // throws instead of falling back to kAds.
    std::ifstream file(app::AssetsDirectory() / "config" / "remote_config_tbtandroid_0.1.0.json");
    std::stringstream text;
    text << file.rdbuf();
    // The accented letter is written as its two UTF-8 bytes. The second escape ends at the V,
    // which is no hex digit.
    const std::pair<const char*, const char*> cases[] = {{"en", "LEVEL 1"},        {"fr", "NIVEAU 1"},
                                                         {"es", "NIVEL 1"},        {"it", "LIVELLO 1"},
                                                         {"pt", "N\xC3\x8DVEL 1"}, {"ja", "\u30EC\u30D9\u30EB 1"},
                                                         {"sv", "LEVEL 1"}};  // no Swedish texts: English
    for (const auto& [language, label] : cases) {
        StartPlain(Start().Document(text.str()).Language(language));
        EXPECT_EQ(LevelLabel(), label) << language;
        // Each language needs a fresh engine and kit. The test framework calls TearDown once more
        // after the last one, when the pointers are already empty and resetting them does nothing.
        TearDown();
    }
}

TEST_F(MainScreenTest, APictureLevelShowsTheBonusTextWithoutANumber) {
    // The 1 puts a picture level after one ordinary level, so clearing "S##" and claiming the
    // reward leads to the bonus board.
    StartPlain(Start()
                   .Ordinary({Level({"S##"}), Level({"S###"})})
                   .Pictures({PictureLevel({"S##"})}, 1)
                   .Document(R"({"game_messages": []})"));
    EXPECT_EQ(LevelLabel(), "LEVEL 1") << "the built-in text without a message";
    Play("R");
    Run(1.0f);
    ASSERT_TRUE(Tap("CongratScreen/claimButton"));
    Run(1.5f);
    ASSERT_TRUE(Board()->IsBonus());
    EXPECT_EQ(LevelLabel(), "BONUS LEVEL!");
}

TEST_F(MainScreenTest, TheSkipIsOfferedTenSecondsAfterTheScreenShowsAndNotBefore) {
    StartPlain();
    // Starting the scene has already run two frames. With these 588 the screen is at about 9.83
    // seconds, and the next 24 frames take it to about 10.23, so the two checks stand on either
    // side of ten.
    Run(9.8f);
    EXPECT_FALSE(SkipShown()) << "a video is ready, but ten seconds have not passed";
    Run(0.4f);
    ASSERT_TRUE(SkipShown());
    Run(0.4f);
    EXPECT_EQ(Find("MainScreen/skipRoot")->LocalScale(), engine::Vec3(1.0f)) << "popped in";
}

TEST_F(MainScreenTest, NoVideoMeansNoSkipButtonAndAPollThatFindsOneLater) {
    auto ads = testing_support::TestKit::QuickAds();
    // With a fill rate of zero the network has no video to give, so the ten seconds pass without
    // an offer. Raising the rate on the running network lets a later request succeed.
    ads.fillRate = 0.0;
    StartPlain(Start().Ads(ads));
    Run(12.0f);
    EXPECT_FALSE(SkipShown());
    kit.network->settings().fillRate = 1.0;
    Run(8.0f);  // the kit asks again on its own schedule; the poll notices
    EXPECT_TRUE(SkipShown());
}

TEST_F(MainScreenTest, AWatchedVideoSkipsTheLevelOnce) {
    StartPlain();
    Run(10.5f);
    ASSERT_TRUE(SkipShown());
    Chunk* board = Board();
    ASSERT_TRUE(Tap("MainScreen/skipRoot"));
    EXPECT_FALSE(SkipShown()) << "hidden while the request runs";
    // Tap returns false for an inactive object and sends no pointer event, so this also proves the
    // button is hidden.
    EXPECT_FALSE(Tap("MainScreen/skipRoot")) << "a second tap finds nothing";
    WatchAd();
    EXPECT_TRUE(board->Completed());
    Run(0.5f);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 1) << "the level-complete screen still names the won level";
}

// The network reports the reward a moment after the ad closed; meanwhile the game moved on.
TEST_F(MainScreenTest, ALateRewardCountsOnlyForItsBoardWhileTheMainScreenIsUp) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"the next board was built", [] { ChunkManager::Instance()->GenerateNextChunk(); }},
        {"another screen came up", [] { GUIScreenManager::Instance()->ForceShowScreen(ScreenId::Congrat); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reward is set to come 0.3 seconds after the close, which leaves a gap for the game
        // to move on in.
        auto ads = testing_support::TestKit::QuickAds();
        ads.rewardAfterClose = true;
        ads.rewardDelay = 0.3;
        StartPlain(Start().Ads(ads));
        Run(10.5f);
        ASSERT_TRUE(Tap("MainScreen/skipRoot"));
        Run(1.2f);
        kit.network->close();
        // No frame runs between the close and this call, so the change is in place before the
        // reward arrives.
        c.meanwhile();
        // Level and board are read after the change. In the first case they are the new ones,
        // which a reward for the old board must not touch; in the second the board is the same and
        // the reward must be dropped because another screen is up.
        const int level = ChunkManager::CurrentPlayerLevel();
        Chunk* board = Board();
        Run(1.0f);
        EXPECT_FALSE(board->Completed());
        EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), level);
    }
}

TEST_F(MainScreenTest, ARewardArrivingWhileTheBoardIsCompleteGivesNoSecondWin) {
    StartPlain();
    Run(10.5f);
    MainScreen* screen = Find("MainScreen")->GetComponent<MainScreen>();
    Chunk* board = Board();
    // Called directly, because the button is hidden after the first click and a second Tap would
    // not reach the handler.
    screen->OnSkipClick();
    screen->OnSkipClick();  // a double tap asks once
    EXPECT_TRUE(screen->SkipRequestPending());
    Run(1.2f);
    board->CompleteLevelOnSkip();  // the board fills some other way first
    board->CheckLevelComplete();
    // Counted after the board's own completion was reported, so any further event would come from
    // the ad's reward.
    const auto before = PublisherKit::trackedEvents().size();
    kit.network->close();
    Run(0.5f);
    EXPECT_FALSE(screen->SkipRequestPending());
    EXPECT_EQ(PublisherKit::trackedEvents().size(), before) << "no second completion is reported";
}

TEST_F(MainScreenTest, AVideoClosedEarlyBringsTheButtonBack) {
    StartPlain();
    Run(10.5f);
    ASSERT_TRUE(Tap("MainScreen/skipRoot"));
    Run(0.3f);
    kit.network->close();
    Run(3.0f);
    EXPECT_FALSE(Board()->Completed());
    EXPECT_TRUE(SkipShown());
}

TEST_F(MainScreenTest, ANetworkThatNeverAnswersGivesTheButtonBackSoon) {
    auto ads = testing_support::TestKit::QuickAds();
    // The network shows the ad but reports nothing, so the answer has to come from the kit itself.
    ads.silent = true;
    StartPlain(Start().Ads(ads));
    Run(10.5f);
    ASSERT_TRUE(Tap("MainScreen/skipRoot"));
    Run(1.2f);
    EXPECT_FALSE(SkipShown()) << "still waiting for the answer";
    kit.network->close();  // the player closes the ad; nothing is ever reported
    Run(1.5f);
    EXPECT_TRUE(SkipShown()) << "the kit's watchdog answered no reward";
    Play("R");
    EXPECT_TRUE(Board()->Completed()) << "the game goes on";
}

TEST_F(MainScreenTest, ARewardAfterALongAdStillSkipsItsBoard) {
    auto ads = testing_support::TestKit::QuickAds();
    // The ad outlasts the time the screen keeps its button hidden. The reward still counts,
    // because the same board and the main screen are up when it comes.
    ads.adSeconds = 8.0;
    StartPlain(Start().Ads(ads));
    Run(10.5f);
    Chunk* board = Board();
    ASSERT_TRUE(Tap("MainScreen/skipRoot"));
    Run(8.5f);  // the button came back behind the ad
    kit.network->close();
    Run(0.5f);
    EXPECT_TRUE(board->Completed());
}

TEST_F(MainScreenTest, TheThreeButtonsOpenTheirPopupsAndSwipesWaitMeanwhile) {
    StartPlain();
    Run(0.5f);
    struct Case {
        const char* button;
        PopupId popup;
        const char* close;
    } cases[] = {
        {"MainScreen/settingsButton", PopupId::SettingsPopup, "SettingsPopup/closeButton"},
        {"MainScreen/shopButton", PopupId::ShopPopup, "ShopPopup/closeButton"},
        {"MainScreen/galleryButton", PopupId::CollectionPopup, "CollectionPopup/closeButton"},
    };
    auto* popups = GUIPopupManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const int clicks = Clicks();
        ASSERT_TRUE(Tap(c.button));
        RunFrames(1);
        // One frame after the first tap the popup's fade covers the button. Tap still finds the
        // object and presses at its middle, but the fade takes the press, so the click count rises
        // by one and no second popup is queued.
        Tap(c.button);  // a double tap lands on the fade
        EXPECT_EQ(Clicks(), clicks + 1);
        ASSERT_NE(popups->CurrentPopup(), nullptr);
        EXPECT_EQ(popups->CurrentPopup()->Id(), c.popup);
        EXPECT_TRUE(popups->PopupsQueue().empty()) << "one open";
        EXPECT_FALSE(GUIPopupManager::AllowMove());
        // This swipe would complete the board if it got through, so an unfinished board proves
        // that it was dropped.
        Play("R");
        EXPECT_FALSE(Board()->Completed()) << "the swipe is dropped";
        Run(0.4f);
        ASSERT_TRUE(Tap(c.close));
        RunFrames(1);
        // The second tap on the close button must neither open anything nor leave the fade behind,
        // which the checks below confirm.
        Tap(c.close);
        Run(0.5f);
        EXPECT_EQ(popups->CurrentPopup(), nullptr);
        EXPECT_FALSE(popups->FadeActive());
        EXPECT_TRUE(GUIPopupManager::AllowMove());
    }
    Play("R");
    EXPECT_TRUE(Board()->Completed()) << "swipes move the block again";
}

}  // namespace

namespace {

// The balance shows on the main screen and in the shop, counts up as the level-complete
// screen's does, and sits where that screen's flying coins land.
TEST_F(MainScreenTest, TheBalanceShowsOnTheMainScreenAndInTheShopAndCountsUp) {
    StartPlain();
    Run(0.5f);
    auto text = [this](const char* path) { return Find(path)->GetComponent<engine::Text>()->text; };
    auto rect = [this](const char* path) { return Find(path)->GetComponent<engine::RectTransform>()->ScreenRect(); };
    EXPECT_EQ(text("MainScreen/coinsBalance"), "0");
    PlayerManager::SetCoins(40);
    // Three frames are enough for the number to leave 0 and too few for it to reach 40.
    Run(0.05f);
    const int midway = std::stoi(text("MainScreen/coinsBalance"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40) << "counts up rather than jumping";
    Run(1.0f);
    EXPECT_EQ(text("MainScreen/coinsBalance"), "40");

    ASSERT_TRUE(Tap("MainScreen/shopButton"));
    Run(1.0f);
    EXPECT_EQ(text("ShopPopup/coinsBalance"), "40");
    // The same three frames now have to show the final value on both labels, also on the main
    // screen behind the popup.
    PlayerManager::SetCoins(10);  // a purchase counts down at once
    Run(0.05f);
    EXPECT_EQ(text("ShopPopup/coinsBalance"), "10");
    EXPECT_EQ(text("MainScreen/coinsBalance"), "10");
    Tap("ShopPopup/closeButton");
    Run(1.0f);

    // The won level's coins fly to the same place on the screen.
    const engine::Rect mine = rect("MainScreen/coinsPanel/coinIcon");
    Play("R");
    Run(1.5f);
    ASSERT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
    // Compared as screen rectangles, because the two icons hang under different panels and their
    // local positions would not be comparable.
    const engine::Rect landing = rect("CongratScreen/coinsPanel/coinIcon");
    EXPECT_NEAR(mine.x, landing.x, 0.5f);
    EXPECT_NEAR(mine.y, landing.y, 0.5f);
}

}  // namespace
