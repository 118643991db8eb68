/*
 * Wins two boards in a row and watches the particle system on the WinConfetti object. The play
 * count shows that the effect started once for each win, and the playing flag shows when it stops.
 * The object's position is compared with a tile of the board just won.
 */
#include "engine/render/ParticleSystem.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameFixture;
using testing_support::Level;

namespace {

class WinConfettiTest : public GameFixture {};

TEST_F(WinConfettiTest, RainsOnceForEachWonBoardOverItsMiddleUntilTheNextBoardAppears) {
    StartGame({Level({"S##"}), Level({"S##"})}, {}, 0, 0.5f);
    engine::GameObject* object = Scene().FindRoot("WinConfetti");
    ASSERT_NE(object, nullptr);
    auto* confetti = object->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->IsPlaying());
    // Later counts are relative to this one, so plays made while the scene was set up do not
    // matter.
    const auto plays = confetti->PlayCount();
    Play("R");
    ASSERT_TRUE(game::ChunkManager::Instance()->CurrentChunk()->Completed());
    Frames(1);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_EQ(confetti->PlayCount(), plays + 1);
    // On the floor over the middle cell of the 1 x 3 board.
    const game::Chunk& won = *game::ChunkManager::Instance()->CurrentChunk();
    EXPECT_LT(glm::distance(object->Position(), won.TileAt(0, 1)->CachedTransform().Position()), 1e-4f);
    // Still short of the next board, so a restart on each frame spent on the won board would show
    // up in the count.
    Seconds(0.3f);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_EQ(confetti->PlayCount(), plays + 1) << "once per board";
    Seconds(1.0f);  // the next board comes and is won in turn
    ASSERT_FALSE(game::ChunkManager::Instance()->CurrentChunk()->Completed());
    EXPECT_FALSE(confetti->IsPlaying()) << "the rain ends when the next board appears";
    Play("R");
    Frames(1);
    EXPECT_EQ(confetti->PlayCount(), plays + 2);
}

}  // namespace
