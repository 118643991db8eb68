#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshLibrary.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/SceneDrawList.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/UiAtlas.hpp"

namespace engine {
class Engine;
class UiCanvas;
}  // namespace engine

namespace bench {

// CPU per frame, split as the front end spends it.
struct FrameFigures {
    long frames = 0;
    double logicMs = 0;      // the engine's step and the board's framing
    double interfaceMs = 0;  // the canvases laid out and batched
    double drawListMs = 0;   // the scene turned into sorted instance batches
    double TotalMs() const { return logicMs + interfaceMs + drawListMs; }
};

// An open square board of `side` x `side` floor tiles with the start in its middle.
std::string OpenBoardJson(int side);

// The game's "Main" scene with its interface, headless, on a large open board, stepped and
// drawn as the played game does each frame except for the GL calls: the sponge rolls
// right, left, down and up again and again, so it never leaves the board nor finishes it.
class FrameLoop {
public:
    static constexpr int SIDE = 16;         // larger than any shipped level (13 x 13)
    static constexpr int SWIPE_EVERY = 24;  // frames: a roll and its cooldown fit in between
    // Frames until every mesh, canvas and roll direction has been seen and the main
    // screen's skip offer has been asked for (12 seconds in).
    static constexpr int WARM_FRAMES = 13 * 60;

    explicit FrameLoop(int side = SIDE);
    ~FrameLoop();

    // One frame; its CPU time is added to the figures.
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A level change as the claim button makes it, the large board again: the longest of
    // the change's frame and the `frames` after it, in milliseconds of CPU.
    double LevelChangeWorstMs(int frames = 30);
    const FrameFigures& Figures() const { return figures_; }
    void ResetFigures() { figures_ = {}; }

    const engine::RenderQueue& World() const { return world_; }
    const engine::SpriteBatch& Sprites() const { return sprites_; }
    engine::Engine& Engine() { return *engine_; }
    // Level changes seen since the loop started (a fall off the board restarts the level).
    int LevelChanges() const { return levelChanges_; }

    // One line of figures, the same natively and in WebAssembly.
    std::string Report(const std::string& build) const;

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::MeshLibrary meshes_ = engine::MeshLibrary::Standard();
    engine::SceneDrawList drawList_{meshes_};
    engine::RenderQueue world_, front_;
    engine::UiAtlas atlas_;
    engine::SpriteBatch sprites_;
    std::vector<engine::UiCanvas*> canvases_;
    FrameFigures figures_;
    long frame_ = 0;
    int levelChanges_ = 0;
    std::uint32_t levelToken_ = 0;
};

}  // namespace bench
