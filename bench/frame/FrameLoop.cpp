/*
 * Runs the game's main scene without a window and times the CPU work of each frame in three parts.
 * The constructor builds the scene from a generated board, and each frame then raises a swipe when
 * one is due, steps the engine, collects the world's draw lists and lays the canvases out into a
 * sprite batch. The queues and the sprite batch are members that are cleared and refilled, so
 * after a frame they still hold what it drew, and the report reads its instance and quad counts
 * from them. Times add up in the figures until they are reset.
 */
#include "FrameLoop.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "app/play/Framing.hpp"
#include "app/scene/InterfaceScene.hpp"
#include "app/scene/MainScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/gesture/Gesture.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace bench {

namespace {

constexpr float FRAME_DT = 1.0f / 60.0f;
constexpr float SCREEN_W = 1080.0f, SCREEN_H = 1920.0f;

// The frame thread's CPU time where the system keeps one, so a busy machine's other work
// does not count; the wall clock in WebAssembly.
double NowMs() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    // If the thread clock cannot be read, control drops through to the steady clock below.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
#endif
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The interface atlas's layout without its pictures: a white sprite, a panel and the glyphs
// the texts draw ("?" for the ones it lacks), so the bench needs no baked data.
void LoadBenchAtlas(engine::UiAtlas& atlas) {
    engine::UiAtlasTable table;
    table.width = table.height = 64;
    table.size = 20;
    table.ascent = 16;
    table.descent = -4;
    table.sprites = {{"white", 0, 0, 4, 4, 0}, {"panel", 8, 0, 40, 40, 10}};
    table.glyphs = {{U'A', 0, 0, 10, 10, 10, 10, 0, -10, 10},
                    {U'?', 0, 0, 10, 10, 10, 10, 0, -10, 10},
                    {U' ', 0, 0, 0, 0, 0, 0, 0, 0, 10}};
    engine::Bitmap image;
    image.width = image.height = 64;
    // Four bytes a pixel, all 255: 64 x 64 x 4 = 16,384 bytes of opaque white.
    image.rgba.assign(64 * 64 * 4, 255);
    atlas.Load(table, image, "bench atlas");
}

// Each direction is followed by its opposite, so a pair of rolls undoes itself and a full cycle
// ends where it began.
constexpr engine::SwipeDirection CYCLE[] = {engine::SwipeDirection::Right, engine::SwipeDirection::Left,
                                            engine::SwipeDirection::Down, engine::SwipeDirection::Up};

}  // namespace

// Every cell of the matrix is 1. The start uses integer division, so a side of 16 puts it at 8, 8.
std::string OpenBoardJson(int side) {
    nlohmann::json m = nlohmann::json::array();
    for (int r = 0; r < side; ++r) m.push_back(std::vector<int>(static_cast<std::size_t>(side), 1));
    return nlohmann::json{
        {"rows", side}, {"columns", side}, {"chunkMatrix", m}, {"startTile", {{"x", side / 2}, {"y", side / 2}}}}
        .dump();
}

FrameLoop::FrameLoop(int side) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    game::PublisherKit::ResetForTests();
    game::PublisherKit::gameConfig().flowJson = "[0]";
    engine_ = std::make_unique<engine::Engine>();
    app::MainSceneOptions options;
    options.ordinary.push_back({"Large", "bench", OpenBoardJson(side), false});
    // The options are captured by value because the scene builder is kept by the engine and must
    // not refer to this constructor's local.
    engine_->RegisterScene("Main", [options](engine::Scene& s) {
        app::BuildMainScene(s, options);
        app::BuildInterface(s);
    });
    engine_->LoadScene("Main");
    // Subscribed after the scene is loaded, so a level change raised while loading is not counted.
    levelToken_ = game::ChunkManager::OnLevelChanged().Subscribe([this] { ++levelChanges_; });
    LoadBenchAtlas(atlas_);
    world_.Reserve(2048);
    front_.Reserve(64);
    sprites_.Reserve(4096);
    canvases_.reserve(16);
}

FrameLoop::~FrameLoop() {
    // The event is reached statically and can outlive this object, while its handler holds `this`;
    // it has to be removed before the members go.
    game::ChunkManager::OnLevelChanged().Unsubscribe(levelToken_);
    // The engine is destroyed here by hand so that the scene is gone before the kit is reset.
    engine_.reset();
    game::PublisherKit::ResetForTests();
}

void FrameLoop::Frame() {
    const engine::Vec2 screen{SCREEN_W, SCREEN_H};
    // With a swipe every 24 frames, frame 0 goes right, 24 left, 48 down, 72 up and 96 right
    // again. The swipe is raised before the first clock reading, so the work its handlers do at
    // once is not in the figures.
    if (frame_ % SWIPE_EVERY == 0) {
        engine::Gesture g;
        g.direction = CYCLE[(frame_ / SWIPE_EVERY) % 4];
        g.screenPosition = screen * 0.5f;
        engine::Gestures::OnSwipe().Raise(g);
    }
    ++frame_;
    const double t0 = NowMs();
    engine::Scene& scene = engine_->GetScene();
    // Framing runs before the step and inside the logic time.
    app::FrameBoard(scene, screen, app::PlayAreaOf(scene, screen));
    engine_->Step(FRAME_DT);
    const double t1 = NowMs();

    world_.Clear();
    front_.Clear();
    drawList_.Collect(engine_->GetScene(), engine_->GetTime().time, world_, front_);
    world_.Finish();
    front_.Finish();
    const double t2 = NowMs();

    sprites_.Clear();
    engine::UiCanvas::Collect(engine_->GetScene(), canvases_);
    for (engine::UiCanvas* c : canvases_) {
        c->SetScreenSize(screen);
        c->Draw(atlas_, sprites_);
    }
    const double t3 = NowMs();

    // Neighbouring parts share a clock reading, so the three add up to the whole span from t0 to
    // t3.
    ++figures_.frames;
    figures_.logicMs += t1 - t0;
    figures_.drawListMs += t2 - t1;
    figures_.interfaceMs += t3 - t2;
}

// The loop bound is inclusive: 30 gives 31 frames, the first of which also carries the building of
// the new board. These frames are added to the running figures too.
double FrameLoop::LevelChangeWorstMs(int frames) {
    game::ChunkManager::SetCurrentPlayerLevel(0);  // the next level is the large board again
    double worst = 0.0;
    for (int i = 0; i <= frames; ++i) {
        const double started = NowMs();
        if (i == 0) game::ChunkManager::Instance()->GenerateNextChunk();
        Frame();
        worst = std::max(worst, NowMs() - started);
    }
    return worst;
}

std::string FrameLoop::Report(const std::string& build) const {
    // With no frames yet the divisor is 1, so the line shows zeros instead of dividing by zero.
    // Totals are in milliseconds: 1,560 ms over 780 frames prints as 2000.0 us.
    const double n = figures_.frames > 0 ? static_cast<double>(figures_.frames) : 1.0;
    char line[320];
    std::snprintf(line, sizeof line,
                  "frame (%s, %dx%d board, rolling): %.1f us per frame: logic_us=%.1f ui_us=%.1f drawlist_us=%.1f "
                  "over %ld frames; %zu instances in %zu batches, %zu quads",
                  build.c_str(), SIDE, SIDE, 1000.0 * figures_.TotalMs() / n, 1000.0 * figures_.logicMs / n,
                  1000.0 * figures_.interfaceMs / n, 1000.0 * figures_.drawListMs / n, figures_.frames,
                  world_.Instances().size(), world_.Batches().size(), sprites_.Vertices().size() / 4);
    return line;
}

}  // namespace bench
