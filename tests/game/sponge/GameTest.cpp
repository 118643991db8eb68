/*
 * Checks how reported swipes turn into rolls of the sponge: which reports are dropped, when a
 * cooldown starts and what ends it. Boards are drawn as strings with S at the sponge's start. A
 * test feeds swipes through the fixture, then asks Game whether it would take another and asks the
 * current chunk which tiles the sponge covers.
 */
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/Game.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;
using testing_support::Level;

namespace {

class GameTest : public GameFixture {
protected:
    Game& TheGame() { return *Scene().FindRoot("Game")->GetComponent<Game>(); }
    std::vector<CurrentTile> Footprint() { return ChunkManager::Instance()->CurrentChunk()->currentTiles; }
};

TEST_F(GameTest, ReportsThatMustNotMoveTheSpongeStartNoCooldown) {
    StartGame({Level({"S###", "####", "####"})});
    GUIPopupManager::SetAllowMove(false);
    Swipe(engine::SwipeDirection::Right);
    GUIPopupManager::SetAllowMove(true);
    Swipe(engine::SwipeDirection::Right, /*overUi=*/true);
    Swipe(engine::SwipeDirection::UpRight);
    Swipe(engine::SwipeDirection::None);
    // None of the four reports may leave a trace, since a cooldown started by one would swallow
    // the real swipe below.
    EXPECT_TRUE(TheGame().CanSwipe());
    EXPECT_EQ(Footprint(), (std::vector<CurrentTile>{{0, 0}}));
    Swipe(engine::SwipeDirection::Right);
    EXPECT_FALSE(TheGame().CanSwipe());
    // The upright sponge has extents {1, 1, 2}, so after falling to the right it is two columns
    // long and one high.
    EXPECT_EQ(ChunkManager::Instance()->CurrentChunk()->CurrentStartTiles(), (Extents{1, 2, 1}));
}

TEST_F(GameTest, ASwipeDuringTheCooldownIsDroppedNotQueued) {
    StartGame({Level({"S#######"})});
    Swipe(engine::SwipeDirection::Right);
    Seconds(0.1f);
    Swipe(engine::SwipeDirection::Right);
    Seconds(1.0f);
    // One roll takes {0, 0} to {0, 1} and {0, 2}; a queued second roll would have stood the sponge
    // up on {0, 3}.
    EXPECT_EQ(Footprint(), (std::vector<CurrentTile>{{0, 1}, {0, 2}}));
}

TEST_F(GameTest, ARefusedRollKeepsTheExtentsAndStillCoolsDown) {
    // Falling right needs columns 1 and 2 of the first row, but column 1 is a dot and the row ends
    // there.
    StartGame({Level({"S.", "##", "##"})});
    Swipe(engine::SwipeDirection::Right);
    EXPECT_FALSE(TheGame().CanSwipe());
    EXPECT_EQ(ChunkManager::Instance()->CurrentChunk()->CurrentStartTiles(), (Extents{1, 1, 2}));
    Seconds(0.3f);
    EXPECT_TRUE(TheGame().CanSwipe());
}

TEST_F(GameTest, SwipesBeforeTheFirstBoardAreDropped) {
    // Built by hand because the swipe has to arrive before a frame has run.
    engine = std::make_unique<engine::Engine>();
    app::MainSceneOptions options;  // no levels at all until the flow runs
    engine->RegisterScene("Main", [&](engine::Scene& s) { app::BuildMainScene(s, options); });
    engine->LoadScene("Main");
    Swipe(engine::SwipeDirection::Right);  // before the first frame: no board yet
    EXPECT_TRUE(TheGame().CanSwipe());
}

TEST_F(GameTest, TurningTheGameOffDuringACooldownCannotLockSwipes) {
    StartGame({Level({"S#######"})});
    Swipe(engine::SwipeDirection::Right);
    TheGame().SetEnabled(false);
    TheGame().SetEnabled(true);
    EXPECT_TRUE(TheGame().CanSwipe());
    Seconds(0.5f);
    Swipe(engine::SwipeDirection::Right);
    Seconds(0.5f);
    // Two rolls went through: {0, 0}, then {0, 1} with {0, 2}, then upright on {0, 3}.
    EXPECT_EQ(Footprint(), (std::vector<CurrentTile>{{0, 3}}));
}

TEST_F(GameTest, NothingMovesOnceTheBoardIsComplete) {
    StartGame({Level({"S###"})});
    // The start tile, the two tiles of the first roll and the last tile of the second cover all
    // four, which completes the board.
    Play("RR");
    ASSERT_TRUE(ChunkManager::Instance()->CurrentChunk()->Completed());
    const auto done = Footprint();
    Swipe(engine::SwipeDirection::Left);
    EXPECT_TRUE(TheGame().CanSwipe());
    EXPECT_EQ(Footprint(), done);
}

}  // namespace
