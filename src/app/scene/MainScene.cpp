#include "app/scene/MainScene.hpp"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/scene/ProgressContent.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/FileSystem.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/board/BonusChunk.hpp"
#include "game/board/ColoredTile.hpp"
#include "game/board/EmptyTile.hpp"
#include "game/board/WorldTile.hpp"
#include "game/progress/AtlasManager.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/CameraController.hpp"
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

#ifndef TUMBLE_ASSETS_DIR
#define TUMBLE_ASSETS_DIR "assets"
#endif

namespace app {

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Vec3;

fs::path AssetsDirectory() {
    if (const char* over = std::getenv("TUMBLE_ASSETS_DIR"); over && *over) return over;
    return TUMBLE_ASSETS_DIR;
}

std::vector<LevelFile> LoadLevelFolder(const fs::path& folder, bool picture) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::vector<LevelFile> levels;
    levels.reserve(files.size());
    for (const auto& path : files) {
        LevelFile level;
        level.file = path.string();
        level.picture = picture;
        level.name = path.stem().string();
        std::string error;
        auto text = engine::platform::ReadFile(path, &error);
        if (!text) {
            engine::Log::Errorf("{}: cannot read ({})", level.file, error);
        } else if (auto doc = nlohmann::json::parse(*text, nullptr, false); doc.is_discarded() || !doc.is_object()) {
            engine::Log::Errorf("{}: not a JSON object", level.file);
        } else {
            if (auto name = doc.find("name");
                name != doc.end() && name->is_string() && !name->get<std::string>().empty())
                level.name = name->get<std::string>();
            level.json = std::move(*text);
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

namespace {

Color Hex(const std::string& s) {
    unsigned v = 0;
    if (s.size() == 7 && s[0] == '#') v = static_cast<unsigned>(std::strtoul(s.c_str() + 1, nullptr, 16));
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

std::vector<game::PresetConfig> BuiltInPresets() {
    game::PresetConfig p;
    p.frontColor = Hex("#ff6f91");
    p.topColor = Hex("#ff9eb5");
    p.rightAndRimColor = Hex("#e0527a");
    p.particlesStart = Hex("#ffc2d4");
    p.particlesEnd = Hex("#ff6f91");
    p.tileColorTop = Hex("#ff9eb5");
    p.tileColorOther = Hex("#d9668a");
    return {p};
}

}  // namespace

std::vector<game::PresetConfig> LoadPresets(const fs::path& file) {
    std::string error;
    auto text = engine::platform::ReadFile(file, &error);
    if (!text) {
        engine::Log::Errorf("{}: cannot read ({}); using the built-in colours", file.string(), error);
        return BuiltInPresets();
    }
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    std::vector<game::PresetConfig> presets;
    const char* fields[] = {"front", "top", "rightAndRim", "particlesStart", "particlesEnd", "tileTop", "tileOther"};
    if (!doc.is_discarded() && doc.is_object() && doc.contains("presets") && doc["presets"].is_array()) {
        for (const auto& p : doc["presets"]) {
            bool ok = p.is_object();
            for (const char* f : fields)
                ok = ok && p.contains(f) && p[f].is_string() && p[f].get<std::string>().size() == 7;
            if (!ok) {
                presets.clear();
                break;
            }
            game::PresetConfig c;
            c.frontColor = Hex(p["front"]);
            c.topColor = Hex(p["top"]);
            c.rightAndRimColor = Hex(p["rightAndRim"]);
            c.particlesStart = Hex(p["particlesStart"]);
            c.particlesEnd = Hex(p["particlesEnd"]);
            c.tileColorTop = Hex(p["tileTop"]);
            c.tileColorOther = Hex(p["tileOther"]);
            presets.push_back(c);
        }
    }
    if (presets.empty()) {
        engine::Log::Errorf("{}: expected {{\"presets\":[{{\"front\":\"#rrggbb\",...}}]}}; using the built-in colours",
                            file.string());
        return BuiltInPresets();
    }
    return presets;
}

MainSceneOptions DefaultSceneOptions() {
    MainSceneOptions options;
    const fs::path assets = AssetsDirectory();
    options.ordinary = LoadLevelFolder(assets / "levels" / "ordinary", false);
    options.picture = LoadLevelFolder(assets / "levels" / "picture", true);
    options.presets = LoadPresets(assets / "config" / "presets.json");
    options.economy = LoadEconomy(assets / "config" / "economy.json");
    options.skins = LoadSkins(assets / "skins" / "skins.json");
    options.sounds = LoadSounds({});
    return options;
}

namespace {

std::shared_ptr<Material> MakeMaterial(const std::string& name, const Color& top, const Color& other) {
    auto m = std::make_shared<Material>(name);
    m->SetColor("_TopColor", top);
    m->SetColor("_FrontColor", other);
    m->SetColor("_RightColor", other);
    m->SetColor("_RimColor", other);
    return m;
}

GameObject& MakeTileTemplate(engine::Scene& scene, GameObject& parent, const std::string& name,
                             const engine::MaterialPtr& look) {
    GameObject& tile = scene.CreateObject(name, &parent);
    auto& renderer = tile.AddComponent<engine::MeshRenderer>("tile", look);
    (void)renderer;
    return tile;
}

}  // namespace

void BuildMainScene(engine::Scene& scene, const MainSceneOptions& options) {
    // Shared materials: the preset writes into the sponge, painted tile and particle ones.
    auto characterMat = MakeMaterial("Sponge", Color(1.0f), Color(0.8f, 0.8f, 0.8f, 1.0f));
    auto paintTileMat = MakeMaterial("TilePainted", Color(1.0f), Color(0.8f, 0.8f, 0.8f, 1.0f));
    auto particlesMat = MakeMaterial("Particles", Color(1.0f), Color(1.0f));
    auto notPaintedMat =
        MakeMaterial("TileNotPainted", Color(0.93f, 0.93f, 0.95f, 1.0f), Color(0.78f, 0.79f, 0.84f, 1.0f));
    auto wallMat = MakeMaterial("Wall", Color(0.86f, 0.87f, 0.91f, 1.0f), Color(0.70f, 0.72f, 0.79f, 1.0f));
    auto cleanMat = MakeMaterial("WallClean", Color(0.0f, 0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f, 0.0f));
    auto pictureBase = MakeMaterial("PictureTileBase", Color(1.0f), Color(1.0f));

    // Templates live under an inactive root: copies of them are active.
    GameObject& templates = scene.CreateObject("Templates");
    templates.SetActive(false);

    GameObject& tile = MakeTileTemplate(scene, templates, "Tile", notPaintedMat);
    GameObject& tileBurst = scene.CreateObject("Particles", &tile);
    auto& burst = tileBurst.AddComponent<engine::ParticleSystem>("paint_burst");
    auto& worldTile = tile.AddComponent<game::WorldTile>();
    worldTile.canPaintThisTile = true;
    worldTile.tileRender = tile.GetComponent<engine::MeshRenderer>();
    worldTile.painted = paintTileMat;
    worldTile.notPainted = notPaintedMat;
    worldTile.particlesRoot = tileBurst.Id();
    worldTile.changeColors.push_back(&burst);

    GameObject& empty = scene.CreateObject("EmptyTile", &templates);
    empty.AddComponent<engine::MeshRenderer>("wall", wallMat);
    auto& emptyTile = empty.AddComponent<game::EmptyTile>();
    emptyTile.tileRender = empty.GetComponent<engine::MeshRenderer>();
    emptyTile.cleanMat = cleanMat;

    GameObject& colored = MakeTileTemplate(scene, templates, "ColoredTile", notPaintedMat);
    GameObject& coloredBurst = scene.CreateObject("Particles", &colored);
    coloredBurst.AddComponent<engine::ParticleSystem>("paint_burst");
    auto& coloredTile = colored.AddComponent<game::ColoredTile>();
    coloredTile.canPaintThisTile = true;
    coloredTile.tileRender = colored.GetComponent<engine::MeshRenderer>();
    coloredTile.particlesRoot = coloredBurst.Id();

    GameObject& levels = scene.CreateObject("Levels", &templates);
    std::vector<engine::ObjectId> ordinary, picture;
    for (const auto& level : options.ordinary) {
        GameObject& t = scene.CreateObject(level.name, &levels);
        t.AddComponent<game::Chunk>().chunkJson = level.json;
        ordinary.push_back(t.Id());
    }
    for (const auto& level : options.picture) {
        GameObject& t = scene.CreateObject(level.name, &levels);
        auto& bonus = t.AddComponent<game::BonusChunk>();
        bonus.chunkJson = level.json;
        bonus.levelTexture = level.name;
        bonus.levelTextureSprite = level.name;
        picture.push_back(t.Id());
    }

    // The camera looks down at the board from the viewer's side.
    GameObject& camera = scene.CreateObject("MainCamera");
    camera.SetPosition({0.0f, 11.0f, -7.0f});
    camera.SetEulerAngles({58.0f, 0.0f, 0.0f});

    // The sponge: the manager's object is the roll pivot and carries the sponge root.
    GameObject& characterObject = scene.CreateObject("CharacterManager");
    GameObject& spongesRoot = scene.CreateObject("SpongesRoot", &characterObject);
    // The root is the centre of the block's first cube; the 1 x 1 x 2 model reaches one
    // more cube along its local -z (up while it stands), so its centre is half a cube away.
    const Vec3 modelCentre{0.0f, 0.0f, -0.5f};
    GameObject& sponge = scene.CreateObject("Sponge", &spongesRoot);
    sponge.SetLocalPosition(modelCentre);
    auto& spongeRender =
        sponge.AddComponent<engine::MeshRenderer>(std::string(game::keys::DEFAULT_SPONGE), characterMat);
    auto& spongeAnimator = sponge.AddComponent<engine::Animator>();
    GameObject& spongeParticles = scene.CreateObject("Particles", &sponge);
    auto& spongeBurst = spongeParticles.AddComponent<engine::ParticleSystem>("sponge_trail");
    GameObject& pictureSponge = scene.CreateObject("PictureSponge", &spongesRoot);
    pictureSponge.SetLocalPosition(modelCentre);
    pictureSponge.AddComponent<engine::MeshRenderer>("sponge_picture", characterMat);
    auto& pictureAnimator = pictureSponge.AddComponent<engine::Animator>();
    spongesRoot.SetActive(false);

    auto& characters = characterObject.AddComponent<game::CharacterManager>();
    characters.mainSpongeRender = &spongeRender;
    characters.spongesRoot = spongesRoot.Id();
    characters._sponges.push_back({sponge.Id(), &spongeBurst, &spongeAnimator, {}});
    characters._sponges.push_back({pictureSponge.Id(), {}, &pictureAnimator, {}});

    GameObject& managers = scene.CreateObject("Managers");
    managers.AddComponent<game::DebugManager>();
    managers.AddComponent<game::TweensManager>();
    auto& curves = managers.AddComponent<game::CurvesManager>();
    curves.curves.push_back(
        {"EaseInOut", std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::EaseInOut())});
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
    auto& presets = managers.AddComponent<game::PresetManager>();
    presets.characterMat = characterMat;
    presets.paintTileMat = paintTileMat;
    presets.particlesMat = particlesMat;
    presets._configs = options.presets.empty() ? BuiltInPresets() : options.presets;
    auto& cameras = managers.AddComponent<game::CameraController>();
    cameras.mainCamera = camera.Id();
    cameras._configs = {{1, 7.0f, -4.3f},  {2, 9.0f, -5.5f},  {3, 11.0f, -6.8f},
                        {4, 13.0f, -8.0f}, {5, 15.0f, -9.2f}, {8, 22.0f, -13.0f}};
    auto& screens = managers.AddComponent<game::GUIScreenManager>();
    screens.advanceDelay = options.advanceDelay;
    managers.AddComponent<game::PlayerInputManager>();

    auto& flow = managers.AddComponent<game::ChunkManager>();
    flow._tileLink = tile.Id();
    flow._emptyTileLink = empty.Id();
    flow._coloredTileLink = colored.Id();
    flow.allChunks = ordinary;
    flow._bonusChunks = picture;
    flow._chunksFlows.push_back({ordinary, {}, {}});
    flow.bonusEveryChunk = options.bonusEveryChunk;
    flow.dublicateFromMat = pictureBase;

    scene.CreateObject("Game").AddComponent<game::Game>();

    // The sound manager and the audio sources its sounds play on.
    GameObject& audio = scene.CreateObject("Audio");
    auto& sounds = audio.AddComponent<game::SoundManager>();
    sounds.sounds = options.sounds;
    GameObject& click = scene.CreateObject("ButtonClickSource", &audio);
    click.AddComponent<engine::AudioSource>();
    GameObject& chest = scene.CreateObject("ChestSource", &audio);
    chest.AddComponent<engine::AudioSource>();
    scene.CreateObject("SoundSources", &audio).AddComponent<engine::AudioSource>();
    scene.CreateObject("SoundSourcesTwo", &audio).AddComponent<engine::AudioSource>();
    sounds.buttonClickSourceObject = click.Id();
    sounds.chestSourceObject = chest.Id();

    GameObject& confettiObject = scene.CreateObject("WinConfetti");
    auto& confetti = confettiObject.AddComponent<engine::ParticleSystem>("confetti");
    confetti.playOnEnable = false;
    confetti.Stop();  // adding it to an active object already started it
    confetti.duration = 2.6f;
    confettiObject.AddComponent<game::WinConfetti>().mainCamera = camera.Id();
}

}  // namespace app
