// Level tools: validating every shipped level, and proving shortest solutions.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "game/hint/Solver.hpp"
#include "levels/LevelFile.hpp"
#include "levels/Validator.hpp"

namespace {

const std::filesystem::path LEVELS = std::filesystem::path(TUMBLE_ASSETS_DIR) / "levels";

void BM_ValidateShippedLevels(benchmark::State& state) {
    int files = 0;
    for (auto _ : state) {
        const auto report = levels::Validate({LEVELS});
        // Overwritten on each pass rather than added up, so the counter shows the levels in one
        // validation however many iterations run.
        files = report.files;
        benchmark::DoNotOptimize(report.faults.size());
    }
    state.counters["levels"] = files;
}
BENCHMARK(BM_ValidateShippedLevels)->Unit(benchmark::kMillisecond);

// Proving the shortest solution of shipped ordinary levels of rising size.
void BM_ProveShortest(benchmark::State& state) {
    levels::LevelFile level;
    std::string error;
    // The number is padded to three digits to match the file names: 9 gives 009.json and 120 gives
    // 120.json.
    const auto file = LEVELS / "ordinary" / fmt::format("{:03}.json", state.range(0));
    // A level that cannot be loaded marks the run as failed and returns before the timed loop, so
    // no graph is built from it.
    if (!levels::LoadLevel(file, level, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Built once outside the loop, so the time is that of the search alone.
    const game::BlockGraph graph(level.config);
    bool proven = false;
    for (auto _ : state) {
        const auto r = game::Solver::Solve(graph, {60.0, 6'000'000, true});
        proven = r.proven;
        benchmark::DoNotOptimize(r.moves.size());
    }
    state.counters["floor"] = level.config.FloorCount();
    state.counters["proven"] = proven ? 1 : 0;
}
// One proof per level, rather than repeats to fill the library's minimum time.
BENCHMARK(BM_ProveShortest)->Arg(9)->Arg(40)->Arg(80)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
