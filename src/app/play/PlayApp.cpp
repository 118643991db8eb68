#include "app/play/PlayApp.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "app/play/Framing.hpp"
#include "app/play/StateHook.hpp"
#include "app/scene/MainScene.hpp"
#include "app/scene/ProgressContent.hpp"
#include "app/scene/SimState.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Haptics.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/FileSystem.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/openal/OpenALOutput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/ConsentDialog.hpp"
#include "game/publisher/KitOverlayView.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/publisher/RemoteConfigManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/Game.hpp"

namespace app {

using namespace engine;

namespace {

constexpr glm::vec4 SKY{0.55f, 0.79f, 0.96f, 1.0f};
constexpr glm::vec4 SKY_TOP{0.47f, 0.74f, 0.97f, 1.0f};
constexpr glm::vec4 SKY_BOTTOM{0.80f, 0.91f, 0.99f, 1.0f};
constexpr float DESIGN_FOV_DEGREES = 62.0f;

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
    // The scene goes before the sound output its sources play on, and before the kit its
    // managers report to; the kit's view before the kit.
    uiEvents_.reset();
    engine_.reset();
    kitView_.reset();
    kit_.reset();
    audio_.reset();
}

bool PlayApp::OnInit(int width, int height, float pixelsPerDp) {
    width_ = width;
    height_ = height;
    // The kit starts first and goes on in the background: its configuration fetch and its
    // stages are polled each frame, and the first board never waits for them.
    kit_ = std::make_unique<KitRunner>(options_.kit, options_.openLink);
    kit_->Start();
    if (!renderer_.Init()) return false;
    for (const auto& m : meshes_.Entries()) renderer_.UploadMesh(m.data, m.blob);
    if (atlas_.Load(options_.dataDirectory))
        renderer_.UploadAtlas(atlas_.Pixels().rgba.data(), atlas_.Pixels().width, atlas_.Pixels().height);
    queue_.Reserve(2048);
    frontQueue_.Reserve(64);
    sprites_.Reserve(4096);
    canvases_.reserve(16);
    background_.Reserve(1);

    Haptics::SetBackend(platform::PlayHaptic);
    audio_ = std::make_unique<platform::OpenALOutput>();
    audio_->Install();

    Engine::Options engineOptions;
    // --data moves the whole data folder: the player's progress beside the kit's files.
    engineOptions.prefsFile = options_.kit.dataDir.value_or(platform::DataDirectory()) / "prefs.json";
    engineOptions.seed = static_cast<std::uint64_t>(options_.kit.seed.value_or(1));
    engine_ = std::make_unique<Engine>(engineOptions);
    if (options_.level > 0) game::ChunkManager::SetCurrentPlayerLevel(options_.level);
    MainSceneOptions sceneOptions = DefaultSceneOptions();
    LoadAtlases(sceneOptions, std::filesystem::path(options_.dataDirectory) / "atlases");
    engine_->RegisterScene("Main", [this, sceneOptions](Scene& scene) {
        BuildMainScene(scene, sceneOptions);
        AddAudio();
        auto& confetti = scene.CreateObject("WinConfetti").AddComponent<ParticleSystem>("confetti");
        confetti.playOnEnable = false;
        confetti.Stop();  // adding it to an active object already started it
        confetti.duration = 2.6f;
        confetti_ = confetti.OwnerId();
    });
    if (!engine_->LoadScene("Main")) return false;

    uiEvents_ = std::make_unique<UiEventSystem>(engine_->GetScene());
    swipes_.SetPixelsPerDp(pixelsPerDp);
    swipes_.SetOverUiTest([this](Vec2 p) { return uiEvents_->IsPointerOverUi(p) || events_.IsPointerOverUi(p); });
    canvas_.SetMaxAspect(9.0f / 16.0f);  // the HUD stays a portrait one on wide screens
    BuildHud();
    // Over everything: the banner, the full-screen demo ad and the consent dialog, on a
    // canvas kept across scene loads.
    kitView_ = std::make_unique<game::KitOverlayView>(game::KitOverlayView::CreateCanvas(engine_->GetScene()),
                                                      kit_->Network(), game::PublisherKit::consentDialog());
    return true;
}

void PlayApp::WatchKit() {
    if (kitDoneMs_ >= 0 || !game::PublisherKit::isInitialized()) return;
    kitDoneMs_ = NowMs() - createdAt_;
    Log::Infof("publisher kit done {:.0f} ms after start (configuration: {})", kitDoneMs_,
               game::PublisherKit::remoteConfigManager().source());
}

void PlayApp::AddAudio() {
    Scene& scene = engine_->GetScene();
    GameObject& root = scene.CreateObject("Audio");
    auto& sounds = root.AddComponent<game::SoundManager>();
    GameObject& click = scene.CreateObject("ButtonClickSource", &root);
    click.AddComponent<AudioSource>();
    GameObject& chest = scene.CreateObject("ChestSource", &root);
    auto& chestSource = chest.AddComponent<AudioSource>();
    scene.CreateObject("SoundSources", &root).AddComponent<AudioSource>();
    scene.CreateObject("SoundSourcesTwo", &root).AddComponent<AudioSource>();
    sounds.buttonClickSourceObject = click.Id();

    auto load = [&](const char* file) -> AudioClipPtr {
        const std::string path = options_.dataDirectory + "/sounds/" + file;
        std::string error;
        auto bytes = platform::ReadFile(path, &error);
        if (!bytes) {
            Log::Errorf("{}: cannot read ({})", path, error);
            return nullptr;
        }
        return ParseWav(*bytes, path);
    };
    auto clips = [&](std::initializer_list<const char*> files) {
        std::vector<AudioClipPtr> out;
        for (const char* f : files)
            if (auto c = load(f)) out.push_back(std::move(c));
        return out;
    };
    sounds.sounds = {
        {true, "btnClick", clips({"click.wav"}), {}},
        {true, "PtSponge", clips({"roll_a.wav", "roll_b.wav"}), {0.94f, 1.0f, 1.06f}},
        {true, "PtGift", clips({"gift.wav"}), {}},
        {true, "PtReward", clips({"reward.wav"}), {}},
        {true, "PtOpenBox", clips({"open_box.wav"}), {}},
        {true, "PtCoins", clips({"coins.wav"}), {0.95f, 1.0f, 1.05f}},
    };
    ComponentHandle<AudioSource> rollSource(&chestSource);
    game::CharacterManager::SoundHook() = [rollSource](std::string_view key) {
        if (auto* s = game::SoundManager::Instance(); s && rollSource)
            s->PlaySound(rollSource.Get(), key, Vec3(0), false);
    };
}

void PlayApp::BuildHud() {
    UiElement& top = canvas_.Root().AddChild("TopBar");
    top.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 260}};

    UiElement& label = top.AddChild("LevelLabel");
    label.rect = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {560, 130}};
    label.hasImage = true;
    label.sprite = "panel";
    label.color = {1, 1, 1, 0.92f};
    label.hasText = true;
    label.textStyle.size = 68;
    label.textStyle.shrinkToFit = true;
    label.textStyle.color = {0.28f, 0.36f, 0.55f, 1};
    levelLabel_ = &label;

    // Settings: a placeholder until the settings popup exists; it clicks like a button.
    UiElement& gear = top.AddChild("SettingsButton");
    gear.rect = {{1, 0}, {1, 0}, {1, 0}, {-40, 85}, {140, 140}};
    gear.hasImage = true;
    gear.sprite = "circle";
    gear.color = {1, 1, 1, 0.92f};
    gear.raycastTarget = true;
    gear.onClick = [] {
        if (auto* s = game::SoundManager::Instance()) s->PlayButtonClick();
    };
    UiElement& icon = gear.AddChild("Icon");
    icon.rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-36, -36}};
    icon.hasImage = true;
    icon.sprite = "gear";
    icon.color = {0.45f, 0.55f, 0.75f, 1};
}

void PlayApp::CelebrateWins() {
    auto* flow = game::ChunkManager::Instance();
    game::Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    Scene& scene = engine_->GetScene();
    GameObject* object = scene.Find(confetti_);
    auto* confetti = object ? object->GetComponent<ParticleSystem>() : nullptr;
    if (!confetti) return;
    // The rain of a won board ends when the next board appears.
    if (confetti->IsPlaying() && (!board || board->OwnerId() != celebratedBoard_)) confetti->Stop();
    if (!board || !board->Completed() || board->OwnerId() == celebratedBoard_) return;
    celebratedBoard_ = board->OwnerId();
    // Rain over the middle of the board (the camera's lens is shifted, so not along its axis).
    const Vec3 o = board->Owner().Position();
    object->SetPosition(
        o + Vec3(static_cast<float>(board->Columns()) * 0.5f, 0.0f, 0.5f - static_cast<float>(board->Rows()) * 0.5f));
    confetti->Play();
}

void PlayApp::UpdateHud() {
    auto* flow = game::ChunkManager::Instance();
    const bool bonus = flow && dynamic_cast<game::BonusChunk*>(flow->CurrentChunk()) != nullptr;
    const int level = game::ChunkManager::CurrentPlayerLevel();
    if (level == shownLevel_ && bonus == shownBonus_) return;
    shownLevel_ = level;
    shownBonus_ = bonus;
    levelLabel_->text = bonus ? "BONUS LEVEL!" : "LEVEL " + std::to_string(level);
}

void PlayApp::OnPointer(const platform::PointerEvent& e) {
    switch (e.kind) {
        case platform::PointerEvent::Kind::Down:
            // The scene's canvases lie over the HUD: what they take, the HUD never sees.
            if (!uiEvents_->PointerDown(e.finger, e.position)) events_.PointerDown(e.finger, e.position);
            swipes_.PointerDown(e.finger, e.position);
            break;
        case platform::PointerEvent::Kind::Move:
            uiEvents_->PointerMove(e.finger, e.position);
            swipes_.PointerMove(e.finger, e.position);
            break;
        case platform::PointerEvent::Kind::Up:
            uiEvents_->PointerUp(e.finger, e.position);
            events_.PointerUp(e.finger, e.position);
            swipes_.PointerUp(e.finger, e.position);
            break;
        case platform::PointerEvent::Kind::Cancel:
            uiEvents_->PointerCancel(e.finger);
            events_.PointerCancel(e.finger);
            swipes_.PointerCancel(e.finger);
            break;
    }
}

void PlayApp::OnKey(platform::Key key, bool down) {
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

glm::mat4 PlayApp::CameraMatrix(float aspect) const {
    GameObject* object = engine_->GetScene().FindRoot("MainCamera");
    // The scene's camera fits its own lens to the screen (CameraResize).
    if (Camera* camera = object ? object->GetComponent<Camera>() : nullptr)
        return camera->ProjectionMatrix() * camera->ViewMatrix();
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0, 11, -7), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    return glm::perspectiveLH_NO(glm::radians(DESIGN_FOV_DEGREES), aspect, 0.3f, 200.0f) * view;
}

bool PlayApp::OnFrame(const platform::FrameInfo& frame) {
    const double started = NowMs();
    width_ = frame.width;
    height_ = frame.height;
    swipes_.SetPixelsPerDp(frame.pixelsPerDp);
    pixelsPerDp_ = frame.pixelsPerDp;
    // The board is framed between the top bar and the banner, on every screen shape.
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    FrameBoard(engine_->GetScene(), screen, PlayAreaOf(engine_->GetScene(), canvas_, screen));
    kit_->Update(frame.dt);
    WatchKit();
    engine_->Step(frame.dt);
    if (frames_ == 0 && options_.picture > 0) {
        auto* flow = game::ChunkManager::Instance();
        if (!flow || !flow->ShowBonusChunk(options_.picture - 1))
            Log::Errorf("picture {}: there is no such picture level; playing the level", options_.picture);
    }
    CelebrateWins();

    queue_.Clear();
    frontQueue_.Clear();
    drawList_.Collect(engine_->GetScene(), engine_->GetTime().time, queue_, frontQueue_);
    queue_.Finish();
    frontQueue_.Finish();
    renderer_.BeginFrame(width_, height_, SKY);
    background_.Clear();
    background_.AddGradient({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, atlas_.White().uv, SKY_TOP,
                            SKY_BOTTOM);
    renderer_.DrawSprites(background_, width_, height_);
    const glm::mat4 camera = CameraMatrix(static_cast<float>(width_) / static_cast<float>(height_));
    renderer_.DrawQueue(queue_, camera, {});
    if (!frontQueue_.Instances().empty()) {
        renderer_.ClearDepth();
        renderer_.DrawQueue(frontQueue_, camera, {});
    }

    UpdateHud();
    kitView_->Refresh();
    canvas_.Layout(width_, height_);
    sprites_.Clear();
    canvas_.Draw(atlas_, sprites_);
    UiCanvas::Collect(engine_->GetScene(), canvases_);
    for (UiCanvas* c : canvases_) {
        c->SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
        c->Draw(atlas_, sprites_);
    }
    renderer_.DrawSprites(sprites_, width_, height_);
    const double ended = NowMs();
    if (++frames_ == 1) {
        firstFrameMs_ = ended - createdAt_;
        Log::Infof("first frame {:.0f} ms after start", firstFrameMs_);
    } else if (frames_ > 30) {
        ++steadyFrames_;
        cpuMsTotal_ += ended - started;
        cpuMsMax_ = std::max(cpuMsMax_, ended - started);
    }
    if (afterFrame) return afterFrame(*this);
    return true;
}

std::string PlayApp::StatsJson() const {
    nlohmann::ordered_json s;
    s["frames"] = frames_;
    s["firstFrameMs"] = firstFrameMs_;
    s["cpuMsAvg"] = steadyFrames_ ? cpuMsTotal_ / static_cast<double>(steadyFrames_) : 0.0;
    s["cpuMsMax"] = cpuMsMax_;
    return s.dump();
}

void PlayApp::OnShutdown() {
    Log::Infof("frame figures: {}", StatsJson());
    game::CharacterManager::SoundHook() = nullptr;
    Haptics::SetBackend(nullptr);
}

bool PlayApp::IsSettled() const {
    auto* game = FindGame(engine_->GetScene());
    auto* sponge = game::CharacterManager::Instance();
    return game && game->CanSwipe() && !(sponge && sponge->IsRolling());
}

std::string PlayApp::StateJson() const {
    return StateHookJson({kitDoneMs_, {static_cast<float>(width_), static_cast<float>(height_)}, pixelsPerDp_});
}

Bitmap PlayApp::ReadFrame() const {
    Bitmap image;
    image.width = width_;
    image.height = height_;
    renderer_.ReadPixels(width_, height_, image.rgba);
    return image;
}

}  // namespace app
