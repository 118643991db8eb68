/*
 * Builds small boards from rows of text, S for the start, # for floor and a dot for an empty cell,
 * and checks what the game makes of them. StartGame hands the level JSON to the flow and Play
 * rolls the block by direction letters; the tests then read the current chunk's tiles, the
 * captured log, the haptic counts and the tracked events. The coin test alone uses a bare Chunk
 * without a running game.
 */
#include "engine/core/Haptics.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/board/Chunk.hpp"
#include "game/board/EmptyTile.hpp"
#include "game/board/WorldTile.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "support/GameFixture.hpp"

using namespace game;
using testing_support::GameFixture;
using testing_support::Level;

namespace {

class ChunkTest : public GameFixture {
protected:
    // Asks the manager on every call, so after another StartGame it gives the new board, not the
    // earlier one.
    Chunk& Board() {
        Chunk* b = ChunkManager::Instance()->CurrentChunk();
        EXPECT_NE(b, nullptr);
        return *b;
    }
    engine::Vec3 CellPosition(int r, int c) { return Board().TileAt(r, c)->CachedTransform().Position(); }
};

TEST_F(ChunkTest, CellsArePlacedAroundTheMiddleOfTheBoard) {
    // Four columns put the owner at x = -4 / 2 = -2, and a cell's middle is half a unit further:
    // column 0 at -1.5. Rows run towards negative z, so row 5 is at 2 - 5 = -3.
    StartGame({Level({"S###", "####", "####", "####", "####", "####"})});
    EXPECT_FLOAT_EQ(Board().Owner().Position().x, -2.0f);
    EXPECT_FLOAT_EQ(Board().Owner().Position().z, 2.0f);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(CellPosition(0, c).x, -1.5f + static_cast<float>(c));
    EXPECT_FLOAT_EQ(CellPosition(5, 0).z, 2.0f - 5.0f);
    EXPECT_EQ(Board().BorderTiles().size(), 2u * 6 + 2u * 4 + 4);
}

TEST_F(ChunkTest, SizesDefaultToFiveAndAnyNonZeroValueIsFloor) {
    // The JSON names no rows or columns. Floor is 1, 2, 7 and -1 in the first row plus the last
    // cell, the five that ChunkCoinsCount holds.
    StartGame(
        {R"({"chunkMatrix":[[1,2,7,-1,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,1]],"startTile":{"x":0,"y":0}})"});
    EXPECT_EQ(Board().Rows(), 5);
    EXPECT_EQ(Board().Columns(), 5);
    EXPECT_EQ(Board().ChunkCoinsCount, 5);
    EXPECT_TRUE(Board().TileAt(0, 3)->CanPaintThisTile());
    EXPECT_FALSE(Board().TileAt(0, 4)->CanPaintThisTile());
}

TEST_F(ChunkTest, TheStartCellIsPaintedAndShowsNoBurst) {
    StartGame({Level({"#S#", "###"})});
    auto* start = dynamic_cast<WorldTile*>(Board().TileAt(0, 1));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->IsPainted);
    EXPECT_EQ(start->tileRender->material, start->painted);
    EXPECT_FALSE(Scene().Find(start->particlesRoot)->ActiveSelf()) << "the start step switches the burst off";
    EXPECT_FALSE(Board().TileAt(0, 0)->IsPainted);
}

TEST_F(ChunkTest, WallsKeepTheirLookOnlyBehindFloor) {
    // Row 0: floor, empty, floor. The last row holds an empty cell.
    StartGame({Level({"S.#", "#.#", "##."})});
    // Tells whether a wall kept its clean material. Cells on the board must hold an EmptyTile, as
    // the cast gives null for another type; cells outside it, such as row -1, are searched for
    // among the border tiles.
    auto clean = [&](int r, int c) -> bool {
        if (r >= 0 && r < Board().Rows() && c >= 0 && c < Board().Columns())
            return dynamic_cast<EmptyTile*>(Board().TileAt(r, c))->HasCleanMat();
        for (auto* t : Board().BorderTiles()) {
            const auto p = t->CachedTransform().LocalPosition();
            // Undoes the layout: local x is column + 0.5 and local z is minus the row, so x -0.5
            // and z 1 is the corner (-1, -1).
            if (static_cast<int>(p.x - 0.5f) == c && static_cast<int>(-p.z) == r)
                return dynamic_cast<EmptyTile*>(t)->HasCleanMat();
        }
        ADD_FAILURE() << "no cell at " << r << "," << c;
        return false;
    };
    // The cell at r + 1 decides: (-1, 0) has the floor of (0, 0) before it and loses its clean
    // look, (-1, 1) has the empty (0, 1) and keeps it.
    EXPECT_FALSE(clean(-1, 0)) << "behind a floor cell";
    EXPECT_TRUE(clean(-1, 1)) << "behind an empty cell";
    EXPECT_FALSE(clean(-1, 2));
    EXPECT_TRUE(clean(-1, -1)) << "corners";
    EXPECT_TRUE(clean(-1, 3));
    EXPECT_TRUE(clean(0, 1)) << "an empty cell before an empty cell";
    EXPECT_FALSE(clean(1, 1)) << "an empty cell behind floor (2, 1)";
    EXPECT_TRUE(clean(2, 2)) << "an empty cell in the last row";
    EXPECT_TRUE(clean(3, 0)) << "the near border";
}

TEST(ChunkCoinsTest, BoardsPayHalfTheirFloorBetweenTenAndTwenty) {
    // Half is rounded down: 21 gives 10 and 39 gives 19. 9 would give 4 and is raised to 10, 400
    // would give 200 and is cut to 20.
    const std::pair<int, int> table[] = {{0, 10}, {9, 10}, {21, 10}, {22, 11}, {30, 15}, {39, 19}, {40, 20}, {400, 20}};
    for (auto [floor, coins] : table) {
        Chunk board;
        board.ChunkCoinsCount = floor;
        EXPECT_EQ(board.FinalChunkCoins(), coins) << floor;
    }
}

TEST_F(ChunkTest, BadDefinitionsAreLoggedAndNeverBuilt) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Chunk json is empty"},
        {"{\"rows\":", "Chunk json is malformed: not valid JSON"},
        {"[1,2]", "Chunk json is malformed: the level must be a JSON object"},
        {R"({"rows":"3","columns":3})", "\"rows\" must be an integer"},
        {R"({"rows":2,"columns":2,"chunkMatrix":[[1,1]],"startTile":{"x":0,"y":0}})",
         "\"chunkMatrix\" must be an array of 2 rows"},
        {R"({"rows":2,"columns":2,"chunkMatrix":[[1,1],[1]],"startTile":{"x":0,"y":0}})",
         "row 1 must be an array of 2 values"},
        {R"({"rows":1,"columns":2,"chunkMatrix":[[1,"a"]],"startTile":{"x":0,"y":0}})",
         "cell (0, 1) must be an integer"},
        {R"({"rows":1,"columns":2,"chunkMatrix":[[1,1]]})", "\"startTile\" is missing"},
        {R"({"rows":1,"columns":2,"chunkMatrix":[[1,1]],"startTile":{"x":"0","y":0}})", "integer \"x\" and \"y\""},
        {R"({"rows":100000,"columns":100000,"chunkMatrix":[],"startTile":{"x":0,"y":0}})", "must be between 1 and 256"},
        // Past the signed 64-bit range: reported as written, never as a negative number.
        {R"({"rows":18446744073709551615,"columns":1,"chunkMatrix":[],"startTile":{"x":0,"y":0}})",
         "\"rows\" is 18446744073709551615, it must be between 1 and 256"},
        {R"({"rows":1,"columns":2,"chunkMatrix":[[1,1]],"startTile":{"x":18446744073709551615,"y":0}})",
         "WRONG POSITION FOR CHARACTER !!!"},
        {R"({"rows":1,"columns":2,"chunkMatrix":[[0,1]],"startTile":{"x":0,"y":0}})",
         "WRONG POSITION FOR CHARACTER !!!"},
        {R"({"rows":1,"columns":2,"chunkMatrix":[[1,1]],"startTile":{"x":5,"y":-9}})",
         "WRONG POSITION FOR CHARACTER !!!"},
    };
    for (auto [json, message] : cases) {
        // A new capture for each case, made before StartGame, so a message from an earlier case
        // cannot satisfy this one. The good level comes second, to give the flow a board to move
        // on to.
        engine::LogCapture log;
        StartGame({json, Level({"S#"})});
        EXPECT_TRUE(log.Contains(message)) << json;
        EXPECT_TRUE(log.Contains("Level \"Level 0\" cannot be built")) << "the flow names the template: " << json;
        ASSERT_NE(ChunkManager::Instance()->CurrentChunk(), nullptr) << "the player always gets a board: " << json;
        // Level names count from 0 and player levels from 1, so the second template is "Level 1"
        // at player level 2.
        EXPECT_EQ(Board().LevelName(), "Level 1") << json;
        EXPECT_TRUE(Board().IsBuilt());
        EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 2) << "moved on to the next level: " << json;
    }
}

TEST_F(ChunkTest, CompletionIsTestedAfterARollAndReportedOnce) {
    // One roll wins: the block stands on the start and falls onto the two cells to its right,
    // painting all three.
    StartGame({Level({"S##"})});
    EXPECT_FALSE(Board().Completed());
    Play("L");  // refused: no test
    EXPECT_FALSE(Board().Completed());
    Play("R");
    EXPECT_TRUE(Board().Completed());
    EXPECT_TRUE(Board().CheckLevelComplete());
    EXPECT_TRUE(Board().CheckLevelComplete());
    const auto& events = PublisherKit::trackedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_completed:1:1"), 1);
}

TEST_F(ChunkTest, AWinBuzzesItsOwnPatternOnceBesideTheRollsTick) {
    StartGame({Level({"S###"})});
    engine::Haptics::ResetCounts();
    Play("R");
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::Win), 0) << "a roll that wins nothing";
    // The first roll laid the block on cells 1 and 2; this one stands it on cell 3, the last
    // unpainted floor.
    Play("R");
    EXPECT_TRUE(Board().Completed());
    Board().CheckLevelComplete();
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::Win), 1);
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::LightImpact), 2) << "each roll ticks as ever";
}

TEST_F(ChunkTest, ABoardWhoseOnlyFloorIsTheStartIsNotWonByRefusedRolls) {
    // All the floor is painted from the start, but no direction can be rolled, and only an
    // accepted roll leads to the completion test.
    StartGame({Level({"S", "."})});
    Play("RLUD");
    EXPECT_FALSE(Board().Completed());
}

TEST_F(ChunkTest, RollingBackOntoPaintedTilesReplaysTheirBurstOnly) {
    StartGame({Level({"S###"})});
    Play("R");
    auto* tile = dynamic_cast<WorldTile*>(Board().TileAt(0, 1));
    auto* burst = Scene().Find(tile->particlesRoot)->GetComponent<engine::ParticleSystem>();
    // Read after the first roll has painted the tile. L then stands the block back on the start,
    // and R lays it over the same two cells.
    const auto plays = burst->PlayCount();
    Play("L");
    Play("R");
    EXPECT_GT(burst->PlayCount(), plays);
    EXPECT_TRUE(tile->IsPainted);
    EXPECT_EQ(tile->tileRender->material, tile->painted);
}

TEST_F(ChunkTest, TheWinWaveLiftsTilesDiagonallyAndSetsThemDown) {
    StartGame({Level({"S##"})});
    Play("R");
    ASSERT_TRUE(Board().Completed());
    // At 0.4 s the wave is still under way and the tiles differ in height; 2 s more brings all
    // three back to rest.
    Seconds(0.4f);
    const float first = Board().TileAt(0, 0)->CachedTransform().LocalPosition().y;
    const float last = Board().TileAt(0, 2)->CachedTransform().LocalPosition().y;
    EXPECT_GT(first, 0.3f);
    EXPECT_LT(last, first) << "later along the diagonal";
    Seconds(2.0f);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(Board().TileAt(0, c)->CachedTransform().LocalPosition().y, 0.0f, 1e-5);
}

TEST_F(ChunkTest, SkippingPaintsEverythingAndReportsFailureThenCompletion) {
    StartGame({Level({"S##", "###"})});
    ChunkManager::Instance()->CompleteLevelOnSkip();
    EXPECT_TRUE(Board().Completed());
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(Board().TileAt(r, c)->IsPainted);
    // The whole list is compared, so the order counts and a further event of any kind would fail
    // the test.
    const std::vector<std::string> expected{"level_started:1", "level_failed:1:1", "level_completed:1:1"};
    EXPECT_EQ(PublisherKit::trackedEvents(), expected);
}

}  // namespace
