// The interface in a steady frame: layout, drawing into the sprite batch and the hit test
// of a typical tree (about 150 elements), with the heap allocations it makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/engine/ui/UiTree.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "support/AllocationCounter.hpp"

namespace {

struct Interface {
    Interface() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        elements = engine::testing::BuildTypicalInterface(engine.GetScene(), {1080, 2340});
        engine::testing::LoadTinyAtlas(atlas);
        batch.Reserve(4096);
        canvases.reserve(16);
        engine.Step(1.0f / 60.0f);
    }
    void Draw() {
        batch.Clear();
        engine::UiCanvas::Collect(engine.GetScene(), canvases);
        for (engine::UiCanvas* c : canvases) c->Draw(atlas, batch);
    }
    engine::Engine engine;
    engine::UiAtlas atlas;
    engine::SpriteBatch batch;
    std::vector<engine::UiCanvas*> canvases;
    engine::UiEventSystem events{engine.GetScene()};
    int elements = 0;
};

void Report(benchmark::State& state, const testing_support::AllocationCounter& allocations, int elements) {
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) / n;
    state.counters["elements"] = elements;
}

// Layout and drawing of every canvas, as the front end does once a frame.
void UiLayoutAndDraw(benchmark::State& state) {
    Interface ui;
    ui.Draw();
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) {
        ui.Draw();
        benchmark::DoNotOptimize(ui.batch.Vertices().data());
    }
    Report(state, allocations, ui.elements);
    state.counters["quads"] = static_cast<double>(ui.batch.Vertices().size() / 4);
    state.counters["drawRuns"] = static_cast<double>(ui.batch.Commands().size());
}
BENCHMARK(UiLayoutAndDraw)->Unit(benchmark::kMicrosecond);

// The one hit test (it lays the canvases out first), as a tap or a swipe start asks it.
void UiHitTest(benchmark::State& state) {
    Interface ui;
    const testing_support::AllocationCounter allocations;
    float y = 0;
    for (auto _ : state) {
        y = y > 2300 ? 0 : y + 37;
        benchmark::DoNotOptimize(ui.events.HitTest({540, y}));
    }
    Report(state, allocations, ui.elements);
}
BENCHMARK(UiHitTest)->Unit(benchmark::kMicrosecond);

// A whole steady frame of the interface: the engine step (the scroll view's update),
// layout and drawing, and a finger dragging the shop's grid.
void UiSteadyFrame(benchmark::State& state) {
    Interface ui;
    int i = 0;
    auto frame = [&] {
        ui.engine.Step(1.0f / 60.0f);
        ui.Draw();
        const engine::Vec2 p{540.0f, 1000.0f + static_cast<float>(i % 20) * 12.0f};
        if (i % 20 == 0) ui.events.PointerDown(0, p);
        ui.events.PointerMove(0, p);
        if (i % 20 == 19) ui.events.PointerUp(0, p);
        ++i;
    };
    for (int k = 0; k < 40; ++k) frame();
    const testing_support::AllocationCounter allocations;
    for (auto _ : state) frame();
    Report(state, allocations, ui.elements);
}
BENCHMARK(UiSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
