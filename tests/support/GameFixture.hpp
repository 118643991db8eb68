#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/MainScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gesture/Gesture.hpp"
#include "game/board/MoveDirection.hpp"

namespace testing_support {

// A whole game scene, headless, at 60 simulated frames a second.
class GameFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the game with these level definitions as the flow's templates.
    // The first-play hint in the next StartGame's scene (the played game has it).
    bool tutorial = false, touchScreen = false;
    void StartGame(std::vector<std::string> ordinary, std::vector<std::string> pictures = {}, int bonusEveryChunk = 0,
                   float advanceDelay = -1.0f, std::filesystem::path prefsFile = {});
    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // A swipe report as the gesture layer sends it.
    void Swipe(engine::SwipeDirection d, bool overUi = false);
    void Swipe(game::MoveDirection d);
    // Swipes each move and waits until the roll and the cooldown are over.
    void Play(const std::string& moves);

    engine::Engine& Engine() { return *engine; }
    // Run before and after the game scene is built, in the same build (a test starts what
    // the scene reads at its start, or adds its own parts).
    std::function<void(engine::Scene&)> beforeBuild;
    std::function<void(engine::Scene&)> alsoBuild;
    engine::Scene& Scene() { return engine->GetScene(); }

    std::unique_ptr<engine::Engine> engine;
};

// A level definition: rows of '#' (floor) and '.' (empty); S marks the start (floor).
std::string Level(const std::vector<std::string>& rows);

// A picture level: the same grid, every floor cell coloured by its column.
std::string PictureLevel(const std::vector<std::string>& rows);

}  // namespace testing_support
