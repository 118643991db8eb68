/*
 * Checks the content the game is built from: the skin catalogue, the coin amounts and the
 * synthesised sounds. The shipped files must load without an error, while broken texts given
 * straight to the parsers must log one error and yield the built-in values. The last test follows
 * the data further, through the scene options into a running scene, where the stored skin name and
 * the catalogue together decide what the sponge wears. LogCapture objects stand before the calls
 * they watch, since the error counts are read from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/scene/Content.hpp"
#include "app/scene/MainScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinMeshes.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "support/GameFixture.hpp"

namespace {

using app::ParseEconomy;
using app::ParseSkins;

TEST(ContentTest, TheShippedSkinsAndCoinAmountsLoadCleanly) {
    engine::LogCapture log;
    const auto skins = app::LoadSkins(app::AssetsDirectory() / "skins" / "skins.json");
    const auto economy = app::LoadEconomy(app::AssetsDirectory() / "config" / "economy.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_GE(skins.skins.size(), 12u);
    // The default skin has to come first in the catalogue and match the key the game code uses,
    // because the code and the file each name it separately.
    EXPECT_EQ(skins.skins.front(), skins.defaultSponge);
    EXPECT_EQ(skins.defaultSponge, game::keys::DEFAULT_SPONGE);
    for (const auto& list : {skins.priority.firstList, skins.priority.secondList})
        for (const auto& mesh : list)
            EXPECT_NE(std::find(skins.skins.begin(), skins.skins.end(), mesh), skins.skins.end()) << mesh;
    // Every skin is its own mesh: a missing one would silently show the plain block.
    std::set<std::string> meshes;
    // Mesh names go into a set first, so each skin below is a single lookup.
    for (const auto& m : engine::meshes::SpongeSkins()) meshes.insert(m.name);
    for (const auto& skin : skins.skins) EXPECT_TRUE(meshes.count(skin)) << skin << " has no mesh";
    // The chest amount is fixed exactly; the other two may be tuned freely as long as they stay
    // above zero.
    EXPECT_EQ(economy.chestCoins, 150);
    EXPECT_GT(economy.spongeCostCoins, 0);
    EXPECT_GT(economy.shopVideoCoins, 0);
}

TEST(ContentTest, ABadFileIsNamedOnceAndTheBuiltInValuesStand) {
    // Each row pairs a text with the words its error must contain: no object at all, a missing
    // key, a negative amount, and a number written as a string.
    const std::pair<const char*, const char*> economies[] = {
        {"[1,2]", "not a JSON object"},
        {R"({"spongeCostCoins":300,"shopVideoCoins":100})", "\"chestCoins\""},
        {R"({"spongeCostCoins":-1,"shopVideoCoins":100,"chestCoins":150})", "\"spongeCostCoins\""},
        {R"({"spongeCostCoins":300,"shopVideoCoins":"100","chestCoins":150})", "\"shopVideoCoins\""},
    };
    for (auto [text, fault] : economies) {
        engine::LogCapture log;
        const auto e = ParseEconomy(text, "economy.json");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
        EXPECT_TRUE(log.Contains("economy.json")) << text;
        EXPECT_TRUE(log.Contains(fault)) << text;
        // One bad key rejects the whole file: in the row with spongeCostCoins of -1 the chest
        // amount is well formed, yet the built-in one is expected too.
        EXPECT_EQ(e.chestCoins, game::EconomyConfig{}.chestCoins);
        EXPECT_EQ(e.spongeCostCoins, game::EconomyConfig{}.spongeCostCoins);
    }
    // The faults here are a text that is not JSON, an empty list, a repeated skin, a default
    // outside the list, and a string where a list belongs.
    const std::pair<const char*, const char*> catalogues[] = {
        {"nope", "not a JSON object"},
        {R"({"defaultSponge":"a","skins":[]})", "\"skins\""},
        {R"({"defaultSponge":"a","skins":["a","b","a"]})", "twice"},
        {R"({"defaultSponge":"z","skins":["a","b"]})", "not one of the skins"},
        {R"({"defaultSponge":"a","skins":["a"],"firstList":"b"})", "\"firstList\""},
    };
    for (auto [text, fault] : catalogues) {
        engine::LogCapture log;
        const auto s = ParseSkins(text, "skins.json");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
        EXPECT_TRUE(log.Contains(fault)) << text;
        // Nothing of a faulty catalogue is kept. Even for ["a","b","a"], where two names are
        // usable, the result is the default sponge alone.
        EXPECT_EQ(s.skins, (std::vector<std::string>{std::string(game::keys::DEFAULT_SPONGE)})) << text;
    }
}

TEST(ContentTest, EverySoundKeyHasItsSynthesisedClips) {
    engine::LogCapture log;
    // With false the keys are listed without any clips; that list is then the measure for the full
    // load, which must have as many entries.
    const auto none = app::LoadSounds(false);
    ASSERT_FALSE(none.empty());
    for (const auto& sound : none) EXPECT_TRUE(sound.clips.empty()) << sound.key;

    const auto made = app::LoadSounds(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(made.size(), none.size());
    for (const auto& sound : made) {
        EXPECT_FALSE(sound.clips.empty()) << sound.key;
        for (const auto& clip : sound.clips) EXPECT_GT(clip->Duration(), 0.04f) << sound.key;
    }
    const auto roll = std::find_if(made.begin(), made.end(), [](const auto& s) { return s.key == "PtSponge"; });
    ASSERT_NE(roll, made.end());
    EXPECT_EQ(roll->clips.size(), 2u);  // two roll sounds taken in turn
}

TEST(ContentTest, TheSpongeWearsTheStoredSkinWhenTheGameStarts) {
    // Three situations: nothing stored, a stored skin that is in the catalogue, and a stored skin
    // that no longer is, which falls back to the default.
    const struct {
        const char* stored;
        const char* worn;
    } cases[] = {{nullptr, "sponge_default"}, {"sponge_jelly", "sponge_jelly"}, {"sponge_gone", "sponge_default"}};
    for (const auto& c : cases) {
        engine::Engine engine;
        // The kit's configuration is static and outlives each engine, so it is reset before every
        // case and once more after the loop for the tests that follow.
        game::PublisherKit::ResetForTests();
        game::PublisherKit::gameConfig().flowJson = "[0]";
        // The preference has to be in place before LoadScene, since the sponge gets its skin as
        // the game starts.
        if (c.stored) engine.GetPrefs().SetString("CURRENT_SPONGE_NAME", c.stored);
        app::MainSceneOptions options;
        options.ordinary.push_back({"Level", "test", testing_support::Level({"S#"}), false});
        options.skins.skins = {"sponge_default", "sponge_jelly"};
        options.economy.spongeCostCoins = 777;
        // The lambda holds options by reference, so they must stay alive until LoadScene has built
        // the scene.
        engine.RegisterScene("Main", [&](engine::Scene& s) { app::BuildMainScene(s, options); });
        engine.LoadScene("Main");
        engine.Step(1.0f / 60.0f);
        auto* sponge = game::CharacterManager::Instance();
        ASSERT_NE(sponge, nullptr);
        EXPECT_EQ(sponge->mainSpongeRender.Get()->Mesh(), c.worn);
        // 777 is set only in the options above, so reading it here shows that the amount travelled
        // through the scene builder to the manager.
        EXPECT_EQ(game::UnlocksManager::Instance()->SpongeCostCoins(), 777);
        EXPECT_EQ(game::UnlocksManager::Instance()->SpongesUnlocks().size(), 2u);
    }
    game::PublisherKit::ResetForTests();
}

}  // namespace
