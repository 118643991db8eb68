#include "engine/render/ParticleSystem.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameFixture;
using testing_support::Level;

namespace {

class WinConfettiTest : public GameFixture {};

TEST_F(WinConfettiTest, RainsOnceForEachWonBoardOverTheMiddleOfTheView) {
    StartGame({Level({"S##"}), Level({"S##"})}, {}, 0, 0.5f);
    engine::GameObject* object = Scene().FindRoot("WinConfetti");
    ASSERT_NE(object, nullptr);
    auto* confetti = object->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->IsPlaying());
    const auto plays = confetti->PlayCount();
    Play("R");
    ASSERT_TRUE(game::ChunkManager::Instance()->CurrentChunk()->Completed());
    Frames(1);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_EQ(confetti->PlayCount(), plays + 1);
    // On the floor, in the camera's line of sight (it looks down along +z from z < 0).
    EXPECT_NEAR(object->Position().y, 0.0f, 1e-4);
    EXPECT_GT(object->Position().z, Scene().FindRoot("MainCamera")->Position().z);
    Seconds(0.5f);
    EXPECT_EQ(confetti->PlayCount(), plays + 1) << "once per board";
    Seconds(1.0f);  // the next board comes and is won in turn
    ASSERT_FALSE(game::ChunkManager::Instance()->CurrentChunk()->Completed());
    Play("R");
    Frames(1);
    EXPECT_EQ(confetti->PlayCount(), plays + 2);
}

}  // namespace
