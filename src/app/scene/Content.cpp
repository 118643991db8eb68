/*
 * Gathers the game's content into MainSceneOptions: colour presets, coin amounts, skins, levels,
 * sprite atlases and sounds. LoadGameContent is the full path, taking levels from baked packs
 * where they exist, while DefaultSceneOptions reads just the asset folders and leaves out atlases
 * and sound clips. Bad input is logged and does not stop the load: settings fall back to built-in
 * values, a broken pack gives no levels, and an atlas may stay without its texture.
 * LoadPictureLevels and LoadAtlasPicture supply what a load with picturesLater set can leave out.
 */
#include "app/scene/Content.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/HexColor.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StartMarks.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/render/ImageFile.hpp"
#include "engine/render/Texture.hpp"
#include "game/board/ChunkConfig.hpp"
#include "game/sound/SoundSynth.hpp"

#ifndef TUMBLE_ASSETS_DIR
// Used when the build defines no directory; being relative, it depends on the working directory.
#define TUMBLE_ASSETS_DIR "assets"
#endif

namespace app {

namespace fs = std::filesystem;
using engine::Color;

namespace {

// An empty result has already been logged, so LoadEconomy and LoadSkins just return a default
// config for it.
std::optional<std::string> ReadOrLog(const std::filesystem::path& file) {
    std::string error;
    auto text = engine::Files().ReadFile(file, &error);
    if (!text) engine::Log::Errorf("{}: cannot read ({}); using the built-in values", file.string(), error);
    return text;
}

// A missing field counts as success and leaves the output as it was, so a caller that requires the
// field must check for it separately. On false the output may be partly filled and should be
// dropped.
bool StringList(const nlohmann::json& doc, const char* field, std::vector<std::string>& out) {
    if (!doc.contains(field)) return true;
    const auto& list = doc[field];
    if (!list.is_array()) return false;
    // Cleared once the field is known to be a list, so its values replace the defaults instead of
    // being added to them.
    out.clear();
    for (const auto& v : list) {
        if (!v.is_string() || v.get<std::string>().empty()) return false;
        out.push_back(v.get<std::string>());
    }
    return true;
}

// Holds bare pointers, which is fine for the string literals of the static table below but not for
// temporary strings.
struct SoundClips {
    const char* key;
    std::vector<const char*> clips;
    std::vector<float> pitches;
};

// Every key the game plays, the synthesised clips behind it and its pitch choices.
const std::vector<SoundClips>& SoundClipTable() {
    // clang-format off
    static const std::vector<SoundClips> table = {
        {"btnClick",  {"click"},            {}},
        {"PtSponge",  {"roll_a", "roll_b"}, {0.94f, 1.0f, 1.06f}},
        {"PtGift",    {"gift"},             {}},
        {"PtReward",  {"reward"},           {}},
        {"PtOpenBox", {"open_box"},         {}},
        {"PtCoins",   {"coins"},            {0.95f, 1.0f, 1.05f}},
        {"PtHint",    {"hint"},             {}},
    };
    // clang-format on
    return table;
}

}  // namespace

// The environment variable wins over the built-in path; set but empty, it counts as not set.
fs::path AssetsDirectory() {
    if (const char* over = std::getenv("TUMBLE_ASSETS_DIR"); over && *over) return over;
    return TUMBLE_ASSETS_DIR;
}

namespace {

// Everything of the shipped content but the levels.
MainSceneOptions SettingsContent() {
    MainSceneOptions options;
    const fs::path assets = AssetsDirectory();
    options.presets = LoadPresets(assets / "config" / "presets.json");
    options.economy = LoadEconomy(assets / "config" / "economy.json");
    options.skins = LoadSkins(assets / "skins" / "skins.json");
    // Keys and pitches without clips. LoadGameContent later replaces this list with one that has
    // them.
    options.sounds = LoadSounds(false);
    return options;
}

// A kind's levels from its pack in the baked data when the build made one, else from its
// folder of level files.
std::vector<LevelFile> LoadLevels(const fs::path& dataDirectory, const char* kind, bool picture) {
    const fs::path pack = dataDirectory / "levels" / (std::string(kind) + ".pack");
    // Without the empty check, an empty directory would turn into the relative path
    // levels/<kind>.pack and could pick up a pack from the working directory. A pack that exists
    // but cannot be parsed does not fall back to the folder: the kind then has no levels.
    if (!dataDirectory.empty() && engine::Files().Exists(pack)) return LoadLevelPack(pack, picture);
    return LoadLevelFolder(AssetsDirectory() / "levels" / kind, picture);
}

}  // namespace

MainSceneOptions DefaultSceneOptions() {
    MainSceneOptions options = SettingsContent();
    // The empty data directory forces the level folders, whatever packs exist.
    options.ordinary = LoadLevels({}, "ordinary", false);
    options.picture = LoadLevels({}, "picture", true);
    return options;
}

MainSceneOptions LoadGameContent(const fs::path& dataDirectory, bool picturesLater) {
    MainSceneOptions content = SettingsContent();
    engine::StartMarks::Mark("settings read");
    content.ordinary = LoadLevels(dataDirectory, "ordinary", false);
    engine::StartMarks::Mark("levels read");
    // A page fetches the picture levels' pack after its first frame (unless the first board
    // is a picture level): until it is there, the flow has none.
    if (!picturesLater || engine::Files().Exists(dataDirectory / "levels" / "picture.pack"))
        content.picture = LoadLevels(dataDirectory, "picture", true);
    LoadAtlases(content, dataDirectory / "atlases", picturesLater);
    // The picture levels are read after the "levels read" mark, so their time counts towards this
    // one.
    engine::StartMarks::Mark("atlases read");
    content.sounds = LoadSounds(true);
    return content;
}

// Gives one entry for each .json file directly in the folder, even for one that cannot be used:
// that entry is logged and keeps an empty json. A folder that cannot be opened gives an empty list
// with no log line.
std::vector<LevelFile> LoadLevelFolder(const fs::path& folder, bool picture) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads end the loop on a file system error instead of throwing.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified, so sorting keeps the level order the same on every machine.
    // It compares text: 10.json comes before 2.json unless the numbers are zero-padded.
    std::sort(files.begin(), files.end());
    std::vector<LevelFile> levels;
    levels.reserve(files.size());
    for (const auto& path : files) {
        LevelFile level;
        level.file = path.string();
        level.picture = picture;
        // The file's stem is the name unless the document has a non-empty "name" string.
        level.name = path.stem().string();
        std::string error;
        auto text = engine::Files().ReadFile(path, &error, game::MAX_LEVEL_FILE_BYTES);
        if (!text) {
            engine::Log::Errorf("{}: cannot read ({})", level.file, error);
        } else if (auto doc = nlohmann::json::parse(*text, nullptr, false); doc.is_discarded() || !doc.is_object()) {
            engine::Log::Errorf("{}: not a JSON object", level.file);
        } else {
            if (auto name = doc.find("name");
                name != doc.end() && name->is_string() && !name->get<std::string>().empty())
                level.name = name->get<std::string>();
            // The parsed document served to check the text and find the name; the level keeps the
            // raw text.
            level.json = std::move(*text);
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

// The levels hold no text of their own: each one shares ownership of the parsed pack and stores
// its index there, so the pack lives as long as any level made from it.
std::vector<LevelFile> LoadLevelPack(const fs::path& file, bool picture) {
    std::string error;
    auto bytes = engine::Files().ReadFile(file, &error, game::LevelPack::MAX_PACK_BYTES);
    std::shared_ptr<const game::LevelPack> pack;
    if (bytes) pack = game::LevelPack::Parse(std::move(*bytes), error);
    std::vector<LevelFile> levels;
    if (!pack) {
        // Moving the bytes into Parse leaves the optional engaged, so testing it here still tells
        // a failed parse from a failed read.
        engine::Log::Errorf("{}: {}; no levels of this kind are played from it", file.string(),
                            bytes ? error : "cannot read (" + error + ")");
        return levels;
    }
    levels.reserve(pack->Size());
    for (std::size_t i = 0; i < pack->Size(); ++i) {
        LevelFile level;
        level.name = pack->At(i).name;
        level.file = file.string() + ":" + pack->At(i).file;
        level.picture = picture;
        level.pack = pack;
        level.packEntry = i;
        levels.push_back(std::move(level));
    }
    return levels;
}

// For a start that went ahead without the picture pack. Unlike LoadLevels it has no folder to fall
// back on, so a missing pack is logged and gives an empty list.
std::vector<LevelFile> LoadPictureLevels(const fs::path& dataDirectory) {
    return LoadLevelPack(dataDirectory / "levels" / "picture.pack", true);
}

std::vector<game::PresetConfig> BuiltInPresets() {
    game::PresetConfig p;
    p.frontColor = engine::RgbColor(0xff6f91);
    p.topColor = engine::RgbColor(0xff9eb5);
    p.rightAndRimColor = engine::RgbColor(0xe0527a);
    p.particlesStart = engine::RgbColor(0xffc2d4);
    p.particlesEnd = engine::RgbColor(0xff6f91);
    p.tileColorTop = engine::RgbColor(0xff9eb5);
    p.tileColorOther = engine::RgbColor(0xd9668a);
    return {p};
}

// All or nothing: one preset with a missing or unreadable colour discards the whole list. The
// result always holds at least one preset, since an empty list is replaced by the built-in one.
std::vector<game::PresetConfig> LoadPresets(const fs::path& file) {
    std::string error;
    auto text = engine::Files().ReadFile(file, &error);
    if (!text) {
        engine::Log::Errorf("{}: cannot read ({}); using the built-in colours", file.string(), error);
        return BuiltInPresets();
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    std::vector<game::PresetConfig> presets;
    // The order is tied to the indices colors[0] to colors[6] below; a field added or moved here
    // must be matched there.
    const char* fields[] = {"front", "top", "rightAndRim", "particlesStart", "particlesEnd", "tileTop", "tileOther"};
    if (!doc.is_discarded() && doc.is_object() && doc.contains("presets") && doc["presets"].is_array()) {
        for (const auto& p : doc["presets"]) {
            std::optional<Color> colors[std::size(fields)];
            bool ok = p.is_object();
            for (std::size_t i = 0; ok && i < std::size(fields); ++i) {
                if (p.contains(fields[i]) && p[fields[i]].is_string())
                    colors[i] = engine::ParseHexColor(p[fields[i]].get<std::string>());
                ok = colors[i].has_value();
            }
            if (!ok) {
                // An emptied list leads to the same error and fallback as a missing or empty
                // "presets".
                presets.clear();
                break;
            }
            game::PresetConfig c;
            c.frontColor = *colors[0];
            c.topColor = *colors[1];
            c.rightAndRimColor = *colors[2];
            c.particlesStart = *colors[3];
            c.particlesEnd = *colors[4];
            c.tileColorTop = *colors[5];
            c.tileColorOther = *colors[6];
            presets.push_back(c);
        }
    }
    if (presets.empty()) {
        // Doubled braces are the formatter's escape and print as single ones.
        engine::Log::Errorf("{}: expected {{\"presets\":[{{\"front\":\"#rrggbb\",...}}]}}; using the built-in colours",
                            file.string());
        return BuiltInPresets();
    }
    return presets;
}

// Takes the text apart from its file; the source is used just to name it in messages. The result
// is either fully read or all defaults, never a mix of the two.
game::EconomyConfig ParseEconomy(std::string_view text, const std::string& source) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    game::EconomyConfig economy;
    struct Field {
        const char* name;
        std::int32_t* value;
        bool required;  // the hint's price came later: a file without it keeps its default
    };
    // The pointers lead into the local economy above, so the loop fills it directly.
    const Field fields[] = {{"spongeCostCoins", &economy.spongeCostCoins, true},
                            {"shopVideoCoins", &economy.shopVideoCoins, true},
                            {"chestCoins", &economy.chestCoins, true},
                            {"hintCostCoins", &economy.hintCostCoins, false}};
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Errorf("{}: not a JSON object; using the built-in coin amounts", source);
        return {};
    }
    for (const auto& [name, value, required] : fields) {
        const auto it = doc.find(name);
        // An optional field may be absent, but if present it must pass the same check as the
        // others.
        if (it == doc.end() && !required) continue;
        // The type is tested before the value is taken. Reading 64 bits first lets 3000000000 be
        // seen as above 2147483647 and refused instead of wrapping; 2.0 is refused too, as it is
        // not stored as an integer.
        if (it == doc.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0 ||
            it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            engine::Log::Errorf(
                "{}: \"{}\" must be a whole number of coins, 0 or more; using the built-in coin amounts", source, name);
            // Returns a fresh config because earlier fields may already have been written to
            // economy.
            return {};
        }
        *value = it->get<std::int32_t>();
    }
    return economy;
}

game::EconomyConfig LoadEconomy(const std::filesystem::path& file) {
    auto text = ReadOrLog(file);
    return text ? ParseEconomy(*text, file.string()) : game::EconomyConfig{};
}

game::SkinsConfig ParseSkins(std::string_view text, const std::string& source) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    // Logs the fault and returns a new default config, so a half-filled one never gets out.
    auto fail = [&](std::string_view fault) {
        engine::Log::Errorf("{}: {}; using the built-in skin", source, fault);
        return game::SkinsConfig{};
    };
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    game::SkinsConfig skins;
    // StringList accepts a missing field, so its presence is checked first; an empty list is
    // refused as well.
    if (!doc.contains("skins") || !StringList(doc, "skins", skins.skins) || skins.skins.empty())
        return fail("\"skins\" must be a list of mesh names");
    // A set drops repeats: a, b, a gives 2 names against 3 listed.
    if (std::set<std::string>(skins.skins.begin(), skins.skins.end()).size() != skins.skins.size())
        return fail("a skin is listed twice in \"skins\"");
    // Both lists may be left out and then keep their defaults.
    if (!StringList(doc, "firstList", skins.priority.firstList) ||
        !StringList(doc, "secondList", skins.priority.secondList))
        return fail("\"firstList\" and \"secondList\" must be lists of mesh names");
    const auto def = doc.find("defaultSponge");
    if (def == doc.end() || !def->is_string()) return fail("\"defaultSponge\" must be a mesh name");
    skins.defaultSponge = def->get<std::string>();
    // Compared with the list read above, so "skins" must be parsed first.
    if (std::find(skins.skins.begin(), skins.skins.end(), skins.defaultSponge) == skins.skins.end())
        return fail("\"defaultSponge\" is not one of the skins");
    return skins;
}

game::SkinsConfig LoadSkins(const std::filesystem::path& file) {
    auto text = ReadOrLog(file);
    return text ? ParseSkins(*text, file.string()) : game::SkinsConfig{};
}

// Never returns null: after a failure, or with pictureLater set, the atlas comes back without a
// texture.
std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlas(const std::filesystem::path& file, const std::string& name,
                                                     bool pictureLater) {
    auto atlas = std::make_shared<engine::SpriteAtlas>(name);
    std::string error;
    if (auto text = engine::Files().ReadFile(file, &error)) {
        // The pictures drawn in the interface (shop cells, locked gallery pictures) come
        // from the atlas image; without it they draw as plain quads.
        // The image is read when a screen first draws from it (the shop, the gallery).
        if (atlas->Load(*text, file.string()) && !atlas->Image().empty() && !pictureLater) {
            // The image name is taken relative to the folder of the atlas's own JSON file.
            const fs::path image = file.parent_path() / atlas->Image();
            // Since the image is read at first use, a missing file is caught here, while loading,
            // rather than when a screen draws.
            if (engine::Files().FileSize(image))
                atlas->texture = engine::Texture::FromPng(image.string(), engine::TextureFilter::Linear);
            else
                engine::Log::Errorf("{}: no such image; the {} atlas has no pictures", image.string(), name);
        }
    } else {
        engine::Log::Warningf("{}: cannot read ({}); the {} atlas has no pictures", file.string(), error, name);
    }
    return atlas;
}

// Fills in the texture that LoadSpriteAtlas skipped for pictureLater. It decodes the PNG right
// away, and on false leaves the atlas unchanged. The atlas must have been loaded first, as the
// image name comes from it.
bool LoadAtlasPicture(engine::SpriteAtlas& atlas, const std::filesystem::path& folder) {
    if (atlas.Image().empty()) return false;
    engine::Bitmap pixels;
    if (!engine::ReadPng((folder / atlas.Image()).string(), pixels)) return false;
    atlas.texture = engine::Texture::Make(std::move(pixels), engine::TextureFilter::Linear);
    return true;
}

void LoadAtlases(MainSceneOptions& options, const std::filesystem::path& folder, bool picturesLater) {
    options.closedAtlas = LoadSpriteAtlas(folder / "closed_atlas.json", "closed", picturesLater);
    options.spongesAtlas = LoadSpriteAtlas(folder / "sponges_atlas.json", "sponges", picturesLater);
    // The interface's icons are on the first screen: never later.
    options.uiAtlas = LoadSpriteAtlas(folder / "ui_icons_atlas.json", "ui", false);
}

// Gives one entry for each table row, with or without clips, so every key is known either way. A
// clip the synthesiser does not return is skipped, and its key stays with fewer clips or none.
std::vector<game::SoundManager::SoundWithKey> LoadSounds(bool withClips) {
    std::vector<game::SoundManager::SoundWithKey> sounds;
    for (const SoundClips& entry : SoundClipTable()) {
        game::SoundManager::SoundWithKey sound{true, entry.key, {}, entry.pitches};
        if (withClips)
            for (const char* name : entry.clips)
                if (auto clip = game::SoundSynth::Make(name)) sound.clips.push_back(std::move(clip));
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

}  // namespace app
