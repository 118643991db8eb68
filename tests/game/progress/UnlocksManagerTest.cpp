/*
 * Checks how skins are unlocked, drawn at random, bought and stored. The fixture builds a bare
 * engine holding one UnlocksManager over a temporary settings file, and can either wipe that file
 * or reopen it to play a restart. Tests fill the catalogue through Build, act on the manager, then
 * compare its answers with the stored text and with the unlock announcements gathered along the
 * way. Build has to come before any helper that uses the manager, and again after each new engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "support/TempFolder.hpp"

namespace game {
namespace {

// A scene holding only the skin manager, over a settings store that can be reopened.
struct UnlocksFixture : ::testing::Test {
    // The order of these members matters: the folder gives the file its path, and the engine opens
    // that file while the fixture is still being built.
    testing_support::TempFolder folder{"tumble-unlocks"};
    std::filesystem::path file = folder / "unlocks.json";
    std::unique_ptr<engine::Engine> engine = Fresh();
    // Owned by the engine's scene, so it dangles after a reset until Build sets it again.
    UnlocksManager* unlocks = nullptr;
    // Gathers announcements for the whole test; neither a reset nor a restart empties it.
    std::vector<std::string> raised;
    // Subscribed through a static function rather than an engine object, so one subscription
    // serves each engine the test creates.
    engine::Event<const std::string&>::Token token =
        UnlocksManager::OnNewSpongeUnlocked().Subscribe([this](const std::string& s) { raised.push_back(s); });

    // The handler holds a pointer to this fixture and so is removed first; the engine then closes
    // before the folder with its file goes.
    ~UnlocksFixture() override {
        UnlocksManager::OnNewSpongeUnlocked().Unsubscribe(token);
        engine.reset();
    }
    // Deletes the settings file first, so the engine starts like a fresh install.
    std::unique_ptr<engine::Engine> Fresh() {
        std::filesystem::remove(file);
        return std::make_unique<engine::Engine>(engine::Engine::Options{file, 11});
    }
    void Reset() {
        // Closes the old engine before the file is deleted and reopened. Assigning alone would
        // build the new engine while the old one still used the same file.
        engine.reset();
        engine = Fresh();
    }

    // Catalogue entries get only a mesh name, with their other fields left empty. Leaving out the
    // priority lists makes the draw treat all locked skins alike.
    UnlocksManager& Build(const std::vector<std::string>& catalogue, PrioritySponges priority = {}) {
        unlocks = &engine->GetScene().CreateObject("Managers").AddComponent<UnlocksManager>();
        unlocks->defaultSponge = "default";
        for (const auto& mesh : catalogue) unlocks->_spongesUnlocks.push_back({mesh, {}, {}});
        unlocks->_prioritySponges = std::move(priority);
        return *unlocks;
    }
    // A new start of the game on the same settings file.
    UnlocksManager& Restart(const std::vector<std::string>& catalogue) {
        // Ends a frame so that pending settings reach the disk; unlike Reset, the file is then
        // kept. The rebuilt manager gets no priority lists.
        engine->Step(1.0f / 60.0f);
        engine.reset();
        engine = std::make_unique<engine::Engine>(engine::Engine::Options{file, 11});
        return Build(catalogue);
    }
    // The fallback text tells a key that was never written from an empty list.
    std::string Stored() { return engine->GetPrefs().GetString("UnlockedSponges", "<absent>"); }
    // Counts how often each skin comes up. Drawing does not unlock, so all n draws choose from the
    // same candidates, and an empty draw is counted under its own name.
    std::map<std::string, int> Draws(int n) {
        std::map<std::string, int> seen;
        for (int i = 0; i < n; ++i) {
            auto s = unlocks->GetNewRandomSponge();
            ++seen[s ? s->spongeMesh : "<none>"];
        }
        return seen;
    }
};

// The default skin is owned by rule rather than by record, so reading it must leave the settings
// untouched.
TEST_F(UnlocksFixture, AFreshInstallOwnsOnlyTheDefaultSkinWithoutStoringIt) {
    auto& u = Build({"default", "a", "b"});
    EXPECT_EQ(u.UnlockedSponges(), (std::vector<std::string>{"default"}));
    EXPECT_EQ(u.CurrentSpongeName(), "default");
    EXPECT_EQ(u.GetCurrentSpongeMesh(), "default");
    EXPECT_EQ(UnlocksManager::ChestOpenedCount(), 0);
    EXPECT_TRUE(u.IsNewSpongesAvailable());
    EXPECT_EQ(Stored(), "<absent>");
    EXPECT_FALSE(engine->GetPrefs().HasKey("CURRENT_SPONGE_NAME"));
}

TEST_F(UnlocksFixture, UnlockingStoresTheListInOrderAndAnnouncesEachNewSkinOnce) {
    auto& u = Build({"default", "a", "b", "c"});
    // Repeats and the default skin are ignored. Five calls give two announcements, and the default
    // leads the stored list although it was never added before b.
    for (const char* s : {"b", "a", "b", "default", "a"}) u.UnlockNewSponge(s);
    EXPECT_EQ(raised, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Stored(), R"(["default","b","a"])");
    // The list outlives the run, in unlocking order.
    auto& again = Restart({"default", "a", "b", "c"});
    EXPECT_EQ(again.UnlockedSponges(), (std::vector<std::string>{"default", "b", "a"}));
    again.UnlockNewSponge("c");
    EXPECT_EQ(Stored(), R"(["default","b","a","c"])");
    EXPECT_FALSE(again.IsNewSpongesAvailable());
}

TEST_F(UnlocksFixture, AnUnknownCurrentSkinIsKeptButTheSpongeWearsTheDefault) {
    auto& u = Build({"default", "a"});
    u.SetCurrentSpongeName("a");
    EXPECT_EQ(u.GetCurrentSpongeMesh(), "a");
    u.SetCurrentSpongeName("retired");
    // The chosen name survives as stored; only the mesh lookup falls back, so the choice isn't
    // overwritten.
    EXPECT_EQ(u.CurrentSpongeName(), "retired");
    EXPECT_EQ(u.GetCurrentSpongeMesh(), "default");
}

TEST_F(UnlocksFixture, TheChestCounterNeverGoesDown) {
    Build({"default"});
    UnlocksManager::SetChestOpenedCount(0);
    // Writing 0 over a missing counter changes nothing, so no key appears.
    EXPECT_FALSE(engine->GetPrefs().HasKey("CHEST_OPENED_COUNT"));
    // Each pair is a value written and the count expected after it. The rows build on one another:
    // once 3 is stored, 0, 2 and -5 leave it there and 4 raises it.
    const std::pair<int, int> writes[] = {{1, 1}, {3, 3}, {0, 3}, {2, 3}, {-5, 3}, {4, 4}};
    for (auto [value, expected] : writes) {
        UnlocksManager::SetChestOpenedCount(value);
        EXPECT_EQ(UnlocksManager::ChestOpenedCount(), expected) << "after writing " << value;
    }
}

TEST_F(UnlocksFixture, TheDrawOffersThePriorityListsFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> owned;
        PrioritySponges priority;
        // Each name that may come up, and no other; the draws must produce exactly this set.
        std::set<std::string> drawable;
    };
    const std::vector<std::string> catalogue{"default", "a", "b", "c", "d", "e"};
    // The first list with a locked skin decides, then the second, then the whole catalogue. In the
    // ghost row neither list helps, as two names are not in the catalogue and the default is
    // already owned, so all five locked skins are open.
    const Case cases[] = {
        {"no lists: any locked skin", {}, {}, {"a", "b", "c", "d", "e"}},
        {"first list while any is locked", {"a"}, {{"a", "b", "c"}, {"d"}}, {"b", "c"}},
        {"second list once the first is owned", {"a", "b"}, {{"a", "b"}, {"d", "e"}}, {"d", "e"}},
        {"both owned: the rest", {"a", "d"}, {{"a"}, {"d"}}, {"b", "c", "e"}},
        {"unknown meshes add nothing", {}, {{"ghost"}, {"phantom", "default"}}, {"a", "b", "c", "d", "e"}},
        {"everything owned", {"a", "b", "c", "d", "e"}, {{"a"}, {}}, {"<none>"}},
    };
    for (const auto& c : cases) {
        Reset();
        auto& u = Build(catalogue, c.priority);
        for (const auto& o : c.owned) u.UnlockNewSponge(o);
        std::set<std::string> seen;
        // With five equal candidates, the chance of missing a given one in 400 draws is 0.8 to the
        // power 400, far too small to fail by luck.
        for (const auto& [name, count] : Draws(400)) seen.insert(name);
        EXPECT_EQ(seen, c.drawable) << c.name;
        // The extra one is the default skin.
        EXPECT_EQ(u.UnlockedSponges().size(), c.owned.size() + 1) << c.name << ": a draw owns nothing";
    }
}

TEST_F(UnlocksFixture, TheDrawIsUniformOverCandidatesAndADuplicateCountsTwice) {
    // The list a, b, a has three entries, so a should come up two times in three and c not at all.
    auto& u = Build({"default", "a", "b", "c"}, {{"a", "b", "a"}, {}});
    auto seen = Draws(3000);
    EXPECT_EQ(seen.count("c"), 0u);
    // The spread of such a share over 3000 draws is about 0.009, so 0.04 leaves room for chance
    // but still tells two thirds from one half.
    EXPECT_NEAR(seen["a"] / 3000.0, 2.0 / 3.0, 0.04);
    u._prioritySponges = {};
    seen = Draws(3000);
    for (const char* s : {"a", "b", "c"}) EXPECT_NEAR(seen[s] / 3000.0, 1.0 / 3.0, 0.04) << s;
}

TEST_F(UnlocksFixture, LockedSkinsComeInCatalogueOrderAndNoneWhenAllAreOwned) {
    auto& u = Build({"default", "a", "b", "c"});
    u.UnlockNewSponge("b");
    auto locked = u.GetAllLockedSponges();
    ASSERT_TRUE(locked.has_value());
    std::vector<std::string> names;
    for (const auto& s : *locked) names.push_back(s.spongeMesh);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    u.UnlockNewSponge("a");
    u.UnlockNewSponge("c");
    // With nothing locked the answer is no value at all, not an empty list.
    EXPECT_FALSE(u.GetAllLockedSponges().has_value());
    EXPECT_FALSE(u.GetNewRandomSponge().has_value());
}

// Names the catalogue lacks (a skin a later version renamed) or repeats do not count as owned
// skins: the shop still sells the locked ones, and hides its button once every one is owned.
TEST_F(UnlocksFixture, OnlyOwnedCatalogueSkinsCountTowardsAFullShop) {
    // Both lists are longer than the catalogue of three, with 14 and 6 entries, so comparing
    // lengths would wrongly call the shop full. The last case has all three skins among its
    // repeats and an unknown name, and is full.
    const std::string unknown = R"(["x0","x1","x2","x3","x4","x5","x6","x7","x8","x9","xa","xb","xc","xd"])";
    const std::string defaults = R"(["default","default","default","default","default","default"])";
    const struct {
        std::string stored;
        bool available;
    } cases[] = {
        {unknown, true},
        {defaults, true},
        {R"(["default","a","a","b","old"])", false},
    };
    for (const auto& c : cases) {
        Reset();
        // Stored before the manager exists, as it would be when a game starts on old settings.
        engine->GetPrefs().SetString("UnlockedSponges", c.stored);
        auto& u = Build({"default", "a", "b"});
        u.spongeCostCoins = 10;
        PlayerManager::SetCoins(100);
        EXPECT_EQ(u.IsNewSpongesAvailable(), c.available) << c.stored;
        // The purchase must agree with the availability answer, and coins are taken only when a
        // skin is handed over: 100 becomes 90 or stays 100.
        EXPECT_EQ(u.BuyRandomSponge().has_value(), c.available) << c.stored;
        EXPECT_EQ(PlayerManager::Coins(), c.available ? 90 : 100) << c.stored;
    }
}

TEST_F(UnlocksFixture, AnEmptyCatalogueHasNothingToOffer) {
    auto& u = Build({});
    EXPECT_FALSE(u.IsNewSpongesAvailable());
    EXPECT_FALSE(u.GetAllLockedSponges().has_value());
    EXPECT_FALSE(u.GetNewRandomSponge().has_value());
    // The default mesh doesn't have to be in the catalogue to be worn.
    EXPECT_EQ(u.GetCurrentSpongeMesh(), "default");
}

// Skin and price must be saved together, or a game killed in between would keep one without the
// other. At 30 a skin, 70 coins go to 40 and then 10.
TEST_F(UnlocksFixture, ABuyReachesTheDiskAsOneWriteOfSkinAndCoins) {
    auto& u = Build({"default", "a", "b"});
    u.spongeCostCoins = 30;
    PlayerManager::SetCoins(70);
    auto first = u.BuyRandomSponge();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(raised, (std::vector<std::string>{first->spongeMesh}));
    // Read the file as a killed game would find it: no end-of-frame write has happened.
    {
        // A second reader on the same file, opened with no frame run since the purchase, so it
        // sees only what the purchase itself wrote.
        engine::Prefs onDisk(file);
        EXPECT_EQ(onDisk.GetInt("coinsAmount"), 40);
        EXPECT_EQ(onDisk.GetString("UnlockedSponges"), "[\"default\",\"" + first->spongeMesh + "\"]");
    }
    ASSERT_TRUE(u.BuyRandomSponge().has_value());
    EXPECT_EQ(PlayerManager::Coins(), 10);
    // Too poor, then nothing left to buy: nothing is paid.
    EXPECT_FALSE(u.BuyRandomSponge().has_value());
    // Now the coins suffice, so the refusal can only come from the empty shop.
    PlayerManager::SetCoins(100);
    EXPECT_FALSE(u.BuyRandomSponge().has_value());
    EXPECT_EQ(PlayerManager::Coins(), 100);
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(UnlocksFixture, ADamagedOwnedListIsKeptAsideAndReadAsTheDefault) {
    struct Case {
        const char* stored;
    };
    // Three kinds of damage: text cut short, an object instead of a list, and a list holding a
    // number. In the last one the valid name is not rescued; the list is rejected as a whole.
    for (const Case c : {Case{R"(["default","a")"}, Case{R"({"a":1})"}, Case{R"(["a",3])"}}) {
        Reset();
        engine->GetPrefs().SetString("UnlockedSponges", c.stored);
        engine::LogCapture log;
        auto& u = Build({"default", "a", "b"});
        EXPECT_EQ(u.UnlockedSponges(), (std::vector<std::string>{"default"})) << c.stored;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << c.stored;
        EXPECT_EQ(engine->GetPrefs().GetString("UnlockedSponges.damaged"), c.stored);
        // Playing on stores a sound list and leaves the damaged text for a restore.
        u.UnlockNewSponge("b");
        EXPECT_EQ(Stored(), R"(["default","b"])");
        EXPECT_EQ(engine->GetPrefs().GetString("UnlockedSponges.damaged"), c.stored);
        // Still one warning, because the damaged text was moved aside and is not read again.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
}

}  // namespace
}  // namespace game
