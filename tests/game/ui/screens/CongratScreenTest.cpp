/*
 * Plays the level-complete screen end to end: a test starts the interface with tiny levels, wins a
 * board by a roll, taps the screen's buttons and reads the coins, level, popups or stored file
 * that result. Win and ReachMain carry the shared path from the board to this screen and on to the
 * main screen, where the next level waits. The managers are shared by the whole process, so a test
 * that starts several runs calls TearDown between them. The lengths given to Run matter, because
 * coins, buttons and videos come after delays.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Links.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/ChestController.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/publisher/CrossPromoBox.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/screens/CoinFlight.hpp"
#include "game/ui/screens/CongratScreen.hpp"
#include "game/ui/screens/SocialButtons.hpp"
#include "support/InterfaceFixture.hpp"
#include "support/TempFolder.hpp"

using namespace game;
using testing_support::Level;
using testing_support::PictureLevel;

namespace {

// Every place of the screen shows its ad whenever one is loaded (the chest's, when asked).
std::string Places(const std::string& gameSettings = "{}", bool chest = true) {
    // Leaving out the chest's place means its video is never ready, so no chest is offered and the
    // offers that rank after it can be tested. gameSettings is pasted in as it stands and has to
    // be a complete JSON object.
    return std::string(R"({"ads_places": [{"place": "ad_rewarded_levelcoins", "group": "g", "status": "always"},)") +
           (chest ? R"({"place": "ad_rewarded_openchest", "group": "g", "status": "always"},)" : "") +
           R"({"place": "ad_rewarded_doublechest", "group": "g", "status": "always"}],
               "ads_groups": [{"group": "g"}], "game_settings": )" +
           gameSettings + "}";
}

class CongratScreenTest : public testing_support::InterfaceFixture {
protected:
    // Screen and Flight use what Find returns without a check, so the interface has to be started
    // first.
    CongratScreen& Screen() { return *Find("CongratScreen")->GetComponent<CongratScreen>(); }
    CoinFlight& Flight() { return *Find("CongratScreen")->GetComponent<CoinFlight>(); }
    std::string TextOf(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }
    bool Shown(const std::string& path) {
        // A path that leads to no object counts as not shown, the same as an object switched off
        // itself or through a parent.
        engine::GameObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Wins the board on the screen (every test level is won by one roll right).
    void Win() {
        // The second roll is sent only when the first has not completed the board within 0.3 s;
        // the last wait gives the screen time to open. A failed ASSERT_EQ leaves only this helper,
        // so the calling test runs on after it.
        Play("R");
        Run(0.3f);
        if (!ChunkManager::Instance()->CurrentChunk()->Completed()) Play("R");
        Run(0.8f);
        ASSERT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
    }
    // Waits for the main screen, closing any full-screen ad after its countdown.
    void ReachMain(float seconds = 12.0f) {
        // 12 seconds become 120 steps of 0.1 s. Running out of steps is not reported, so the
        // caller has to check the screen or the level itself.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i) {
            // The current id alone does not show that the old screen has gone, so the
            // level-complete screen has to be disabled as well.
            if (GUIScreenManager::CurrentScreenId == ScreenId::Main && !Screen().IsActiveAndEnabled()) {
                Run(0.5f);  // the main screen's move in
                return;
            }
            Run(0.1f);
            // The rating request of the first pay-out from level 3 is closed with no rating.
            if (GUIPopup* p = GUIPopupManager::Instance()->CurrentPopup(); p && p->Id() == PopupId::RateUsPopup)
                Tap("RateUsPopup/closeButton");
            // An ad still counting down is left for a later step, so a video is watched to its end
            // before it is closed and can earn its reward.
            if (kit.network->overlay().kind != DemoAdNetwork::Overlay::Kind::None &&
                kit.network->overlay().secondsLeft <= 0.0)
                kit.network->close();
        }
    }
};

TEST_F(CongratScreenTest, APlainClaimPaysTheLevelsCoinsOnceWithTenFlyingCoinsAndMovesOn) {
    StartInterface(Start()
                       .Ordinary({Level({"S##"}), Level({"S##"})})
                       .Document(R"({"game_messages": [{"code": "lvlComplete", "text_en": "LEVEL {1}\\nDONE!"}]})"));
    Run(0.5f);
    Chunk* board = ChunkManager::Instance()->CurrentChunk();
    const int coins = board->FinalChunkCoins();
    Win();
    // The raw literal holds an escaped backslash, so the JSON value is a backslash followed by the
    // letter n. The label has to show a real line break there, and the level's number in place of
    // {1}.
    EXPECT_EQ(TextOf("CongratScreen/levelCompleteText"), "LEVEL 1\nDONE!");
    EXPECT_EQ(TextOf("CongratScreen/levelCoinsCount"), std::to_string(coins));
    EXPECT_EQ(TextOf("CongratScreen/claimBtnText"), "CLAIM");
    EXPECT_FALSE(Shown("CongratScreen/noThxRoot")) << "no offer, no second button";
    EXPECT_FALSE(Shown("CongratScreen/chestRoot")) << "never on the first screen of a run";

    auto& presets = *PresetManager::Instance();
    // A second preset with another top colour joins the list, so there is something to change to;
    // the whole claim may report exactly one change.
    PresetConfig other = presets.CurrentPreset();
    other.topColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    presets._configs.push_back(other);
    int presetChanges = 0;
    const auto token = PresetManager::OnPresetChanged().Subscribe([&](const PresetConfig&) { ++presetChanges; });
    const int clicks = Clicks();
    ASSERT_TRUE(Tap("CongratScreen/claimButton"));
    RunFrames(1);
    // This tap comes one frame after the accepted one, and the two direct calls below skip the
    // button altogether, so the screen itself has to refuse them. A repeat let through would show
    // in the balance, the click count or the level.
    Tap("CongratScreen/claimButton");
    Screen().ClaimButtonClicked();
    Screen().NoThxClicked();
    EXPECT_EQ(PlayerManager::Coins(), 0) << "the coins land a moment after the tap";
    Run(0.4f);
    EXPECT_EQ(PlayerManager::Coins(), coins);
    EXPECT_EQ(Screen().CoinCopies(), CongratScreen::MAX_FLYING_COINS);
    Run(1.0f);
    EXPECT_EQ(Clicks() - clicks, 1) << "one tap, one click; the repeats are refused silently";
    // The callback holds a reference to the local counter, so it has to be removed before the test
    // returns.
    PresetManager::OnPresetChanged().Unsubscribe(token);
    EXPECT_EQ(presetChanges, 1);
    EXPECT_EQ(PlayerManager::Coins(), coins);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 2);
    Run(0.5f);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
    EXPECT_EQ(TextOf("MainScreen/currentLevel"), "LEVEL 2");

    // The next win reuses the same ten coins.
    Win();
    Tap("CongratScreen/claimButton");
    Run(1.5f);
    // The count stays at ten after a second pay-out; copies made afresh each time would give
    // twenty.
    EXPECT_EQ(Screen().CoinCopies(), CongratScreen::MAX_FLYING_COINS);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 3);
}

// The five-fold offer from level 4 (the configuration asks for it on every level), and what
// each kind of answer pays; whatever the network does, the player reaches the next level.
TEST_F(CongratScreenTest, TheFiveFoldVideoPaysFiveTimesOnlyWhenWatched) {
    // The factor is what the claim pays in level coins. With \"noreward\" and \"silent\" the video
    // is offered but earns nothing, so the plain amount is paid; with \"fail\" no video loads and
    // the button offers none.
    struct Case {
        const char* mode;
        int factor;
        bool offered;
    } cases[] = {{"normal", 5, true}, {"noreward", 1, true}, {"silent", 1, true}, {"fail", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Start and load take about 0.3 s together, so the 3 s run before the win is ample for a
        // video to be ready. An ad of 1 s also ends within the 2 s that follow the tap.
        auto ads = DemoAdNetwork::Settings::ForMode(c.mode);
        ads.gdpr = DemoAdNetwork::Gdpr::Never;
        ads.initLatency = 0.1;
        ads.loadLatency = 0.2;
        ads.adSeconds = 1.0;
        StartInterface(Start()
                           .Ordinary({Level({"S##"}), Level({"S##"})})
                           .Document(Places(R"({"xcoinsalways": 1})"))
                           .Ads(ads)
                           .AtLevel(4));
        Run(3.0f);
        EXPECT_EQ(PublisherKit::gameConfig().xcoinsalways, 1);
        EXPECT_EQ(PublisherKit::isRewardedAvailable("ad_rewarded_levelcoins"), c.offered);
        EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 4);
        const int coins = ChunkManager::Instance()->CurrentChunk()->FinalChunkCoins();
        Win();
        EXPECT_EQ(TextOf("CongratScreen/claimBtnText"), c.offered ? "CLAIM X5" : "CLAIM");
        Run(1.1f);
        EXPECT_EQ(Shown("CongratScreen/noThxRoot"), c.offered) << "no-thanks comes a second later";
        const int clicks = Clicks();
        ASSERT_TRUE(Tap("CongratScreen/claimButton"));
        Run(2.0f);  // the video's answer, if any, has come: it clicks nothing
        EXPECT_EQ(Clicks() - clicks, 1);
        // In the silent mode no answer ever comes, so arriving here shows that the screen stops
        // waiting by itself.
        ReachMain();
        EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
        EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 5);
        EXPECT_EQ(PlayerManager::Coins(), coins * c.factor);
        // Ends this run before the next one starts. The test framework calls TearDown once more
        // after the last case, so it has to bear a second call.
        TearDown();
    }
}

// With the built-in settings only picture levels offer the five-fold video (a picture
// screen would offer a chest first, so the chest's place is off here).
TEST_F(CongratScreenTest, APictureLevelOffersTheFiveFoldVideoWithTheBuiltInSettings) {
    StartInterface(Start()
                       .Ordinary({Level({"S##"}), Level({"S##"})})
                       .Pictures({PictureLevel({"S##"})}, 4)
                       .Document(Places("{}", false))
                       .AtLevel(4));
    Run(3.0f);
    Win();
    // Level 4 is past the quiet levels and its video is ready, yet the offer is missing because
    // xcoinsalways is not set and the board is not a picture.
    EXPECT_EQ(TextOf("CongratScreen/claimBtnText"), "CLAIM") << "an ordinary level: no offer";
    Tap("CongratScreen/claimButton");
    ReachMain();
    ASSERT_TRUE(ChunkManager::Instance()->CurrentChunk()->IsBonus());
    const int before = PlayerManager::Coins();
    Win();
    EXPECT_EQ(TextOf("CongratScreen/levelCompleteText"), "BONUS LEVEL\nCOMPLETE!");
    EXPECT_EQ(TextOf("CongratScreen/claimBtnText"), "CLAIM X5");
    Run(1.5f);
    EXPECT_FALSE(Shown("CongratScreen/noThxRoot")) << "a picture level waits longer";
    // The button is still hidden after 1.5 s and has to be there by 4.7 s; on the ordinary levels
    // of the test above it is there after 1.1 s.
    Run(3.2f);
    EXPECT_TRUE(Shown("CongratScreen/noThxRoot"));
    ASSERT_TRUE(Tap("CongratScreen/claimButton"));
    ReachMain();
    // 200 is the five-fold amount, 5 x 40.
    EXPECT_EQ(PlayerManager::Coins(), before + 200);
    // A picture level does not raise the player's level: winning level 4 made it 5, and it is
    // still 5 after the picture.
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 5);
}

TEST_F(CongratScreenTest, TheFirstChestGivesASkinAndLaterChestsPayCoins) {
    struct Case {
        // openedBefore is the stored number of opened chests, which decides between skin and
        // coins; coins is what the whole chest screen adds to the balance. The three-fold row is 3
        // x 150 = 450, and the last row checks that a full counter still pays.
        const char* name;
        int openedBefore;
        int coins;
        bool triple;
    } cases[] = {{"first chest", 0, 0, false},
                 {"later chest", 1, 150, false},
                 {"later, three-fold", 1, 450, true},
                 {"a stored count at its limit", std::numeric_limits<int>::max(), 150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartInterface(Start()
                           .Ordinary({Level({"S##"}), Level({"S##"})})
                           .Pictures({PictureLevel({"S##"})}, 5)
                           .Skins({"sponge_red"})
                           .Document(Places())
                           .AtLevel(5));
        // Stored before the first win, so the chest screen finds the count already in place.
        if (c.openedBefore) UnlocksManager::SetChestOpenedCount(c.openedBefore);
        Run(3.0f);
        Win();
        EXPECT_FALSE(Shown("CongratScreen/chestRoot")) << "level 5 has no chest";
        Tap("CongratScreen/claimButton");
        ReachMain();
        ASSERT_TRUE(ChunkManager::Instance()->CurrentChunk()->IsBonus());
        const int before = PlayerManager::Coins();
        Win();
        ASSERT_TRUE(Shown("CongratScreen/chestRoot")) << "the picture level numbered 6";
        Run(1.2f);
        // The chest hangs under the camera, not under the screen, so it is looked up from the
        // scene's roots.
        auto* chest = Scene().FindRoot("MainCamera")->FindChild("Chest")->GetComponent<ChestController>();
        Run(1.0f);
        EXPECT_EQ(chest->Clip(), ChestController::IDLE_CLIP);
        ASSERT_TRUE(Tap("CongratScreen/claimButton"));
        Run(1.3f);
        // The test closes the video by hand after its playing time; the chest has to be opening
        // 0.3 s later.
        kit.network->close();
        Run(0.3f);
        EXPECT_EQ(chest->Clip(), ChestController::OPENING_CLIP);
        // The sum is made in long long because adding 1 to the largest int would overflow:
        // 2147483647 + 1 is cut back to 2147483647.
        EXPECT_EQ(UnlocksManager::ChestOpenedCount(),
                  std::min<long long>(c.openedBefore + 1LL, std::numeric_limits<int>::max()));
        if (c.openedBefore == 0) {
            // The two are sponge_red and the one owned before. Ownership is checked ahead of the
            // popup because closing or killing the game there must not lose the skin.
            EXPECT_EQ(UnlocksManager::Instance()->UnlockedSponges().size(), 2u) << "owned before the popup closes";
            Run(0.5f);
            ASSERT_EQ(GUIPopupManager::Instance()->CurrentPopup()->Id(), PopupId::NewUnlockPopup);
            ASSERT_TRUE(Tap("NewUnlockPopup/selectButton"));
            Tap("NewUnlockPopup/closeButton");
            EXPECT_EQ(UnlocksManager::Instance()->CurrentSpongeName(), "sponge_red");
        } else {
            EXPECT_EQ(TextOf("CongratScreen/levelCoinsCount"), "150");
            // The video just played, so no second one is loaded yet: the three-fold offer
            // comes with the next one.
            EXPECT_EQ(TextOf("CongratScreen/claimBtnText"), "CLAIM");
            if (c.triple) {
                // Time for the next video to load. Without this wait the claim would be the plain
                // 150, as in the row before.
                Run(2.5f);
                EXPECT_EQ(TextOf("CongratScreen/claimBtnText"), "CLAIM X3");
                EXPECT_TRUE(Shown("CongratScreen/noThxRoot"));
            }
            Tap("CongratScreen/claimButton");
        }
        ReachMain();
        // For the first chest this is before + 0: the skin takes the place of the level's coins.
        EXPECT_EQ(PlayerManager::Coins(), before + c.coins);
        EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 6);
        EXPECT_FALSE(ChunkManager::Instance()->CurrentChunk()->IsBonus());
        TearDown();
    }
}

// Killed while the first chest's skin shows: the skin, the chest and the paid level are one
// write, so the next run moves past the level instead of paying it again.
TEST_F(CongratScreenTest, AKillWhileTheChestsSkinShowsNeverPlaysTheLevelAgain) {
    const testing_support::TempFolder folder("tumble-congrat-chest");
    const std::filesystem::path dir = folder.path();
    // Both runs share levels, skins and settings and differ in the store file. AtLevel is added
    // for the first run only, because the second has to take its level from the file.
    auto start = [&](const std::string& store) {
        return Start()
            .Ordinary({Level({"S##"}), Level({"S##"})})
            .Pictures({}, 5)
            .Skins({"sponge_red"})
            .Document(Places())
            .Store(dir / store);
    };
    StartInterface(start("played.json").AtLevel(5));
    Run(3.0f);
    Win();
    Tap("CongratScreen/claimButton");
    ReachMain();
    // With no picture levels the board after level 5 is an ordinary level 6, so the chest screen
    // pays a level that counts and the restart has to begin at 7.
    ASSERT_EQ(ChunkManager::CurrentPlayerLevel(), 6);
    const int coins = PlayerManager::Coins();
    Win();
    ASSERT_TRUE(Shown("CongratScreen/chestRoot"));
    ASSERT_TRUE(Tap("CongratScreen/claimButton"));
    Run(1.3f);
    kit.network->close();
    Run(0.8f);
    ASSERT_EQ(GUIPopupManager::Instance()->CurrentPopup()->Id(), PopupId::NewUnlockPopup);
    // Copied while the popup is open and before TearDown, so nothing written while the game closes
    // can get into the copy.
    std::filesystem::copy_file(dir / "played.json", dir / "killed.json");
    TearDown();

    StartInterface(start("killed.json"));
    Run(0.5f);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 7);
    // The balance stays as it was before the chest: the skin was the pay for level 6, and the
    // restart adds nothing.
    EXPECT_EQ(PlayerManager::Coins(), coins);
    EXPECT_EQ(UnlocksManager::ChestOpenedCount(), 1);
    EXPECT_EQ(UnlocksManager::Instance()->UnlockedSponges().size(), 2u);
    TearDown();
}

// The game is killed at many moments of the screen: the store as it was on the disk at that
// moment starts a new run. A level never pays twice, and a win is never lost: a start before
// the pay-out shows the won level's screen again, and its claim pays once.
TEST_F(CongratScreenTest, AKillAtAnyMomentNeverPaysALevelTwice) {
    const testing_support::TempFolder dir("tumble-congrat-kill");
    const auto levels = std::vector<std::string>{Level({"S##"}), Level({"S##"})};
    // Reads the file byte for byte. A file that does not exist yet gives an empty string, which is
    // then written back as an empty store for that frame.
    auto read = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // One played win, the store on the disk copied after every frame from the win to the
    // main screen.
    StartInterface(Start().Ordinary(levels).Store(dir / "played.json"));
    Run(0.5f);
    // Read before the win, because the current board is another one once the claim has moved the
    // player on.
    const int coins = ChunkManager::Instance()->CurrentChunk()->FinalChunkCoins();
    std::vector<std::string> disk;
    std::optional<std::size_t> wonAt;
    Play("R");
    for (int frame = 0; frame < 150; ++frame) {
        // The tap comes before its frame runs, so disk[60] is the first copy that can hold any
        // effect of the claim; disk[k] is the store after frame k.
        if (frame == 60) Tap("CongratScreen/claimButton");
        RunFrames(1);
        disk.push_back(read(dir / "played.json"));
        // Keeps the index of the first copy taken with the board completed. From there on, a store
        // still at level 1 is a win that has not been paid.
        if (!wonAt && ChunkManager::Instance()->CurrentChunk()->Completed()) wonAt = disk.size() - 1;
    }
    ASSERT_EQ(ChunkManager::CurrentPlayerLevel(), 2);
    ASSERT_TRUE(wonAt.has_value());
    TearDown();

    int paidStores = 0, shownAgain = 0;
    for (std::size_t k = 0; k < disk.size(); ++k) {
        SCOPED_TRACE("killed at frame " + std::to_string(k));
        std::ofstream(dir / "killed.json", std::ios::binary) << disk[k];
        StartInterface(Start().Ordinary(levels).Store(dir / "killed.json"));
        Run(1.5f);
        const int level = ChunkManager::CurrentPlayerLevel();
        const int balance = PlayerManager::Coins();
        paidStores += balance > 0;
        // Paid means the level is behind the player.
        EXPECT_EQ(balance, level == 2 ? coins : 0) << "level " << level;
        if (level == 1 && k >= *wonAt) {
            // Won and not paid: the same screen again, and its claim pays once.
            ++shownAgain;
            EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Congrat);
            EXPECT_TRUE(ChunkManager::Instance()->CurrentChunk()->Completed());
            EXPECT_EQ(TextOf("CongratScreen/levelCoinsCount"), std::to_string(coins));
            Tap("CongratScreen/claimButton");
            ReachMain();
            EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 2);
            EXPECT_EQ(PlayerManager::Coins(), coins);
        } else {
            // Either the board was not yet won when the copy was made, or the level is already
            // paid; both start on the main screen with a fresh board.
            EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
            EXPECT_FALSE(ChunkManager::Instance()->CurrentChunk()->Completed());
        }
        TearDown();
    }
    // These make sure the frames really covered each stage: some copies after the pay-out, some
    // between win and pay-out, and not all of them paid.
    EXPECT_GT(paidStores, 0);
    EXPECT_GT(shownAgain, 0);
    EXPECT_LT(paidStores, static_cast<int>(disk.size()));
}

TEST_F(CongratScreenTest, EachSocialButtonPaysOnceAndStaysHidden) {
    StartInterface(Start().Ordinary({Level({"S##"}), Level({"S##"})}));
    Run(0.5f);
    Win();
    Run(0.5f);
    ASSERT_TRUE(Tap("CongratScreen/_socFbRoot"));
    // The level's own coins are not claimed yet, so the balance is the button's pay alone: 50,
    // then 100 after the second button.
    EXPECT_EQ(PlayerManager::Coins(), 50);
    EXPECT_EQ(engine::Links::LastOpenedUrl().value_or(""), "https://tumbletile.example.com/follow");
    EXPECT_FALSE(Tap("CongratScreen/_socFbRoot")) << "hidden once paid";
    // Called directly, since the hidden button cannot be tapped; the pay-out itself has to refuse
    // the second time.
    Find("CongratScreen")->GetComponent<SocialButtons>()->PublisherFacebookClicked();
    EXPECT_EQ(PlayerManager::Coins(), 50);
    RunFrames(1);
    ASSERT_TRUE(Tap("CongratScreen/_socInstaRoot"));
    EXPECT_EQ(PlayerManager::Coins(), 100);
    Tap("CongratScreen/claimButton");
    ReachMain();
    Win();
    // Checked on a later level's screen, so being paid has to outlast the screen it happened on.
    EXPECT_FALSE(Shown("CongratScreen/_socFbRoot"));
    EXPECT_FALSE(Shown("CongratScreen/_socInstaRoot"));
}

TEST_F(CongratScreenTest, ANetworkThatNeverReportsNeverHoldsTheChestScreen) {
    auto ads = DemoAdNetwork::Settings::ForMode("silent");
    ads.gdpr = DemoAdNetwork::Gdpr::Never;
    ads.initLatency = 0.1;
    ads.loadLatency = 0.2;
    StartInterface(Start()
                       .Ordinary({Level({"S##"}), Level({"S##"})})
                       .Pictures({PictureLevel({"S##"})}, 5)
                       .Skins({"sponge_red"})
                       .Document(Places())
                       .Ads(ads)
                       .AtLevel(5));
    Run(3.0f);
    Win();
    Tap("CongratScreen/claimButton");
    ReachMain();
    Win();
    ASSERT_TRUE(Shown("CongratScreen/chestRoot"));
    // The chest itself is tapped here, and it starts the video just as the claim button does.
    ASSERT_TRUE(Tap("CongratScreen/chestRoot"));
    // Only 4 s are allowed instead of the usual 12, which bounds how long the screen may wait for
    // a network that stays silent.
    ReachMain(4.0f);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 6);
    EXPECT_FALSE(ChunkManager::Instance()->CurrentChunk()->IsBonus());
    EXPECT_EQ(UnlocksManager::ChestOpenedCount(), 0) << "no video, no chest";
}

TEST_F(CongratScreenTest, TheRatingIsAskedOnceOnTheFirstPayOutFromLevelThree) {
    StartInterface(Start().Ordinary({Level({"S##"}), Level({"S##"})}).AtLevel(2));
    Run(1.0f);
    int asked = 0;
    // Level 2 is too early, level 3 asks, and ReachMain closes the request without a rating. Level
    // 4 then shows that a dismissed request does not come back.
    for (int level = 2; level <= 4; ++level) {
        Win();
        Tap("CongratScreen/claimButton");
        Run(0.6f);
        if (GUIPopup* p = GUIPopupManager::Instance()->CurrentPopup(); p && p->Id() == PopupId::RateUsPopup) {
            ++asked;
            EXPECT_EQ(level, 3);
        }
        ReachMain();
    }
    EXPECT_EQ(asked, 1);
}

// The rating request stays up through the move on to the next level until it is answered:
// five stars open the store page, three close it with no link.
TEST_F(CongratScreenTest, TheRatingRequestOutlivesTheMoveOnUntilAnswered) {
    struct Case {
        int star;  // touched, from 0
        bool opensStore;
    } cases[] = {{2, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        // The last opened link outlives a run, so it is cleared; otherwise a link from earlier
        // could pass for this case's answer.
        engine::Links::ResetForTests();
        // The request comes once per player, so without the removal the second case would find the
        // first one's progress and not be asked.
        std::filesystem::remove_all(kit.dir / "data");  // a new installation
        StartInterface(Start().Ordinary({Level({"S##"}), Level({"S##"})}).AtLevel(3));
        Run(1.0f);
        Win();
        ASSERT_TRUE(Tap("CongratScreen/claimButton"));
        // The star is touched while the screens change behind the request.
        for (int i = 0; i < 300 && !GUIScreenManager::Instance()->IsInTransition(); ++i) RunFrames(1);
        ASSERT_TRUE(GUIScreenManager::Instance()->IsInTransition());
        GUIPopup* popup = GUIPopupManager::Instance()->CurrentPopup();
        ASSERT_TRUE(popup && popup->Id() == PopupId::RateUsPopup && !GUIPopupManager::Instance()->IsHiding());
        ASSERT_TRUE(Tap("RateUsPopup/star" + std::to_string(c.star)));
        Run(2.0f);
        EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 4);
        ASSERT_EQ(GUIPopupManager::Instance()->CurrentPopup(), popup) << "still waiting for its answer";
        ASSERT_TRUE(Tap("RateUsPopup/rateButton"));
        Run(0.6f);
        EXPECT_EQ(GUIPopupManager::Instance()->CurrentPopup(), nullptr);
        EXPECT_EQ(engine::Links::LastOpenedUrl().has_value(), c.opensStore);
        EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
        TearDown();
    }
}

// A flying coin copy destroyed between two pay-outs is made again in its place; the pool
// stays at ten.
TEST_F(CongratScreenTest, TheCoinPoolRemakesADestroyedCopy) {
    StartInterface(Start().Ordinary({Level({"S##"}), Level({"S##"}), Level({"S##"})}));
    Run(0.5f);
    Win();
    Tap("CongratScreen/claimButton");
    ReachMain();
    ASSERT_EQ(Screen().CoinCopies(), CongratScreen::MAX_FLYING_COINS);
    // The copy is remembered by id, not by pointer, because the object is gone after Destroy. One
    // frame is run so that the removal has taken effect before it is checked.
    const engine::ObjectId lost = Flight()._generatedCoins[3];
    Scene().Destroy(*Scene().Find(lost));
    RunFrames(1);
    ASSERT_EQ(Scene().Find(lost), nullptr);
    const int before = PlayerManager::Coins();
    const int coins = ChunkManager::Instance()->CurrentChunk()->FinalChunkCoins();
    Win();
    Tap("CongratScreen/claimButton");
    // Short enough that the coins are still in the air; landed ones are switched off, and the
    // check for an active copy below would fail.
    Run(0.1f);
    EXPECT_EQ(Screen().CoinCopies(), CongratScreen::MAX_FLYING_COINS);
    engine::GameObject* remade = Scene().Find(Flight()._generatedCoins[3]);
    ASSERT_NE(remade, nullptr);
    // The same slot has to hold a new object, which shows that the pool filled the gap instead of
    // adding a copy at the end.
    EXPECT_NE(remade->Id(), lost);
    EXPECT_TRUE(remade->ActiveSelf()) << "it flies with the others";
    ReachMain();
    EXPECT_EQ(PlayerManager::Coins(), before + coins);
}

// The promotion box is asked for on the plain screens from level 4, except every fifth level
// and screens with a video offer; the screen hides it when it goes.
TEST_F(CongratScreenTest, ThePromotionBoxIsAskedForOnPlainScreensFromLevelFour) {
    // Level 3 is still quiet, 5 is a fifth level, and 4 and 6 ask for the promotion. The last row
    // is level 4 again with the video offer, which takes the promotion's place. The chest's place
    // is left out so that it cannot do the same.
    struct Case {
        int level;
        bool fiveFold;
        bool asked;
    } cases[] = {{3, false, false}, {4, false, true}, {5, false, false}, {6, false, true}, {4, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto ads = testing_support::TestKit::QuickAds();
        StartInterface(Start()
                           .Ordinary({Level({"S##"}), Level({"S##"})})
                           .Document(Places(c.fiveFold ? R"({"xcoinsalways": 1})" : "{}", false))
                           .Ads(ads)
                           .AtLevel(c.level));
        Run(3.0f);
        Win();
        auto* promo = Find("CongratScreen/promo")->GetComponent<CrossPromoBox>();
        EXPECT_EQ(TextOf("CongratScreen/claimBtnText"), c.fiveFold ? "CLAIM X5" : "CLAIM");
        EXPECT_EQ(promo->IsPrepared(), c.asked);
        EXPECT_FALSE(promo->IsShowing()) << "no promotion is ever ready";
        Tap("CongratScreen/claimButton");
        ReachMain();
        EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), c.level + 1);
        EXPECT_FALSE(promo->IsShowing());
        TearDown();
    }
}

TEST_F(CongratScreenTest, FlyingCoinsLandWhereTheBalanceIsNow) {
    StartInterface(Start().Ordinary({Level({"S##"}), Level({"S##"})}));
    Run(0.5f);
    Win();
    ASSERT_TRUE(Tap("CongratScreen/claimButton"));
    Run(0.4f);  // the burst is over; the flight to the balance has begun
    auto* panel = Find("CongratScreen/coinsPanel")->GetComponent<engine::RectTransform>();
    // The shift is far larger than the 12 units allowed below, so coins flying to a position
    // remembered from the start would miss clearly.
    panel->anchoredPosition += engine::Vec3(-300.0f, 250.0f, 0.0f);
    // 0.78 s after the tap the first coin is almost at the balance but not yet switched off, so
    // its position can still be compared.
    Run(0.38f);
    auto* finish = Find("CongratScreen/coinsPanel/coinIcon")->GetComponent<engine::RectTransform>();
    auto* first = Scene().Find(Flight()._generatedCoins.front())->GetComponent<engine::RectTransform>();
    const engine::Vec3 gap = first->WorldPosition() - finish->WorldPosition();
    EXPECT_LT(std::abs(gap.x) + std::abs(gap.y), 12.0f) << gap.x << ", " << gap.y;
    Run(0.5f);
    for (engine::ObjectId id : Flight()._generatedCoins) EXPECT_FALSE(Scene().Find(id)->ActiveSelf()) << "landed";
}

TEST_F(CongratScreenTest, HeadlessRunsClaimByThemselves) {
    app::InterfaceOptions options;
    // The screen claims by itself half a second after it opens. The test rolls directly instead of
    // calling Win, whose last check expects the screen to be open still.
    options.congratAutoClaim = 0.5f;
    StartInterface(Start().Ordinary({Level({"S##"}), Level({"S##"})}).Options(options));
    Run(0.5f);
    Play("R");
    // Has to cover the win, the half second and the move to the main screen; nothing is tapped in
    // between.
    Run(2.0f);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 2);
    EXPECT_EQ(GUIScreenManager::CurrentScreenId, ScreenId::Main);
}

}  // namespace
