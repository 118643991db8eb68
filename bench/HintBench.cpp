// The hint: building a board's search tables, one hint from a board's start (the proof
// stops at 30 ms of search), and what a frame pays while a hint is searched in slices.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/board/ChunkConfig.hpp"
#include "game/hint/HintPlanner.hpp"
#include "game/hint/HintWorker.hpp"

namespace {

// The largest shipped levels and a small one, by file.
const char* const HINT_LEVELS[] = {"ordinary/005.json", "ordinary/150.json", "ordinary/199.json", "picture/023.json"};

game::ChunkConfig Load(const char* name) {
    std::ifstream in(std::filesystem::path(TUMBLE_ASSETS_DIR) / "levels" / name);
    std::stringstream text;
    text << in.rdbuf();
    game::ChunkConfig config;
    std::string error;
    if (!game::ParseChunkConfig(text.str(), false, config, error)) config = {};
    return config;
}

void BM_HintTables(benchmark::State& state) {
    const auto config = Load(HINT_LEVELS[state.range(0)]);
    for (auto _ : state) {
        game::HintPlanner planner(config);
        benchmark::DoNotOptimize(planner.Graph().PositionCount());
    }
    state.SetLabel(HINT_LEVELS[state.range(0)]);
    state.counters["floor"] = config.FloorCount();
}
BENCHMARK(BM_HintTables)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One hint from the start of a board, on a new planner each time: the search time a
// worker spends (the proof is cut at 30 ms).
void BM_HintFromStart(benchmark::State& state) {
    const auto config = Load(HINT_LEVELS[state.range(0)]);
    bool proven = false;
    for (auto _ : state) {
        state.PauseTiming();
        game::HintPlanner planner(config);
        state.ResumeTiming();
        planner.Begin(0, planner.Graph().StartPaint());
        planner.Work(1.0);
        proven = planner.Proven();
        benchmark::DoNotOptimize(planner.Answer());
    }
    state.SetLabel(HINT_LEVELS[state.range(0)]);
    state.counters["proven"] = proven ? 1 : 0;
}
BENCHMARK(BM_HintFromStart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The longest a frame spends on a hint, the first on a board (its tables are built then):
// sliced (the web build) and threaded (native).
void BM_HintFrameCost(benchmark::State& state) {
    const auto config = Load(HINT_LEVELS[state.range(0)]);
    const auto mode = state.range(1) ? game::HintWorker::Mode::Thread : game::HintWorker::Mode::Sliced;
    double worst = 0.0;
    // The frame thread's own CPU time: what the frame does, not the machine's other load.
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    auto since = [&](double t0) { return now() - t0; };
    for (auto _ : state) {
        game::HintWorker worker(mode);
        double t0 = now();
        worker.Start({1, config, {config.startTile}, game::STANDING_EXTENTS, {}});
        worst = std::max(worst, since(t0));
        std::optional<game::MoveDirection> dir;
        for (bool done = false; !done;) {
            t0 = now();
            done = worker.Poll(dir);
            worst = std::max(worst, since(t0));
        }
        benchmark::DoNotOptimize(dir);
    }
    state.SetLabel(fmt::format("{} {}", HINT_LEVELS[state.range(0)], state.range(1) ? "thread" : "sliced"));
    state.counters["worstFrameMs"] = worst * 1000.0;
}
BENCHMARK(BM_HintFrameCost)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
