#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/scene/MainScene.hpp"

namespace app {

// Plays one level headless through the real game: the scene is built as in the game,
// each move is a swipe report to Game, and simulated time runs at 60 frames a second
// until the roll and the cooldown are over. Moves after the board is complete are
// not played.
class Replay {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    // The sim's report: {"footprint","extents","painted","complete","accepted",
    // "refused","coins","moves"} or {"error"} when the board could not be built.
    static nlohmann::ordered_json Run(const LevelFile& level, std::string_view moves, std::uint64_t seed = 1);

    // Steps frames until swipes are taken again and no roll is turning (bounded).
    static void SettleFrames(engine::Engine& engine, int maxFrames = 600);
};

}  // namespace app
