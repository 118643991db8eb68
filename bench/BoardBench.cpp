// Board building, the roll decision and tweens, with the scene built as in the game.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/scene/MainScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/board/Chunk.hpp"
#include "game/board/RollRule.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace {

// Writes a square level with a 1 in each cell and the start in the corner tile; side 2 gives
// chunkMatrix [[1,1],[1,1]] and startTile 0,0.
std::string OpenLevel(int side) {
    nlohmann::json m = nlohmann::json::array();
    for (int r = 0; r < side; ++r) m.push_back(std::vector<int>(static_cast<std::size_t>(side), 1));
    return nlohmann::json{{"rows", side}, {"columns", side}, {"chunkMatrix", m}, {"startTile", {{"x", 0}, {"y", 0}}}}
        .dump();
}

struct Game {
    explicit Game(const std::string& level) {
        game::PublisherKit::gameConfig().flowJson = "[0]";
        app::MainSceneOptions options;
        options.ordinary.push_back({"Bench", "", level, false});
        // The builder captures options by value, so that once registered it does not depend on
        // this constructor's local.
        engine.RegisterScene("Main", [options](engine::Scene& s) { app::BuildMainScene(s, options); });
        engine.LoadScene("Main");
        engine.Step(1.0f / 60.0f);
    }
    engine::Engine engine;
};

void BuildBoard(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    Game game(OpenLevel(side));
    auto& scene = game.engine.GetScene();
    // The last name must match the one Game gives its only level, since the loop copies from the
    // object found here.
    engine::GameObject* tmpl = scene.FindRoot("Templates")->FindChild("Levels")->FindChild("Bench");
    for (auto _ : state) {
        engine::GameObject& copy = scene.Instantiate(*tmpl);
        copy.GetComponent<game::Chunk>()->GenerateChunk();
        // Removal runs off the clock, and the flush keeps destroyed copies from piling up in the
        // scene from one iteration to the next.
        state.PauseTiming();
        scene.Destroy(copy);
        scene.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildBoard)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void RollDecision(benchmark::State& state) {
    std::vector<std::uint8_t> cells(100, 1);
    // The view gets a bare pointer into cells, so the vector must stay alive and unresized; its
    // 100 entries match the 10 by 10 size.
    const game::FloorView floor{10, 10, cells.data()};
    const std::vector<game::CurrentTile> standing{{4, 4}};
    std::vector<game::CurrentTile> next;
    next.reserve(4);
    for (auto _ : state) {
        const bool ok = game::RollRule::Roll(floor, standing, {1, 2, 1}, game::MoveDirection::Right, next);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(RollDecision);

// The board's whole accepted-roll path: the rule, the paint list and the roll tween.
void AcceptedRollOnBoard(benchmark::State& state) {
    Game game(OpenLevel(10));
    game::Chunk* board = game::ChunkManager::Instance()->CurrentChunk();
    const std::vector<game::CurrentTile> start = board->currentTiles;
    for (auto _ : state) {
        // Puts the board back on its first tiles, so that each pass asks for the same roll from
        // the same place; this copy is inside the timed part.
        board->currentTiles = start;
        benchmark::DoNotOptimize(board->CanMoveRight({1, 2, 1}));
        state.PauseTiming();
        game.engine.Step(1.0f);  // let the roll finish
        state.ResumeTiming();
    }
}
BENCHMARK(AcceptedRollOnBoard)->Unit(benchmark::kMicrosecond);

void AdvanceTenThousandTweens(benchmark::State& state) {
    engine::Engine engine;
    auto& scene = engine.GetScene();
    for (int i = 0; i < 10000; ++i) {
        auto& o = scene.CreateObject("t");
        // At 1/60 s an advance, a 1000 second tween needs 60000 advances for one pass and then
        // loops back, so none finishes and each Advance has all 10000 to work on.
        engine.GetTweens().MoveLocal(o, {0, 1, 0}, 1000.0f).SetEase(engine::Ease::OutExpo).SetLoopPingPong();
    }
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.GetTweens().Advance(1.0f / 60.0f, 1.0f / 60.0f);
}
BENCHMARK(AdvanceTenThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
