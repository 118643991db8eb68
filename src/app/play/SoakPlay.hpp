#pragma once
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/ObjectId.hpp"

namespace game {
class HintPlanner;
}

namespace app {

class PlayApp;

// Plays the game by itself for a while, through the same entry points as the window's keys
// and mouse: it rolls each board to its end (the hint's planner finds the way), claims the
// level-complete reward by video every other level, opens chests, closes popups and ads. Every
// ten seconds it writes a line of its memory curve, "seconds,rssMB,level", to a file and the log.
// Game time may run `speed` times as fast as the clock, for a run that must win many levels.
class SoakPlay {
public:
    SoakPlay(double seconds, std::string curveFile, float speed = 1.0f);
    ~SoakPlay();

    // After each frame; false once the time is up or the game stopped taking its turns.
    bool AfterFrame(PlayApp& game);
    int exitCode = 0;

private:
    bool Act(PlayApp& game);
    bool Click(PlayApp& game, const std::string& path);
    bool Roll(PlayApp& game);
    void Sample(double seconds, int level);

    using Clock = std::chrono::steady_clock;
    double seconds_;
    float speed_ = 1.0f;
    std::string curveFile_;
    std::FILE* curve_ = nullptr;
    Clock::time_point start_ = Clock::now();
    double nextSample_ = 0;
    long frame_ = 0;
    bool pressed_ = false;
    float pressX_ = 0, pressY_ = 0;
    int level_ = 0, levelsWon_ = 0, claims_ = 0;
    long mostTriangles_ = 0;  // the busiest frame's since the last sample
    double levelSince_ = 0;
    engine::ObjectId board_{};
    std::unique_ptr<game::HintPlanner> planner_;
};

}  // namespace app
