#pragma once
#include "engine/platform/App.hpp"
#include "engine/platform/gles/GlesRenderer.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/SpriteBatch.hpp"

#include <functional>
#include <memory>
#include <string>

namespace app {

struct PlayOptions {
    int level = 0;  // 0: the stored level
};

// The game as a player sees it: the engine and the "Main" scene, stepped and drawn each
// frame, fed with swipes from touch, mouse and keys.
class PlayApp : public engine::platform::IApp {
public:
    explicit PlayApp(PlayOptions options);
    ~PlayApp() override;

    bool OnInit(int width, int height, float pixelsPerDp) override;
    void OnPointer(const engine::platform::PointerEvent& event) override;
    void OnKey(engine::platform::Key key, bool down) override;
    bool OnFrame(const engine::platform::FrameInfo& frame) override;

    // Runs after each frame is drawn (before it is shown); the desktop hooks use it.
    std::function<bool(PlayApp&)> afterFrame;

    engine::Image ReadFrame() const;
    // The board as `tumble sim` prints it, plus "level".
    std::string StateJson() const;
    int DrawCalls() const { return renderer_.DrawCallsThisFrame(); }

private:
    PlayOptions options_;
    engine::platform::GlesRenderer renderer_;
    engine::RenderQueue queue_;
    engine::SpriteBatch sprites_;
    int width_ = 0, height_ = 0;
    int boxMesh_ = -1, spongeMesh_ = -1, shadowMesh_ = -1;
};

}  // namespace app
