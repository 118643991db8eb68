/*
 * Builds the main scene from the default options and raises each board's stored solution as swipe
 * gestures. The board's own completion drives the rest: the test only steps frames until
 * ChunkManager hands out a different chunk. Coins and bonus count are compared with totals kept
 * alongside, so a wrong payment shows at the board that caused it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/scene/Content.hpp"
#include "app/scene/Replay.hpp"
#include "engine/gesture/Gesture.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sponge/Game.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"

using namespace game;

namespace {

// A whole run of the shipped levels, headless: each board is played by its stored
// solution, the level-complete screen claims by itself, pays and moves on.
TEST(LevelRunTest, TheShippedFlowPlaysLevelAfterLevel) {
    engine::Engine engine;
    PublisherKit::ResetForTests();
    app::MainSceneOptions options = app::DefaultSceneOptions();
    ASSERT_GE(options.ordinary.size(), 10u);
    options.advanceDelay = 0.5f;
    engine.RegisterScene("Main", [&](engine::Scene& s) { app::BuildMainScene(s, options); });
    engine.LoadScene("Main");
    engine.Step(app::Replay::FRAME);

    int coins = 0, pictures = 0;
    // Fourteen boards make five ordinary levels, a picture, five more, a second picture and two
    // further levels, so both pictures fall inside the run.
    for (int board = 0; board < 14; ++board) {
        Chunk* chunk = ChunkManager::Instance()->CurrentChunk();
        ASSERT_NE(chunk, nullptr);
        const std::string solution = nlohmann::json::parse(chunk->Definition()).value("solution", "");
        ASSERT_FALSE(solution.empty()) << chunk->LevelName();
        const int level = ChunkManager::CurrentPlayerLevel();
        const bool picture = chunk->IsBonus();
        pictures += picture;
        for (char move : solution) {
            engine::Gesture g;
            const auto direction = DirectionFromLetter(move);
            ASSERT_TRUE(direction.has_value()) << chunk->LevelName() << ": move " << move;
            g.direction = SwipeDirectionOf(*direction);
            engine::Gestures::OnSwipe().Raise(g);
            app::Replay::SettleFrames(engine);
        }
        ASSERT_TRUE(chunk->Completed()) << chunk->LevelName() << " with " << solution;
        // Read before stepping on: once the next board takes over, this pointer is only compared,
        // not followed.
        coins += chunk->FinalChunkCoins();
        // The cap of 240 frames turns a flow that never advances into a failed expectation instead
        // of an endless loop.
        for (int i = 0; i < 240 && ChunkManager::Instance()->CurrentChunk() == chunk; ++i)
            engine.Step(app::Replay::FRAME);
        EXPECT_NE(ChunkManager::Instance()->CurrentChunk(), chunk) << "the next board follows";
        EXPECT_EQ(PlayerManager::Coins(), coins) << "the level-complete screen pays the board";
        // Pictures and the levels they follow are left out, so the step of one is checked just
        // between two ordinary boards.
        if (!picture && level % 5 != 0) {
            EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), level + 1);
        }
    }
    EXPECT_EQ(pictures, 2) << "a picture after levels 5 and 10";
    EXPECT_EQ(PlayerManager::Instance()->UnlockedBonuses().size(), 2u);
}

}  // namespace
