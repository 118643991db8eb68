#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/scene/MainScene.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "game/progress/EconomyConfig.hpp"
#include "game/progress/SkinsConfig.hpp"
#include "game/progression/PresetConfig.hpp"
#include "game/sound/SoundManager.hpp"

namespace app {

// The game's content, read from files: the shipped assets (levels, colour presets, skins,
// coin amounts) and the data made at build time (picture atlases, sounds). Each reader
// names a bad file and its fault in one log line and returns the built-in values, so the
// game goes on.

// The shipped assets folder: $TUMBLE_ASSETS_DIR when set, else the checkout's assets/.
std::filesystem::path AssetsDirectory();

// The shipped content: assets/levels/{ordinary,picture}, assets/config/{presets,economy}.json
// and assets/skins/skins.json, with the sound table's keys but no clips (no data folder).
MainSceneOptions DefaultSceneOptions();

// Everything the played game shows: the shipped content plus the picture atlases of the
// baked data folder (its "atlases") and the synthesised sound clips; the levels come from its
// "levels" packs where the build made them. With picturesLater the skin and gallery atlases
// come without their images, which LoadAtlasPicture adds once they are there (the page
// fetches them after its first frame), and the picture levels are read only when their pack
// is already there (PlayApp::PicturesArrived adds them later); otherwise each image is read
// when first drawn.
MainSceneOptions LoadGameContent(const std::filesystem::path& dataDirectory, bool picturesLater = false);

// The levels of a pack that `tumble-levels pack` made: the index is read now, each level's
// definition when its board is built. A pack that cannot be read or is not whole is named in
// one log line and gives no levels (the flow then plays its built-in level).
std::vector<LevelFile> LoadLevelPack(const std::filesystem::path& file, bool picture);
// The picture levels from the baked data's pack alone (none, logged, when it cannot be read).
std::vector<LevelFile> LoadPictureLevels(const std::filesystem::path& dataDirectory);

// Reads every *.json of a folder, sorted by file name (the index in its flow). A file
// that cannot be read or is not JSON is named in one log line and kept as an empty
// definition, so the flow's indexes stay in place and the flow moves past it.
std::vector<LevelFile> LoadLevelFolder(const std::filesystem::path& folder, bool picture);

// The colour presets; the built-in ones stand in for a bad file.
std::vector<game::PresetConfig> LoadPresets(const std::filesystem::path& file);
std::vector<game::PresetConfig> BuiltInPresets();

// {"spongeCostCoins":N,"shopVideoCoins":N,"chestCoins":N,"hintCostCoins":N}, each a whole number >= 0.
game::EconomyConfig ParseEconomy(std::string_view text, const std::string& source);
game::EconomyConfig LoadEconomy(const std::filesystem::path& file);

// {"defaultSponge":"..","skins":[".."],"firstList":[..],"secondList":[..]}: distinct
// mesh names; the default skin is one of the skins.
game::SkinsConfig ParseSkins(std::string_view text, const std::string& source);
game::SkinsConfig LoadSkins(const std::filesystem::path& file);

// An atlas description; a missing or broken one gives an empty atlas (no pictures). Its
// image is read too unless pictureLater.
std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlas(const std::filesystem::path& file, const std::string& name,
                                                     bool pictureLater = false);

// Gives an atlas its image, the PNG it names in `folder`; false (one log line) when that
// cannot be read, and the atlas keeps what it had.
bool LoadAtlasPicture(engine::SpriteAtlas& atlas, const std::filesystem::path& folder);

// The three picture atlases that tumble-skin-pictures writes into `folder` (the baked
// data's "atlases"): locked gallery pictures, skin pictures and interface icons; with
// picturesLater the first two without their images.
void LoadAtlases(MainSceneOptions& options, const std::filesystem::path& folder, bool picturesLater = false);

// The sound table: every key the game plays, with its clips made by game::SoundSynth
// (withClips) or none.
std::vector<game::SoundManager::SoundWithKey> LoadSounds(bool withClips);

}  // namespace app
