#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/kit/KitRunner.hpp"
#include "engine/gesture/SwipeRecognizer.hpp"
#include "engine/platform/App.hpp"
#include "engine/platform/gles/GlesRenderer.hpp"
#include "engine/render/DrawPacer.hpp"
#include "engine/render/DrawnFrame.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/SceneDrawList.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiEventSystem.hpp"

namespace game {
class KitOverlayView;
}

namespace engine {
class Engine;
namespace platform {
class AudioOutput;
}
}  // namespace engine

namespace app {

struct MainSceneOptions;

struct PlayOptions {
    int level = 0;              // 0: the stored level
    int picture = 0;            // from 1: start on that picture of the picture flow instead
    int coins = -1;             // from 0: a fresh store (no coins stored yet) starts with this many
    std::string dataDirectory;  // the baked atlas, sounds and picture atlases ("atlases")
    KitOptions kit;             // the publisher kit's service, ads and consent choices
    // Opens the privacy link of the consent dialog; none: the link opens nothing.
    std::function<bool(const std::string&)> openLink;
    // Opens the sound output at the player's first touch, click or key instead of at the
    // start (a page: browsers play nothing before a gesture anyway).
    bool soundOnFirstGesture = false;
    // The skin and gallery pictures and the picture levels' pack arrive after the start
    // (PicturesArrived); until then the shop and the gallery show plain cells and the flow
    // plays ordinary levels only.
    bool picturesLater = false;
    // The font packs arrive later (FontPackArrived) instead of being read from the data folder.
    bool fontPacksArrive = false;
    // The ordinary levels and the interface icons arrive after the first frame (LevelsArrived):
    // the loading screen waits for them before it builds "Main", which reads them.
    bool levelsArrive = false;
    // What the first frame does not need waits until after it (a page, where nothing runs
    // beside the start): the kit's configuration is read and its stages begin on the second
    // frame, the levels and sounds are read on the first frame after they are in (while the
    // loading screen still waits for the kit), or else when "Main" is first built. Otherwise
    // both are done while preparing.
    bool deferUntilShown = false;
    // The player's screen takes touches (a phone's page): the first-play hint says to swipe
    // rather than naming the arrow keys and the drag.
    bool touchScreen = false;
};

// The game as a player sees it: hosts the engine and the "Main" scene (BuildMainScene),
// steps and draws it each frame, feeds it swipes from touch, mouse and keys, and draws the
// HUD and the kit's overlays over it.
class PlayApp : public engine::platform::IApp {
public:
    explicit PlayApp(PlayOptions options);
    ~PlayApp() override;

    // The part of the start that needs no window: the kit, the settings, the interface atlas
    // decoded, the levels and the content. OnInit does it when nothing did it before.
    void Prepare();
    // Prepare on a thread of its own, while the window opens; OnInit waits for it. Nothing else
    // may touch the game meanwhile.
    void PrepareAsync();
    // The desktop prepares while its window opens, once there is a display to open it on.
    void OnDisplay() override { PrepareAsync(); }
    bool OnInit(int width, int height, float pixelsPerDp) override;
    void OnPointer(const engine::platform::PointerEvent& event) override;
    void OnKey(engine::platform::Key key, bool down) override;
    bool OnFrame(const engine::platform::FrameInfo& frame) override;
    bool Drew() const override { return drew_; }
    bool Quiet() const override;
    void OnExposed() override { pacer_.Invalidate(); }
    void OnShown() override;
    void OnShutdown() override;

    // Runs after each frame is drawn (before it is shown); false stops the game.
    std::function<bool(PlayApp&)> afterFrame;

    // The frame on the screen (drawn again first when the last frame drew nothing).
    engine::Bitmap ReadFrame();
    long FramesDrawn() const { return pacer_.FramesDrawn(); }
    // The language in force (two letters) and the font packs it needs, in order.
    std::string Language() const;
    // The ordinary levels and the interface icons are in the data folder now (or could not be
    // fetched): the loading screen may go on.
    void LevelsArrived() { levelsArrived_ = true; }
    // A font pack the page fetched, now at `path`; `last`: no more are coming.
    void FontPackArrived(const std::string& path, bool last);
    // A font pack the page could not fetch (offline, or a failed answer): the texts stand in
    // English, which the baked glyphs draw, until it arrives after all (FontPackArrived).
    void FontPackMissing(const std::string& name, bool last);
    int DrawCalls() const { return renderer_.DrawCallsThisFrame(); }
    long Triangles() const { return renderer_.TrianglesThisFrame(); }
    // True when a new swipe would be taken and no roll is turning.
    bool IsSettled() const;
    // True once the player can act: the board takes a swipe now, or a won level's screen (a
    // start that found the win unpaid) stands and takes taps.
    bool IsInteractive() const;
    // True when nothing moves: no roll turning and no screen switching.
    bool IsIdle() const;
    // Game time runs `scale` times as fast as the clock (the soak's quick play).
    void SetTimeScale(float scale);
    // The state hook's JSON (app/play/StateHook.hpp, docs/state-hook.md).
    std::string StateJson() const;
    // How the interface lays out `text` now: {"shaping": the shaper takes fonts, "runs":
    // [{"text", "glyphs": [ids in drawing order]}]} for its right-to-left runs.
    std::string ShapedRunsJson(std::string_view text) const;
    // Frame figures: {"frames" (stepped), "framesDrawn", "firstFrameMs" (since the app was
    // made), "cpuMsAvg", "cpuMsMax"} over the steady frames drawn (after the first 30):
    // step, draw list, GL calls.
    std::string StatsJson() const;
    // The later pictures are in the data folder's "atlases" now, and the picture levels'
    // pack in its "levels": the shop and the gallery draw them from their next showing and
    // the picture levels join the flow. False (logged) when one cannot be read.
    bool PicturesArrived();
    bool PicturesLoaded() const { return picturesLoaded_; }
    // Milliseconds from the app's making to the frame that saw the kit reach Done; -1 before.
    double KitDoneMs() const { return kitDoneMs_; }

private:
    void WatchKit();
    // The levels, sounds and picture atlases of the "Main" scene, read on first use.
    const MainSceneOptions& Content();
    void ShowPictureOnce();
    // Whether this frame is drawn: while anything moves, then until the grace has passed
    // since the last change, then only when it would show something else.
    bool DecideDraw(float dt);
    // The GL calls of the frame collected in queue_, frontQueue_ and sprites_.
    void DrawCollected();

    PlayOptions options_;
    std::thread preparing_;
    bool prepared_ = false;
    bool atlasLoaded_ = false;
    std::unique_ptr<MainSceneOptions> content_;
    bool picturesArrived_ = false;
    std::unique_ptr<KitRunner> kit_;
    std::unique_ptr<game::KitOverlayView> kitView_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::platform::AudioOutput> audio_;
    engine::platform::GlesRenderer renderer_;
    engine::MeshLibrary meshes_ = engine::MeshLibrary::Standard();
    engine::SceneDrawList drawList_{meshes_};
    engine::RenderQueue queue_;
    engine::RenderQueue frontQueue_;  // 3D objects in front of the board
    engine::SpriteBatch sprites_;
    engine::SpriteBatch background_;
    engine::UiAtlas atlas_;
    engine::GlyphCache glyphCache_;  // characters the baked atlas lacks
    // The scene's interface canvases (the kit's overlays on top), drawn over the HUD.
    std::unique_ptr<engine::UiEventSystem> uiEvents_;
    float pixelsPerDp_ = 1.0f;
    std::vector<engine::UiCanvas*> canvases_;
    engine::SwipeRecognizer swipes_;
    int width_ = 0, height_ = 0;
    bool pictureShown_ = false;
    bool levelsArrived_ = false;
    // The ordinary levels are in the data folder (from the start unless they arrive later).
    bool LevelsIn() const { return levelsArrived_ || !options_.levelsArrive; }
    std::vector<std::string> packsMissing_;
    bool picturesLoaded_ = true;
    std::shared_ptr<engine::SpriteAtlas> closedAtlas_, spongesAtlas_;
    engine::DrawPacer pacer_;
    engine::DrawnFrame drawnFrame_;
    glm::mat4 camera_{1.0f};
    double clock_ = 0;  // seconds of frames stepped
    bool drew_ = false;
    double createdAt_ = 0, firstFrameMs_ = -1, kitDoneMs_ = -1, cpuMsTotal_ = 0, cpuMsMax_ = 0;
    long frames_ = 0, steadyFrames_ = 0;
};

}  // namespace app
