// The interface in a steady frame of the game: the main screen up, its skip poll asking
// the kit, the canvases laid out and drawn into a sprite batch as the front end does.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/engine/ui/UiTree.hpp"
#include "app/scene/InterfaceScene.hpp"
#include "app/scene/MainScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "support/AllocationCounter.hpp"

namespace {

void InterfaceSteadyFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    game::PublisherKit::ResetForTests();
    game::PublisherKit::gameConfig().flowJson = "[0]";
    engine::Engine engine;
    app::MainSceneOptions options;
    options.ordinary.push_back({"Bench", "", game::ChunkManager::FALLBACK_LEVEL_JSON, false});
    engine.RegisterScene("Main", [options](engine::Scene& s) {
        app::BuildMainScene(s, options);
        app::BuildInterface(s);
    });
    engine.LoadScene("Main");
    engine::UiAtlas atlas;
    engine::testing::LoadTinyAtlas(atlas);  // texts draw glyphs ("?" for the ones it lacks)
    engine::SpriteBatch batch;
    batch.Reserve(1024);
    std::vector<engine::UiCanvas*> canvases;
    canvases.reserve(16);
    auto frame = [&] {
        engine.Step(1.0f / 60.0f);
        engine::UiCanvas::Collect(engine.GetScene(), canvases);
        batch.Clear();
        for (auto* canvas : canvases) canvas->Draw(atlas, batch);
    };
    // Past the skip delay: the poll runs every half second.
    for (int i = 0; i < 12 * 60; ++i) frame();
    const testing_support::AllocationCounter allocations;
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
    state.counters["quads"] = static_cast<double>(batch.Vertices().size() / 4);
    state.counters["screen"] = static_cast<double>(game::GUIScreenManager::CurrentScreenId);
}
BENCHMARK(InterfaceSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
