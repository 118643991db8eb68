// The level tools' reader and solver: a level that reads is solved within a small budget,
// and a solution found paints the whole board.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "game/hint/Solver.hpp"
#include "levels/LevelFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    levels::LevelFile level;
    std::string error;
    if (!levels::ParseLevel(text, false, level, error)) return 0;
    (void)levels::LevelToJson(level);
    const game::BlockGraph graph(level.config);
    (void)game::ReplayMoves(graph, level.solution);
    if (!graph.StartOnFloor() || graph.FloorCount() > 30) return 0;
    const auto result = game::Solver::Solve(graph, {0.05, 5'000, true, true});
    if (result.solvable && !result.moves.empty()) {
        // The solver's moves must paint the board.
        if (!game::ReplayMoves(graph, result.moves).complete) __builtin_trap();
    }
    return 0;
}
