#include "app/scene/MainScene.hpp"

#include "app/scene/Content.hpp"
#include "app/scene/InterfaceScene.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FrontLayer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/ui/Animation.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/board/ColoredTile.hpp"
#include "game/board/EmptyTile.hpp"
#include "game/board/WorldTile.hpp"
#include "game/hint/HintManager.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/CameraController.hpp"
#include "game/progression/CameraResize.hpp"
#include "game/progression/ChestController.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/progression/WinConfetti.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/Game.hpp"
#include "game/sponge/PlayerInputManager.hpp"
#include "game/ui/framework/CurvesManager.hpp"
#include "game/ui/framework/DebugManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/framework/TweensManager.hpp"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MaterialPtr;
using engine::ObjectId;
using engine::Scene;
using engine::Vec3;

namespace {

// The materials the scene shares; the preset writes into the sponge, painted tile and
// particle ones.
struct SceneMaterials {
    MaterialPtr character, paintTile, particles, notPainted, wall, clean, pictureBase;
};

struct TileTemplates {
    ObjectId tile, empty, colored;
};

struct LevelTemplates {
    std::vector<ObjectId> ordinary, picture;
};

MaterialPtr MakeMaterial(const std::string& name, const Color& top, const Color& other) {
    auto m = std::make_shared<Material>(name);
    m->SetColor("_TopColor", top);
    m->SetColor("_FrontColor", other);
    m->SetColor("_RightColor", other);
    m->SetColor("_RimColor", other);
    return m;
}

SceneMaterials MakeMaterials() {
    SceneMaterials m;
    m.character = MakeMaterial("Sponge", Color(1.0f), Color(0.8f, 0.8f, 0.8f, 1.0f));
    m.paintTile = MakeMaterial("TilePainted", Color(1.0f), Color(0.8f, 0.8f, 0.8f, 1.0f));
    m.particles = MakeMaterial("Particles", Color(1.0f), Color(1.0f));
    m.notPainted = MakeMaterial("TileNotPainted", Color(0.93f, 0.93f, 0.95f, 1.0f), Color(0.78f, 0.79f, 0.84f, 1.0f));
    m.wall = MakeMaterial("Wall", Color(0.86f, 0.87f, 0.91f, 1.0f), Color(0.70f, 0.72f, 0.79f, 1.0f));
    m.clean = MakeMaterial("WallClean", Color(0.0f, 0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f, 0.0f));
    m.pictureBase = MakeMaterial("PictureTileBase", Color(1.0f), Color(1.0f));
    return m;
}

// The floor tile, the wall of an empty cell and the picture tile the boards are copied from.
TileTemplates MakeTileTemplates(Scene& scene, GameObject& templates, const SceneMaterials& m) {
    GameObject& tile = scene.CreateObject("Tile", &templates);
    auto& tileRender = tile.AddComponent<engine::MeshRenderer>("tile", m.notPainted);
    GameObject& tileBurst = scene.CreateObject("Particles", &tile);
    auto& burst = tileBurst.AddComponent<engine::ParticleSystem>("paint_burst");
    auto& worldTile = tile.AddComponent<game::WorldTile>();
    worldTile.canPaintThisTile = true;
    worldTile.tileRender = &tileRender;
    worldTile.painted = m.paintTile;
    worldTile.notPainted = m.notPainted;
    worldTile.particlesRoot = tileBurst.Id();
    worldTile.changeColors.push_back(&burst);

    GameObject& empty = scene.CreateObject("EmptyTile", &templates);
    auto& wallRender = empty.AddComponent<engine::MeshRenderer>("wall", m.wall);
    auto& emptyTile = empty.AddComponent<game::EmptyTile>();
    emptyTile.tileRender = &wallRender;
    emptyTile.cleanMat = m.clean;

    GameObject& colored = scene.CreateObject("ColoredTile", &templates);
    auto& coloredRender = colored.AddComponent<engine::MeshRenderer>("tile", m.notPainted);
    GameObject& coloredBurst = scene.CreateObject("Particles", &colored);
    coloredBurst.AddComponent<engine::ParticleSystem>("paint_burst");
    auto& coloredTile = colored.AddComponent<game::ColoredTile>();
    coloredTile.canPaintThisTile = true;
    coloredTile.tileRender = &coloredRender;
    coloredTile.particlesRoot = coloredBurst.Id();

    return {tile.Id(), empty.Id(), colored.Id()};
}

// A packed level keeps only its place in the pack: the definition is read when the board is built.
void SetDefinition(game::Chunk& chunk, const LevelFile& level) {
    if (level.json.empty() && level.pack) {
        chunk.levelPack = level.pack;
        chunk.levelPackEntry = level.packEntry;
    } else {
        chunk.chunkJson = level.json;
    }
}

std::vector<ObjectId> MakePictureTemplates(Scene& scene, GameObject& levels, const std::vector<LevelFile>& picture) {
    std::vector<ObjectId> out;
    out.reserve(picture.size());
    for (const auto& level : picture) {
        GameObject& t = scene.CreateObject(level.name, &levels);
        auto& bonus = t.AddComponent<game::BonusChunk>();
        SetDefinition(bonus, level);
        bonus.levelTexture = level.name;
        bonus.levelTextureSprite = level.name;
        out.push_back(t.Id());
    }
    return out;
}

// One template per level file, in flow order: ordinary boards and picture boards.
LevelTemplates MakeLevelTemplates(Scene& scene, GameObject& templates, const MainSceneOptions& options) {
    GameObject& levels = scene.CreateObject("Levels", &templates);
    LevelTemplates out;
    for (const auto& level : options.ordinary) {
        GameObject& t = scene.CreateObject(level.name, &levels);
        SetDefinition(t.AddComponent<game::Chunk>(), level);
        out.ordinary.push_back(t.Id());
    }
    out.picture = MakePictureTemplates(scene, levels, options.picture);
    return out;
}

// The camera looks down at the board from the viewer's side.
GameObject& MakeCamera(Scene& scene) {
    GameObject& camera = scene.CreateObject("MainCamera");
    camera.SetPosition({0.0f, 11.0f, -7.0f});
    camera.SetEulerAngles({58.0f, 0.0f, 0.0f});
    auto& lens = camera.AddComponent<engine::Camera>();
    auto& resize = camera.AddComponent<game::CameraResize>();
    resize.MainCamera = &lens;
    resize.fitFrame = true;
    resize.maxElevation = 80.0f;
    return camera;
}

// The sponge: the manager's object is the roll pivot and carries the sponge root.
void MakeSponge(Scene& scene, const SceneMaterials& m) {
    GameObject& characterObject = scene.CreateObject("CharacterManager");
    GameObject& spongesRoot = scene.CreateObject("SpongesRoot", &characterObject);
    // The root is the centre of the block's first cube; the 1 x 1 x 2 model reaches one
    // more cube along its local -z (up while it stands), so its centre is half a cube away.
    const Vec3 modelCentre{0.0f, 0.0f, -0.5f};
    GameObject& sponge = scene.CreateObject("Sponge", &spongesRoot);
    sponge.SetLocalPosition(modelCentre);
    auto& spongeRender =
        sponge.AddComponent<engine::MeshRenderer>(std::string(game::keys::DEFAULT_SPONGE), m.character);
    auto& spongeAnimator = sponge.AddComponent<engine::Animator>();
    GameObject& spongeParticles = scene.CreateObject("Particles", &sponge);
    auto& spongeBurst = spongeParticles.AddComponent<engine::ParticleSystem>("sponge_trail");
    GameObject& pictureSponge = scene.CreateObject("PictureSponge", &spongesRoot);
    pictureSponge.SetLocalPosition(modelCentre);
    pictureSponge.AddComponent<engine::MeshRenderer>("sponge_picture", m.character);
    auto& pictureAnimator = pictureSponge.AddComponent<engine::Animator>();
    spongesRoot.SetActive(false);

    auto& characters = characterObject.AddComponent<game::CharacterManager>();
    characters.mainSpongeRender = &spongeRender;
    characters.spongesRoot = spongesRoot.Id();
    characters._sponges.push_back({sponge.Id(), &spongeBurst, &spongeAnimator, {}});
    characters._sponges.push_back({pictureSponge.Id(), {}, &pictureAnimator, {}});
}

// The managers are added in this order; it is the order they wake and update in.

void AddFrameworkManagers(GameObject& managers) {
    managers.AddComponent<game::DebugManager>();
    managers.AddComponent<game::TweensManager>();
    auto& curves = managers.AddComponent<game::CurvesManager>();
    curves.curves.push_back(
        {"EaseInOut", std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::EaseInOut())});
}

// Coins and pictures, the atlases, the skins and their prices.
void AddProgressManagers(GameObject& managers, const MainSceneOptions& options) {
    managers.AddComponent<game::PlayerManager>();
    auto& atlases = managers.AddComponent<game::AtlasManager>();
    atlases.closedAtlas = options.closedAtlas;
    atlases.spongesAtlas = options.spongesAtlas;
    atlases.uiAtlas = options.uiAtlas;
    auto& unlocks = managers.AddComponent<game::UnlocksManager>();
    unlocks.spongeCostCoins = options.economy.spongeCostCoins;
    unlocks.shopVideoCoins = options.economy.shopVideoCoins;
    unlocks.chestCoins = options.economy.chestCoins;
    unlocks.defaultSponge = options.skins.defaultSponge;
    unlocks._prioritySponges = options.skins.priority;
    for (const auto& mesh : options.skins.skins) {
        game::SpongesUnlocks skin{mesh, {}, {}};
        if (options.spongesAtlas) {
            skin.spongeSprite = options.spongesAtlas->Find(mesh);
            skin.closeSprite = options.spongesAtlas->Find(mesh + std::string(game::AtlasManager::CLOSE_SUFFIX));
        }
        unlocks._spongesUnlocks.push_back(std::move(skin));
    }
}

// The colour presets, the camera placements, the screens and the input switch.
game::GUIScreenManager& AddPresentationManagers(GameObject& managers, const MainSceneOptions& options,
                                                const SceneMaterials& m, ObjectId camera) {
    auto& presets = managers.AddComponent<game::PresetManager>();
    presets.characterMat = m.character;
    presets.paintTileMat = m.paintTile;
    presets.particlesMat = m.particles;
    presets._configs = options.presets.empty() ? BuiltInPresets() : options.presets;
    auto& cameras = managers.AddComponent<game::CameraController>();
    cameras.mainCamera = camera;
    // One row per fit size: the camera 8 + 3.5 x fit units from the floor 1 unit in front of
    // the origin, 66 degrees above it; its lens is fitted to the screen (CameraResize).
    cameras._configs = {{1, 10.5f, -5.7f},  {2, 13.7f, -7.1f},  {3, 16.9f, -8.5f}, {4, 20.1f, -9.9f},
                        {5, 23.3f, -11.4f}, {6, 26.5f, -12.8f}, {7, 29.7f, -14.2f}};
    auto& screens = managers.AddComponent<game::GUIScreenManager>();
    managers.AddComponent<game::PlayerInputManager>();
    return screens;
}

// The level flow over the tile and level templates.
void AddLevelFlow(GameObject& managers, const MainSceneOptions& options, const SceneMaterials& m,
                  const TileTemplates& tiles, const LevelTemplates& levels) {
    auto& flow = managers.AddComponent<game::ChunkManager>();
    flow._tileLink = tiles.tile;
    flow._emptyTileLink = tiles.empty;
    flow._coloredTileLink = tiles.colored;
    flow.allChunks = levels.ordinary;
    flow._bonusChunks = levels.picture;
    flow._chunksFlows.push_back({levels.ordinary, {}, {}});
    flow.bonusEveryChunk = options.bonusEveryChunk;
    flow.dublicateFromMat = m.pictureBase;
    managers.AddComponent<game::HintManager>().hintCostCoins = options.economy.hintCostCoins;
}

// The sound manager and the screen manager's four audio sources its sounds play on.
void MakeAudio(Scene& scene, const MainSceneOptions& options, game::GUIScreenManager& screens) {
    GameObject& audio = scene.CreateObject("Audio");
    auto& sounds = audio.AddComponent<game::SoundManager>();
    sounds.sounds = options.sounds;
    GameObject& click = scene.CreateObject("ButtonClickSource", &audio);
    screens.buttonClickSource = &click.AddComponent<engine::AudioSource>();
    screens.chestSource = &scene.CreateObject("ChestSource", &audio).AddComponent<engine::AudioSource>();
    screens.soundSources = &scene.CreateObject("SoundSources", &audio).AddComponent<engine::AudioSource>();
    screens.soundSourcesTwo = &scene.CreateObject("SoundSourcesTwo", &audio).AddComponent<engine::AudioSource>();
    sounds.buttonClickSourceObject = click.Id();
}

// Effects over the board: the confetti of a won board.
void MakeEffects(Scene& scene) {
    GameObject& confettiObject = scene.CreateObject("WinConfetti");
    auto& confetti = confettiObject.AddComponent<engine::ParticleSystem>("confetti");
    confetti.playOnEnable = false;
    confetti.Stop();  // adding it to an active object already started it
    confetti.duration = 2.6f;
    confettiObject.AddComponent<game::WinConfetti>();
}

// The hint's arrow: a flat shaft and a head of two bars, pointing along +x; the hint
// manager places, turns and shows it.
void MakeHintArrow(Scene& scene) {
    GameObject& arrow = scene.CreateObject("HintArrow");
    const MaterialPtr gold = MakeMaterial("HintArrow", Color(1.0f, 0.78f, 0.22f, 1.0f), Color(0.9f, 0.6f, 0.1f, 1.0f));
    struct Part {
        Vec3 position;
        float yaw;
        Vec3 scale;
    };
    for (const Part& p :
         {Part{{-0.12f, 0.0f, 0.0f}, 0.0f, {3.6f, 0.6f, 1.1f}}, Part{{0.16f, 0.0f, 0.12f}, 45.0f, {2.2f, 0.6f, 1.1f}},
          Part{{0.16f, 0.0f, -0.12f}, -45.0f, {2.2f, 0.6f, 1.1f}}}) {
        GameObject& part = scene.CreateObject("part", &arrow);
        part.SetLocalPosition(p.position);
        part.SetLocalEulerAngles({0.0f, p.yaw, 0.0f});
        part.SetLocalScale(p.scale);
        part.AddComponent<engine::MeshRenderer>("particle", gold);
    }
    arrow.SetActive(false);
    if (auto* hints = game::HintManager::Instance()) hints->arrow = arrow.Id();
}

// The reward chest in front of the board: under the camera, so it stays in view whatever
// the board's framing, drawn over the board (FrontLayer). Its template is copied for each
// chest; the lid's hinge carries the two clips.
void MakeChest(Scene& scene, ObjectId camera) {
    GameObject* cameraObject = scene.Find(camera);
    GameObject& chest = scene.CreateObject("Chest", cameraObject);
    chest.AddComponent<engine::FrontLayer>();
    // Below the middle of the view, tipped back so the chest is seen a little from above.
    chest.SetLocalPosition({0.0f, -1.6f, 7.0f});
    chest.SetLocalEulerAngles({-40.0f, 0.0f, 0.0f});
    chest.SetLocalScale(Vec3(0.62f));
    auto plane = MakeMaterial("ChestPlane", Color(1.0f, 0.86f, 0.45f, 1.0f), Color(0.9f, 0.7f, 0.3f, 1.0f));
    GameObject& planeObject = scene.CreateObject("Plane", &chest);
    planeObject.AddComponent<engine::MeshRenderer>("chest_plane", plane);

    GameObject& chestTemplates = scene.CreateObject("ChestTemplate", &chest);
    GameObject& anim = scene.CreateObject("ChestAnim", &chestTemplates);
    auto wood = MakeMaterial("ChestWood", Color(0.86f, 0.42f, 0.26f, 1.0f), Color(0.66f, 0.29f, 0.18f, 1.0f));
    auto gold = MakeMaterial("ChestGold", Color(1.0f, 0.84f, 0.3f, 1.0f), Color(0.9f, 0.66f, 0.16f, 1.0f));
    scene.CreateObject("Body", &anim).AddComponent<engine::MeshRenderer>("chest_body", wood);
    scene.CreateObject("Band", &anim).AddComponent<engine::MeshRenderer>("chest_band", gold);
    GameObject& hinge = scene.CreateObject("Hinge", &anim);
    hinge.SetLocalPosition({0.0f, 0.72f, 0.45f});
    hinge.AddComponent<engine::MeshRenderer>("chest_lid", wood);
    GameObject& lidBand = scene.CreateObject("LidBand", &hinge);
    lidBand.SetLocalPosition({0.0f, 0.0f, -0.45f});
    lidBand.SetLocalScale({1.01f, 1.06f, 0.18f});
    lidBand.AddComponent<engine::MeshRenderer>("chest_lid", gold);
    GameObject& lock = scene.CreateObject("Lock", &hinge);
    lock.SetLocalPosition({0.0f, 0.0f, -0.92f});
    lock.AddComponent<engine::MeshRenderer>("chest_lock", gold);
    auto& clips = hinge.AddComponent<engine::Animation>();
    engine::AnimationClip idle{"Chest_Idle", {}, true, false, false, false, true};
    idle.keys = {{0.0f, {}, Vec3(1.0f), 1.0f, {0.0f, 0.0f, 0.0f}},
                 {0.5f, {}, Vec3(1.0f), 1.0f, {6.0f, 0.0f, 0.0f}},
                 {0.7f, {}, Vec3(1.0f), 1.0f, {0.0f, 0.0f, 0.0f}},
                 {1.6f, {}, Vec3(1.0f), 1.0f, {0.0f, 0.0f, 0.0f}}};
    engine::AnimationClip opening{"Chest_Opening", {}, false, false, false, false, true};
    opening.keys = {{0.0f, {}, Vec3(1.0f), 1.0f, {0.0f, 0.0f, 0.0f}},
                    {0.25f, {}, Vec3(1.0f), 1.0f, {-8.0f, 0.0f, 0.0f}},
                    {0.6f, {}, Vec3(1.0f), 1.0f, {118.0f, 0.0f, 0.0f}},
                    {0.8f, {}, Vec3(1.0f), 1.0f, {105.0f, 0.0f, 0.0f}}};
    clips.AddClip(std::move(idle));
    clips.AddClip(std::move(opening));
    chestTemplates.SetActive(true);
    anim.SetActive(false);  // the template; ShowChest copies it beside itself

    auto& controller = chest.AddComponent<game::ChestController>();
    controller.chesAnimLink = anim.Id();
    controller.planeMat = plane;
    controller.startColor = Color(0.55f, 0.62f, 0.78f, 1.0f);
    controller.endColor = Color(1.0f, 0.86f, 0.45f, 1.0f);
    chest.SetActive(false);
}

}  // namespace

bool AddPictureLevels(Scene& scene, const std::vector<LevelFile>& picture) {
    auto* flow = game::ChunkManager::Instance();
    GameObject* templates = scene.FindRoot("Templates");
    GameObject* levels = templates ? templates->FindChild("Levels") : nullptr;
    if (!flow || !levels) return false;
    flow->AddBonusChunks(MakePictureTemplates(scene, *levels, picture));
    return true;
}

void BuildMainScene(Scene& scene, const MainSceneOptions& options) {
    const SceneMaterials materials = MakeMaterials();

    // Templates live under an inactive root: copies of them are active.
    GameObject& templates = scene.CreateObject("Templates");
    templates.SetActive(false);
    const TileTemplates tiles = MakeTileTemplates(scene, templates, materials);
    const LevelTemplates levels = MakeLevelTemplates(scene, templates, options);

    const ObjectId camera = MakeCamera(scene).Id();
    MakeSponge(scene, materials);

    GameObject& managers = scene.CreateObject("Managers");
    AddFrameworkManagers(managers);
    AddProgressManagers(managers, options);
    game::GUIScreenManager& screens = AddPresentationManagers(managers, options, materials, camera);
    AddLevelFlow(managers, options, materials, tiles, levels);
    scene.CreateObject("Game").AddComponent<game::Game>();

    MakeAudio(scene, options, screens);
    MakeEffects(scene);
    MakeHintArrow(scene);
    MakeChest(scene, camera);

    // The interface (the screens and popups over the board) is built last, once the game
    // objects it shows and the audio sources its buttons click on exist.
    InterfaceOptions ui;
    ui.congratAutoClaim = options.advanceDelay;
    ui.tutorial = options.tutorial;
    ui.touchScreen = options.touchScreen;
    BuildInterface(scene, ui);
}

}  // namespace app
