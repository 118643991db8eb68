/*
 * Drives the level flow of a loaded main scene by skipping from board to board, and checks which
 * board comes up, what the stored player level becomes and which events go out. A test starts the
 * scene through StartGame, or through StartWithFlow when the flow text itself matters. Win then
 * moves on by one board, and Playing names the board that is up.
 */
#include <map>

#include "engine/core/Log.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;
using testing_support::Level;
using testing_support::PictureLevel;

namespace {

class ChunkManagerTest : public GameFixture {
protected:
    ChunkManager& Flow() { return *ChunkManager::Instance(); }
    std::string Playing() { return Flow().CurrentChunk()->LevelName(); }
    // A skip completes the board, which raises the level after an ordinary board but not after a
    // picture. The next board is chosen from that new state, so completing has to come first.
    void Win() {
        Flow().CompleteLevelOnSkip();
        Flow().GenerateNextChunk();
        Frames(1);
    }
    // Starts with a flow text of our own over templates named by the list.
    void StartWithFlow(const std::string& flowJson, const std::vector<std::string>& names) {
        // The old engine goes before the kit is reset, and the flow text is set before the scene
        // loads; set later, it would miss the first board.
        engine.reset();
        PublisherKit::ResetForTests();
        PublisherKit::gameConfig().flowJson = flowJson;
        engine = std::make_unique<engine::Engine>();
        app::MainSceneOptions options;
        for (const auto& n : names) options.ordinary.push_back({n, "", Level({"S#"}), false});
        engine->RegisterScene("Main", [options](engine::Scene& s) { app::BuildMainScene(s, options); });
        engine->LoadScene("Main");
        Frames(1);
    }
    static std::vector<std::string> Levels(int n) {
        return std::vector<std::string>(static_cast<std::size_t>(n), Level({"S#"}));
    }
};

TEST_F(ChunkManagerTest, AFreshInstallStartsAtLevelOneWithTheFirstFlowEntry) {
    StartGame(Levels(3));
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 1);
    EXPECT_EQ(Playing(), "Level 0");
    EXPECT_EQ(PublisherKit::trackedEvents(), (std::vector<std::string>{"level_started:1"}));
}

TEST_F(ChunkManagerTest, OnlyARealChangeOfTheLevelIsStoredAndAnnounced) {
    StartGame(Levels(1));
    int raised = 0;
    auto token = ChunkManager::OnLevelChanged().Subscribe([&] { ++raised; });
    for (int v : {0, -3, 1}) ChunkManager::SetCurrentPlayerLevel(v);
    EXPECT_EQ(raised, 0);
    ChunkManager::SetCurrentPlayerLevel(4);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 4);
    // The callback refers to the local counter, so it must be gone before the test returns.
    ChunkManager::OnLevelChanged().Unsubscribe(token);
}

// A stored level far past any real one (a hand-edited settings file, a start option) is
// read within the level range, so winning never overflows the number.
TEST_F(ChunkManagerTest, AHugeStoredLevelIsClampedAndTheNextLevelNeverOverflows) {
    StartGame(Levels(2));
    // Written straight to the preferences, past SetCurrentPlayerLevel, so the clamp has to happen
    // on reading: 2147483647 comes back as MAX_PLAYER_LEVEL, and -5 below as 1.
    engine->GetPrefs().SetInt("CURRENT_PLAYER_LEVEL", 2147483647);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), MAX_PLAYER_LEVEL);
    Win();
    Win();
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), MAX_PLAYER_LEVEL);
    engine->GetPrefs().SetInt("CURRENT_PLAYER_LEVEL", -5);
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 1);
}

TEST_F(ChunkManagerTest, FlowIndexesOutsideTheTemplatesAreSkippedOneLogEach) {
    engine::LogCapture log;
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) names.push_back("L" + std::to_string(i));
    // A default flow for 200 levels over 150 templates leaves 200 - 150 = 50 indexes without a
    // template; each is logged and dropped, and the other 150 stay.
    StartWithFlow(PublisherGameConfig::DefaultFlow(200), names);
    EXPECT_EQ(log.Count("wrong index! skiped chunk"), 50);
    EXPECT_EQ(Flow().CurrentFlow()._chunks.size(), 150u);
}

// Also a flow that names no level of the list (none, or only indexes past it): the scene's
// flow plays, never a lone built-in board.
TEST_F(ChunkManagerTest, ABrokenFlowTextFallsBackToTheSceneFlow) {
    for (const char* text : {"", "[1,2", "{\"a\":1}", "[1,\"x\"]", "[]", "[5,9,-1]"}) {
        engine::LogCapture log;
        StartWithFlow(text, {"A", "B"});
        EXPECT_EQ(log.Count("FLOW BROKEN!"), 1) << text;
        EXPECT_EQ(Playing(), "A") << text;
    }
}

// Ten templates and a window of at most eight recent names leave at least two to choose from, so
// no name may return while it is still in the window. Ten wins lead from level 1 to 11, and the 40
// of the loop to 51.
TEST_F(ChunkManagerTest, PastTheEndOfTheFlowTheLeastRecentTemplatesAreChosen) {
    StartGame(Levels(10));
    for (int i = 0; i < 10; ++i) Win();  // level 11: past the end
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        const std::string now = Playing();
        const auto& window = Flow().roundStepChunks;
        EXPECT_LE(window.size(), 8u);
        // The board just built is the newest name of the window.
        EXPECT_EQ(window.back(), now);
        for (std::size_t k = 0; k + 1 < window.size(); ++k) EXPECT_NE(window[k], now) << "repeated within the window";
        seen.push_back(now);
        Win();
    }
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 51);
}

// Ten flow entries share two names, so past level 10 a choice that shuns recent names can run out
// of candidates. Of the 30 rounds, 20 lie past the flow, and each must still have a board.
TEST_F(ChunkManagerTest, RepeatedTemplateNamesNeverLeaveThePlayerWithoutABoard) {
    StartWithFlow("[0,0,0,0,0,1,1,1,1,1]", {"A", "B"});
    std::map<std::string, int> count;
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(Flow().CurrentChunk(), nullptr) << "level " << ChunkManager::CurrentPlayerLevel();
        ++count[Playing()];
        Win();
    }
    EXPECT_GT(count["A"], 0);
    EXPECT_GT(count["B"], 0);
}

// The flow has one entry, so from level 2 on the only template is also the most recent one and has
// to be allowed again.
TEST_F(ChunkManagerTest, AOneTemplateFlowPlaysThatTemplateForEver) {
    StartGame(Levels(1));
    for (int i = 0; i < 5; ++i) {
        Win();
        EXPECT_EQ(Playing(), "Level 0");
    }
}

TEST_F(ChunkManagerTest, PictureLevelsComeAfterEveryNthLevelUntilAllAreWon) {
    // With a period of 3, a picture is due once levels 3 and 6 are won. The level has gone up by
    // then, so Picture 0 plays at level 4, and winning it leaves the level at 4 for the board
    // named Level 3. Ten ordinary boards and two pictures fill the 12 rounds.
    StartGame(Levels(12), {PictureLevel({"S#"}), PictureLevel({"S##"})}, 3);
    std::vector<std::string> played;
    for (int i = 0; i < 12; ++i) {
        played.push_back(Playing() + "@" + std::to_string(ChunkManager::CurrentPlayerLevel()));
        Win();
    }
    const std::vector<std::string> expected{"Level 0@1", "Level 1@2", "Level 2@3", "Picture 0@4",
                                            "Level 3@4", "Level 4@5", "Level 5@6", "Picture 1@7",
                                            "Level 6@7", "Level 7@8", "Level 8@9", "Level 9@10"};
    EXPECT_EQ(played, expected) << "after level 9 every picture is won, so level 10 follows at once";
    EXPECT_EQ(PlayerManager::Instance()->UnlockedBonuses(), (std::vector<std::string>{"Picture 0", "Picture 1"}));
    const auto& events = PublisherKit::trackedEvents();
    // Ten ordinary boards were played and the last Win already started the next one, which makes
    // 11 starts.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("level_started", 0) == 0; }),
              11)
        << "picture levels report no start";
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("level_failed", 0) == 0; }),
              10)
        << "skipping a picture reports no failure";
}

TEST_F(ChunkManagerTest, AnyPictureCanBeShownForTryingWithoutTouchingTheLevel) {
    StartGame(Levels(3), {PictureLevel({"S#"}), PictureLevel({"S##"})}, 3);
    EXPECT_TRUE(Flow().ShowBonusChunk(1));
    Frames(1);
    EXPECT_EQ(Playing(), "Picture 1");
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 1);
    EXPECT_EQ(Scene().FindRoot("Level 0"), nullptr) << "the board it replaced is gone";
    EXPECT_FALSE(Flow().ShowBonusChunk(2));
    EXPECT_FALSE(Flow().ShowBonusChunk(-1));
    EXPECT_EQ(Playing(), "Picture 1");
}

TEST_F(ChunkManagerTest, PictureLevelsThatArriveAfterTheStartJoinTheFlow) {
    StartGame(Levels(8), {}, 3);
    for (int i = 0; i < 3; ++i) Win();
    EXPECT_EQ(Playing(), "Level 3") << "no picture is due while there are none";
    ASSERT_TRUE(app::AddPictureLevels(Scene(), {{"Late", "", PictureLevel({"S#"}), true}}));
    // The first three wins reached level 4 without a picture. These three win levels 4 to 6, and a
    // picture is due after the sixth.
    for (int i = 0; i < 3; ++i) Win();
    EXPECT_EQ(Playing(), "Late") << "the flow read before they came sees them";
    EXPECT_TRUE(Flow().ShowBonusChunk(0));
}

TEST_F(ChunkManagerTest, APeriodOfZeroMeansNoPictures) {
    StartGame(Levels(3), {PictureLevel({"S#"})}, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Flow().CurrentChunk()->IsBonus());
        Win();
    }
}

TEST_F(ChunkManagerTest, PictureTilesShareOneMaterialPerColour) {
    StartGame(Levels(1));
    // Alpha counts too, so changing it alone gives another material. The front colour is a darker
    // top colour: for green, 0.4 * 0.74 = 0.296.
    auto a = Flow().GetMaterialForColor({0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(Flow().GetMaterialForColor({0.2f, 0.4f, 0.6f, 1}), a);
    EXPECT_NE(Flow().GetMaterialForColor({0.2f, 0.4f, 0.6f, 0.5f}), a);
    EXPECT_EQ(a->GetColor("_TopColor"), engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_NEAR(a->GetColor("_FrontColor").g, 0.4f * 0.74f, 1e-6);
    EXPECT_EQ(a->GetColor("_RimColor").a, 1.0f);
}

TEST_F(ChunkManagerTest, APictureBoardPaysFortyAndPaintsItsOwnColours) {
    StartGame(Levels(1), {PictureLevel({"S##", "###"})}, 1);
    Win();
    auto* board = dynamic_cast<BonusChunk*>(Flow().CurrentChunk());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->FinalChunkCoins(), 40);
    auto* start = board->TileAt(0, 0)->tileRender.Get();
    // Materials are shared per colour, so comparing the pointers is enough to compare the colours.
    EXPECT_EQ(start->material, Flow().GetMaterialForColor({0.0f, 0.5f, 1.0f, 1.0f}))
        << "the start cell shows its colour";
    EXPECT_FALSE(board->TrackLevelComplete());
}

TEST_F(ChunkManagerTest, WhenNothingCanBeBuiltTheBuiltInLevelIsPlayed) {
    // The capture has to exist before the start, because the failed builds are logged while the
    // scene loads.
    engine::LogCapture log;
    StartGame({"", "{broken"});
    ASSERT_NE(Flow().CurrentChunk(), nullptr);
    EXPECT_EQ(Playing(), "BuiltInLevel");
    EXPECT_TRUE(log.Contains("playing the built-in level"));
}

}  // namespace
