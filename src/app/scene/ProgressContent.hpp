#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/scene/MainScene.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "game/progress/EconomyConfig.hpp"
#include "game/progress/SkinsConfig.hpp"

namespace app {

// Each reader names a bad file and its fault in one log line and returns the built-in
// values, so the game goes on.

// {"spongeCostCoins":N,"shopVideoCoins":N,"chestCoins":N}, each a whole number >= 0.
game::EconomyConfig ParseEconomy(std::string_view text, const std::string& source);
game::EconomyConfig LoadEconomy(const std::filesystem::path& file);

// {"defaultSponge":"..","skins":[".."],"firstList":[..],"secondList":[..]}: distinct
// mesh names; the default skin is one of the skins.
game::SkinsConfig ParseSkins(std::string_view text, const std::string& source);
game::SkinsConfig LoadSkins(const std::filesystem::path& file);

// An atlas description; a missing or broken one gives an empty atlas (no pictures).
std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlas(const std::filesystem::path& file, const std::string& name);

// The three picture atlases that tumble-skin-pictures writes into `folder` (the baked
// data's "atlases"): locked gallery pictures, skin pictures and interface icons.
void LoadAtlases(MainSceneOptions& options, const std::filesystem::path& folder);

// The sound table with the clips that tumble-bake writes into `folder` (the baked data's
// "sounds"); a clip that cannot be read is named in one log line and left out. With no
// folder the table has its keys and no clips.
std::vector<game::SoundManager::SoundWithKey> LoadSounds(const std::filesystem::path& folder);

}  // namespace app
