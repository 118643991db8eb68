// The frame's CPU natively: the "Main" scene on a large board, rolling, stepped and drawn as
// the played game does minus the GL calls. `./tumble bench` runs the same loop in
// WebAssembly under node (bench/web/FrameMain.cpp) and prints the same figures.
#include <benchmark/benchmark.h>

#include "frame/FrameLoop.hpp"
#include "game/progression/ChunkManager.hpp"
#include "support/AllocationCounter.hpp"

namespace {

void FrameSteadyRolling(benchmark::State& state) {
    bench::FrameLoop loop;
    loop.Frames(bench::FrameLoop::WARM_FRAMES);
    loop.ResetFigures();
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) loop.Frame();
    const auto& f = loop.Figures();
    const double n = static_cast<double>(f.frames);
    state.counters["logic_us"] = 1000.0 * f.logicMs / n;
    state.counters["ui_us"] = 1000.0 * f.interfaceMs / n;
    state.counters["drawlist_us"] = 1000.0 * f.drawListMs / n;
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) / n;
    state.counters["level_changes"] = loop.LevelChanges();
}
BENCHMARK(FrameSteadyRolling)->Unit(benchmark::kMicrosecond);

// A level change on the same board: the old board goes, the next one is built and drawn.
void LevelChangeOnLargeBoard(benchmark::State& state) {
    bench::FrameLoop loop;
    loop.Frames(bench::FrameLoop::WARM_FRAMES);
    long allocations = 0, changes = 0;
    for (auto _ : state) {
        game::ChunkManager::SetCurrentPlayerLevel(0);  // the next level is the large board again
        const testing_support::AllocationCounter counter;
        game::ChunkManager::Instance()->GenerateNextChunk();
        loop.Frames(2);
        allocations += counter.Count();
        ++changes;
    }
    state.counters["allocs/change"] = static_cast<double>(allocations) / static_cast<double>(changes);
}
BENCHMARK(LevelChangeOnLargeBoard)->Unit(benchmark::kMillisecond);

}  // namespace
