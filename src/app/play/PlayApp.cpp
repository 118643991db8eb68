#include "app/play/PlayApp.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/play/CameraProjection.hpp"
#include "app/play/Framing.hpp"
#include "app/play/StateHook.hpp"
#include "app/scene/Content.hpp"
#include "app/scene/InterfaceScene.hpp"
#include "app/scene/MainScene.hpp"
#include "app/scene/SimState.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Haptics.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StartMarks.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/platform/AudioOutput.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Memory.hpp"
#include "engine/platform/Shaper.hpp"
#include "engine/ui/FontPacks.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "engine/ui/Utf8.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/WonLevel.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/KitOverlayView.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/Game.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/screens/LoadingScreen.hpp"

namespace app {

using namespace engine;

namespace {

// Glyphs made after each frame: a few, and stopped after a couple of milliseconds, so
// a screen of new characters fills in over a few frames rather than stalling one.
constexpr int GLYPHS_PER_FRAME = 24;
constexpr double GLYPH_MS_PER_FRAME = 4.0;
constexpr long RETURN_MEMORY_FRAMES = 120;
constexpr glm::vec4 SKY{0.55f, 0.79f, 0.96f, 1.0f};
constexpr glm::vec4 SKY_TOP{0.47f, 0.74f, 0.97f, 1.0f};
constexpr glm::vec4 SKY_BOTTOM{0.80f, 0.91f, 0.99f, 1.0f};

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

game::Game* FindGame(Scene& scene) {
    GameObject* o = scene.FindRoot("Game");
    return o ? o->GetComponent<game::Game>() : nullptr;
}

}  // namespace

PlayApp::PlayApp(PlayOptions options) : options_(std::move(options)), createdAt_(NowMs()) {}

PlayApp::~PlayApp() {
    // A window that never opened never called OnInit: the start-up thread still writes
    // into this object until it ends.
    if (preparing_.joinable()) preparing_.join();
    // The scene goes before the sound output its sources play on, and before the kit its
    // managers report to; the kit's view before the kit.
    uiEvents_.reset();
    engine_.reset();
    kitView_.reset();
    kit_.reset();
    audio_.reset();
}

void PlayApp::PrepareAsync() {
    if (prepared_ || preparing_.joinable()) return;
    preparing_ = std::thread([this] { Prepare(); });
}

void PlayApp::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    // The kit starts first and goes on in the background: its configuration fetch and its
    // stages are polled each frame, and the first board never waits for them.
    StartMarks::Mark("prepare");
    platform::ReturnFreedMemory();  // from the start: large freed blocks go back at once
    // What a run stopped mid-write left beside the settings, the kit's storage and its cache.
    Files().RemoveStaleTemporaries(options_.kit.dataDir.value_or(Files().DataDirectory()));
    kit_ = std::make_unique<KitRunner>(options_.kit, options_.openLink);
    StartMarks::Mark("kit made");
    kit_->Attach();
    if (!options_.deferUntilShown) kit_->Init();
    StartMarks::Mark("kit started");
    // Decoded here, sent to the GPU once there is a context.
    atlasLoaded_ = atlas_.Load(options_.dataDirectory);
    StartMarks::Mark("atlas");
    // The platform's shaper: linked in natively; on a page it takes fonts once it arrives.
    glyphCache_.SetShaper(platform::PlatformShaper());
    if (options_.fontPacksArrive)
        glyphCache_.SetWaitingForFonts(true);
    else
        AddFontPacks(glyphCache_, options_.dataDirectory + "/fonts", Language());
    atlas_.SetGlyphCache(&glyphCache_);
    StartMarks::Mark("fonts");
    queue_.Reserve(2048);
    frontQueue_.Reserve(64);
    sprites_.Reserve(4096);
    canvases_.reserve(16);
    background_.Reserve(1);

    // Sound output opens after the first frame (or, on a page, at the first gesture): nothing
    // sounds before it, and opening a device can take a while.
    audio_ = std::make_unique<platform::AudioOutput>();

    Engine::Options engineOptions;
    // --data moves the whole data folder: the player's progress beside the kit's files.
    engineOptions.prefsFile = options_.kit.dataDir.value_or(Files().DataDirectory()) / "prefs.json";
    engineOptions.seed = static_cast<std::uint64_t>(options_.kit.seed.value_or(1));
    engine_ = std::make_unique<Engine>(engineOptions);
    StartMarks::Mark("settings");
    if (options_.level > 0) game::ChunkManager::SetCurrentPlayerLevel(options_.level);
    // A start told which level or picture to play plays it, rather than a win left unpaid.
    if (options_.level > 0 || options_.picture > 0) game::WonLevel::Clear();
    // For trying the shop: a store that already holds a balance keeps it (a reload does not refill).
    if (options_.coins >= 0 && !engine_->GetPrefs().HasKey(game::PlayerManager::COINS_KEY))
        game::PlayerManager::SetCoins(options_.coins);
    picturesLoaded_ = !options_.picturesLater;
    if (!options_.deferUntilShown) Content();
    // The start-up scene shows the kit's progress, then loads "Main" itself.
    engine_->RegisterScene("Loading", [this](Scene& scene) {
        game::LoadingScreen& loading = BuildLoadingScene(scene);
        loading.held = [this] { return !LevelsIn(); };
    });
    engine_->RegisterScene("Main", [this](Scene& scene) {
        BuildMainScene(scene, Content());
        StartMarks::Mark("main built");
    });
    StartMarks::Mark("prepared");
}

bool PlayApp::OnInit(int width, int height, float pixelsPerDp) {
    if (preparing_.joinable())
        preparing_.join();
    else
        Prepare();
    StartMarks::Mark("init");
    width_ = width;
    height_ = height;
    if (!renderer_.Init()) return false;
    renderer_.SetSamples(4);
    StartMarks::Mark("shaders");
    // Meshes built on demand start as empty stand-ins; a frame that draws one builds it.
    for (const auto& m : meshes_.Entries()) renderer_.UploadMesh(m.data, m.blob);
    if (atlasLoaded_) renderer_.UploadAtlas(atlas_.Pixels().rgba.data(), atlas_.Pixels().width, atlas_.Pixels().height);
    atlas_.ReleasePixels();  // the GPU's copy is the one drawn
    StartMarks::Mark("uploads");
    Haptics::SetBackend(platform::PlayHaptic);
    if (!engine_->LoadScene("Loading")) return false;
    StartMarks::Mark("loading scene");

    uiEvents_ = std::make_unique<UiEventSystem>(engine_->GetScene());
    swipes_.SetPixelsPerDp(pixelsPerDp);
    pixelsPerDp_ = pixelsPerDp > 0.0f ? pixelsPerDp : 1.0f;
    swipes_.SetOverUiTest([this](Vec2 p) { return uiEvents_->IsPointerOverUi(p); });
    game::GUIScreenManager::SetCurrentEventSystem(uiEvents_.get());
    // Over everything: the banner, the full-screen demo ad and the consent dialog, on a
    // canvas kept across scene loads.
    kitView_ = std::make_unique<game::KitOverlayView>(game::KitOverlayView::CreateCanvas(engine_->GetScene()),
                                                      kit_->Network(), game::PublisherKit::consentDialog());
    StartMarks::Mark("kit view");
    return true;
}

const MainSceneOptions& PlayApp::Content() {
    if (!content_) {
        content_ = std::make_unique<MainSceneOptions>(LoadGameContent(options_.dataDirectory, options_.picturesLater));
        content_->advanceDelay = -1.0f;  // the level-complete screen waits for the player
        content_->tutorial = true;
        content_->touchScreen = options_.touchScreen;
        closedAtlas_ = content_->closedAtlas;
        spongesAtlas_ = content_->spongesAtlas;
        // Pictures that came before the content was read are read into it now.
        if (picturesArrived_ && !PicturesArrived())
            Log::Error("the shop and gallery pictures cannot be read; they show plain cells");
        StartMarks::Mark("content");
    }
    return *content_;
}

bool PlayApp::PicturesArrived() {
    picturesArrived_ = true;
    const std::filesystem::path folder = std::filesystem::path(options_.dataDirectory) / "atlases";
    bool all = true;
    for (auto* atlas : {closedAtlas_.get(), spongesAtlas_.get()})
        if (atlas && !atlas->texture) all = LoadAtlasPicture(*atlas, folder) && all;
    // Content read before the pack was there has no picture levels: they join now (content
    // read later finds the pack itself).
    if (content_ && content_->picture.empty()) {
        content_->picture = LoadPictureLevels(options_.dataDirectory);
        if (content_->picture.empty() ||
            (game::ChunkManager::Instance() && !AddPictureLevels(engine_->GetScene(), content_->picture)))
            all = false;
    }
    picturesLoaded_ = all;
    return all;
}

std::string PlayApp::Language() const {
    return game::PublisherKit::textLanguage();
}

void PlayApp::FontPackArrived(const std::string& path, bool last) {
    if (!path.empty()) glyphCache_.AddFontFile(path);
    if (last) glyphCache_.SetWaitingForFonts(false);
    const std::string name = std::filesystem::path(path).filename().string();
    std::erase(packsMissing_, name);
    if (packsMissing_.empty() && game::PublisherKit::textsInEnglish()) {
        Log::Infof("fonts/{}: arrived; the texts are in their own language again", name);
        game::PublisherKit::setTextsInEnglish(false);
    }
}

void PlayApp::FontPackMissing(const std::string& name, bool last) {
    if (std::find(packsMissing_.begin(), packsMissing_.end(), name) == packsMissing_.end())
        packsMissing_.push_back(name);
    if (last) glyphCache_.SetWaitingForFonts(false);
    if (!game::PublisherKit::textsInEnglish()) {
        Log::Warningf("fonts/{}: could not be fetched; the texts are in English until it arrives", name);
        game::PublisherKit::setTextsInEnglish(true);
    }
}

void PlayApp::ShowPictureOnce() {
    if (options_.picture <= 0 || pictureShown_) return;
    auto* flow = game::ChunkManager::Instance();
    if (!flow || !flow->CurrentChunk()) return;  // "Main" and its first board are not up yet
    pictureShown_ = true;
    if (!flow->ShowBonusChunk(options_.picture - 1))
        Log::Errorf("picture {}: there is no such picture level; playing the level", options_.picture);
}

void PlayApp::WatchKit() {
    if (kitDoneMs_ >= 0 || !game::PublisherKit::isInitialized()) return;
    kitDoneMs_ = NowMs() - createdAt_;
    // Whole milliseconds, written as integers: formatting a fraction takes code paths that
    // depend on the value, which a page's list of its start's code cannot foresee.
    Log::Infof("publisher kit done {} ms after start (configuration: {})", std::lround(kitDoneMs_),
               game::PublisherKit::remoteConfigManager().source());
}

void PlayApp::OnPointer(const platform::PointerEvent& e) {
    if (audio_) audio_->Start();
    pacer_.Invalidate();
    switch (e.kind) {
        case platform::PointerEvent::Kind::Down:
            uiEvents_->PointerDown(e.finger, e.position);
            swipes_.PointerDown(e.finger, e.position);
            break;
        case platform::PointerEvent::Kind::Move:
            uiEvents_->PointerMove(e.finger, e.position);
            swipes_.PointerMove(e.finger, e.position);
            break;
        case platform::PointerEvent::Kind::Up:
            uiEvents_->PointerUp(e.finger, e.position);
            swipes_.PointerUp(e.finger, e.position);
            break;
        case platform::PointerEvent::Kind::Cancel:
            uiEvents_->PointerCancel(e.finger);
            swipes_.PointerCancel(e.finger);
            break;
    }
}

void PlayApp::OnKey(platform::Key key, bool down) {
    if (audio_) audio_->Start();
    pacer_.Invalidate();
    if (!down) return;
    SwipeDirection d = SwipeDirection::None;
    switch (key) {
        case platform::Key::Left:
            d = SwipeDirection::Left;
            break;
        case platform::Key::Right:
            d = SwipeDirection::Right;
            break;
        case platform::Key::Up:
            d = SwipeDirection::Up;
            break;
        case platform::Key::Down:
            d = SwipeDirection::Down;
            break;
        default:
            return;
    }
    swipes_.KeySwipe(d, {static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f});
}

bool PlayApp::OnFrame(const platform::FrameInfo& frame) {
    const double started = NowMs();
    const float pixelsPerDp = frame.pixelsPerDp > 0.0f ? frame.pixelsPerDp : 1.0f;
    if (frame.width != width_ || frame.height != height_ || pixelsPerDp != pixelsPerDp_) pacer_.Invalidate();
    width_ = frame.width;
    height_ = frame.height;
    swipes_.SetPixelsPerDp(frame.pixelsPerDp);
    pixelsPerDp_ = pixelsPerDp;
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    SetCameraAspect(engine_->GetScene(), aspect);
    // The board is framed in what the screen shown leaves free, on every screen shape.
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    SizeCanvases(engine_->GetScene(), screen, pixelsPerDp_);
    FrameBoard(engine_->GetScene(), screen, PlayAreaOf(engine_->GetScene(), screen));
    const bool first = frames_ == 0;
    if (frames_ == 1 && options_.deferUntilShown) {
        kit_->Init();
        StartMarks::Mark("kit started");
    }
    kit_->Update(frame.dt);
    if (first) StartMarks::Mark("kit update");
    // Read while the loading screen waits on the kit's stages, "Main" is built without it.
    if (frames_ >= 2 && options_.deferUntilShown && !content_ && LevelsIn()) Content();
    WatchKit();
    engine_->Step(frame.dt);
    PlaceChest(engine_->GetScene(), screen);
    ShowPictureOnce();
    if (first) StartMarks::Mark("step");

    queue_.Clear();
    frontQueue_.Clear();
    drawList_.Collect(engine_->GetScene(), engine_->GetTime().time, queue_, frontQueue_);
    queue_.Finish();
    frontQueue_.Finish();
    if (first) StartMarks::Mark("draw list");
    for (const RenderQueue* q : {&queue_, &frontQueue_})
        for (const DrawBatch& b : q->Batches())
            if (b.mesh >= 0 && !meshes_.IsBuilt(b.mesh)) {
                const auto& entry = meshes_.Entries()[static_cast<std::size_t>(b.mesh)];
                renderer_.ReplaceMesh(b.mesh, meshes_.Build(b.mesh), entry.blob);
            }
    if (first) StartMarks::Mark("meshes built");
    camera_ = CameraMatrix(engine_->GetScene(), aspect);
    kitView_->Refresh();
    sprites_.Clear();
    UiCanvas::Collect(engine_->GetScene(), canvases_);
    for (UiCanvas* c : canvases_) {
        c->SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
        c->Draw(atlas_, sprites_);
    }
    if (first) StartMarks::Mark("collect");
    drew_ = DecideDraw(frame.dt);
    if (drew_) DrawCollected();
    if (first) StartMarks::Mark("draw");
    // Glyphs the texts just asked for are made after the frame, a few at a time; they draw
    // from the next frame on.
    glyphCache_.Pump(GLYPHS_PER_FRAME, GLYPH_MS_PER_FRAME);
    const double ended = NowMs();
    if (++frames_ == 1) {
        StartMarks::Mark("drawn");
    } else if (frames_ <= 3) {
        StartMarks::Mark(frames_ == 2 ? "frame 2 drawn" : "frame 3 drawn");
    } else if (frames_ > 30 && drew_) {
        ++steadyFrames_;
        cpuMsTotal_ += ended - started;
        cpuMsMax_ = std::max(cpuMsMax_, ended - started);
    }
    // The GL driver's scratch memory of a busy frame is freed but kept by the C allocator, so
    // the resident size would climb in steps with each new busiest frame: handed back every
    // two seconds (outside the frame's timing).
    if (frames_ % RETURN_MEMORY_FRAMES == 0) platform::ReturnFreedMemory();
    if (afterFrame) return afterFrame(*this);
    return true;
}

bool PlayApp::DecideDraw(float dt) {
    clock_ += static_cast<double>(dt);
    // The engine knows what moves by itself (tweens, particles, faces, glyphs on their way);
    // anything else that changes the screen shows in the frame's data.
    const bool moving = engine_->GetTweens().AnyMoving() || drawList_.Animating() || glyphCache_.Pending() > 0;
    const DrawnFrame::View view{queue_, frontQueue_, sprites_, camera_, width_, height_};
    const bool changed = moving || drawnFrame_.Differs(view);
    const bool draw = pacer_.Decide(changed, clock_);
    // What moves is not kept (it changes on the next frame anyway): the first still frame
    // differs from what was kept before, is drawn and kept.
    if (draw && !moving) drawnFrame_.Keep(view);
    if (moving) drawnFrame_.Forget();
    return draw;
}

bool PlayApp::Quiet() const {
    return pacer_.Quiet(clock_);
}

void PlayApp::DrawCollected() {
    renderer_.BeginFrame(width_, height_, SKY);
    background_.Clear();
    background_.AddGradient({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, atlas_.White().uv, SKY_TOP,
                            SKY_BOTTOM);
    renderer_.DrawSprites(background_, width_, height_);
    renderer_.DrawQueue(queue_, camera_, {});
    if (!frontQueue_.Instances().empty()) {
        renderer_.ClearDepth();
        renderer_.DrawQueue(frontQueue_, camera_, {});
    }
    renderer_.DrawSprites(sprites_, width_, height_);
    renderer_.EndFrame();
}

void PlayApp::OnShown() {
    if (frames_ == 1) {
        StartMarks::Mark("shown");
        firstFrameMs_ = NowMs() - createdAt_;
        Log::Infof("first frame {} ms after start", std::lround(firstFrameMs_));
        Log::Infof("start-up: {}", StartMarks::Text(-1));
        if (!options_.soundOnFirstGesture) audio_->Start();
    } else if (frames_ == 3) {
        // Multisampling starts on the second frame: what it costs shows here.
        StartMarks::Mark("frame 3 shown");
        Log::Infof("the first three frames: {}", StartMarks::Text(-1));
    } else if (frames_ == 2) {
        StartMarks::Mark("frame 2 shown");
    }
}

std::string PlayApp::StatsJson() const {
    nlohmann::json s;
    s["frames"] = frames_;
    s["framesDrawn"] = pacer_.FramesDrawn();
    s["firstFrameMs"] = firstFrameMs_;
    s["cpuMsAvg"] = steadyFrames_ ? cpuMsTotal_ / static_cast<double>(steadyFrames_) : 0.0;
    s["cpuMsMax"] = cpuMsMax_;
    s["samples"] = renderer_.SamplesInUse();
    s["startup"] = nlohmann::json::parse(StartMarks::Json());
    return s.dump();
}

void PlayApp::OnShutdown() {
    Log::Infof("frame figures: {}", StatsJson());
    Haptics::SetBackend(nullptr);
}

bool PlayApp::IsSettled() const {
    // Settled: the main screen is up over a board, and the block takes a swipe now.
    auto* game = FindGame(engine_->GetScene());
    auto* sponge = game::CharacterManager::Instance();
    auto* flow = game::ChunkManager::Instance();
    auto* screens = game::GUIScreenManager::Instance();
    const bool onMain =
        screens && game::GUIScreenManager::CurrentScreenId == game::ScreenId::Main && !screens->IsInTransition();
    return game && onMain && flow && flow->CurrentChunk() && game->CanSwipe() && !(sponge && sponge->IsRolling());
}

bool PlayApp::IsInteractive() const {
    auto* screens = game::GUIScreenManager::Instance();
    return IsSettled() || (screens && game::GUIScreenManager::CurrentScreenId == game::ScreenId::Congrat &&
                           !screens->IsInTransition());
}

bool PlayApp::IsIdle() const {
    auto* sponge = game::CharacterManager::Instance();
    auto* screens = game::GUIScreenManager::Instance();
    return screens && !screens->IsInTransition() && !(sponge && sponge->IsRolling());
}

void PlayApp::SetTimeScale(float scale) {
    if (engine_) engine_->SetTimeScale(scale);
}

std::string PlayApp::StateJson() const {
    return StateHookJson({kitDoneMs_, uiEvents_.get(), pixelsPerDp_, picturesLoaded_, glyphCache_.Pending(),
                          glyphCache_.WaitingForFonts(), pacer_.FramesDrawn(), Quiet()});
}

std::string PlayApp::ShapedRunsJson(std::string_view text) const {
    nlohmann::json runs = nlohmann::json::array();
    for (const ShapedRun& run : ShapedRuns(atlas_, text)) {
        std::string utf8;
        for (char32_t cp : run.text) AppendUtf8(utf8, cp);
        runs.push_back({{"text", utf8}, {"glyphs", run.glyphs}});
    }
    return nlohmann::json{{"shaping", platform::ShaperLoaded()}, {"runs", runs}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Bitmap PlayApp::ReadFrame() {
    // After a frame that drew nothing the window's back buffer holds no defined picture.
    if (!drew_) {
        DrawCollected();
        drew_ = true;
    }
    Bitmap image;
    image.width = width_;
    image.height = height_;
    renderer_.ReadPixels(width_, height_, image.rgba);
    return image;
}

}  // namespace app
