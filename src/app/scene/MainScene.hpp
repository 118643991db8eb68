#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "game/progress/EconomyConfig.hpp"
#include "game/progress/SkinsConfig.hpp"
#include "game/progression/LevelPack.hpp"
#include "game/progression/PresetConfig.hpp"
#include "game/sound/SoundManager.hpp"

namespace app {

// One level template as read from assets/levels: a file's text, or an entry of a level pack
// whose definition stays in the pack until its board is built.
struct LevelFile {
    LevelFile() = default;
    LevelFile(std::string name_, std::string file_, std::string json_, bool picture_)
        : name(std::move(name_)), file(std::move(file_)), json(std::move(json_)), picture(picture_) {}

    std::string name;  // the template's name; a picture level's picture name
    std::string file;  // where it came from, for messages
    std::string json;  // the level definition; empty when the file could not be read
    bool picture = false;
    std::shared_ptr<const game::LevelPack> pack;  // when set (and json empty): the definition's pack
    std::size_t packEntry = 0;

    std::string_view Definition() const { return json.empty() && pack ? pack->Json(packEntry) : json; }
};

// What the scene "Main" is built from: the content (Content.hpp reads it from files) and
// the level flow's settings. An empty one builds a scene with no levels and no sounds.
struct MainSceneOptions {
    std::vector<LevelFile> ordinary;
    std::vector<LevelFile> picture;
    std::vector<game::PresetConfig> presets;
    int bonusEveryChunk = 5;
    // Headless runs: the level-complete screen claims by itself this many seconds after it
    // shows; < 0 = it waits for its button, as in the played game.
    float advanceDelay = 1.6f;
    // The first-play hint (InterfaceOptions), and whether the player has a touch screen.
    bool tutorial = false;
    bool touchScreen = false;
    game::EconomyConfig economy;
    game::SkinsConfig skins;
    // Pictures of the gallery's locked cells, the skins and the interface; none when null.
    std::shared_ptr<engine::SpriteAtlas> closedAtlas, spongesAtlas, uiAtlas;  // images may come later
    // The sound table (LoadSounds); its clips are made by game::SoundSynth.
    std::vector<game::SoundManager::SoundWithKey> sounds;
};

// Builds the game scene "Main" as every program runs it (the played game, the sim, the
// soak and the tests): the managers, the tile and level templates, the sponge, the
// camera, the sound manager with its audio sources and the win confetti. The first board
// is built by the level flow on the first frame.
void BuildMainScene(engine::Scene& scene, const MainSceneOptions& options);

// Picture levels read after "Main" was built (the page fetches them after its first frame):
// their templates join the scene's and the level flow's. False when the scene has no flow.
bool AddPictureLevels(engine::Scene& scene, const std::vector<LevelFile>& picture);

}  // namespace app
