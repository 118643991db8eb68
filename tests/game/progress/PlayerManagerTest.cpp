/*
 * Checks what the player keeps between runs: coins and won pictures, along with the defaults read
 * on a fresh install. Each test starts a small game, changes or plants stored values, and compares
 * what the managers report with what the settings hold. Two themes recur: reading a missing value
 * must not write it, and a stored value that makes no sense is replaced by a usable one and
 * logged.
 */
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/Log.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/StoredKeys.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/ui/popups/CollectionPopup.hpp"
#include "game/ui/popups/VibroController.hpp"
#include "support/GameFixture.hpp"
#include "support/TempFolder.hpp"

using namespace game;
using testing_support::GameFixture;
using testing_support::Level;

namespace {

class PlayerManagerTest : public GameFixture {
protected:
    // Dereferences the instance unchecked, so a game has to be started first.
    PlayerManager& Player() { return *PlayerManager::Instance(); }
    // Must stay above the file path, which is built from it when the members are initialised in
    // order.
    testing_support::TempFolder folder{"tumble-player"};
    std::filesystem::path file = folder / "player.json";
};

TEST_F(PlayerManagerTest, AFreshInstallReadsTheDefaultsOfEveryKey) {
    StartGame({Level({"S#"})});
    EXPECT_EQ(PlayerManager::Coins(), 0);
    EXPECT_TRUE(Player().UnlockedBonuses().empty());
    EXPECT_EQ(ChunkManager::CurrentPlayerLevel(), 1);
    EXPECT_TRUE(VibroController::IsVibroOn());
    EXPECT_EQ(ReadStoredInt(keys::SOUND_ON), 1);
    EXPECT_EQ(ReadStoredString(keys::CURRENT_SPONGE_NAME), keys::DEFAULT_SPONGE);
    // Runs after the reads above, so it also shows that asking for a default does not store it.
    for (const auto& key : keys::ALL)
        EXPECT_FALSE(Engine().GetPrefs().HasKey(key.name)) << "nothing written yet: " << key.name;
}

// Seven writes give three announcements. Adding or setting the same amount is silent, 25 plus the
// largest int stops at the largest int, 1000 more changes nothing, and -50 is stored as 0.
TEST_F(PlayerManagerTest, TheBalanceAnnouncesRealChangesAndSaturates) {
    StartGame({Level({"S#"})});
    std::vector<std::pair<int, int>> changes;
    auto token = PlayerManager::OnCoinsChanged().Subscribe([&](int a, int b) { changes.push_back({a, b}); });
    PlayerManager::AddCoins(0);
    PlayerManager::SetCoins(0);
    PlayerManager::AddCoins(25);
    PlayerManager::SetCoins(25);
    PlayerManager::AddCoins(std::numeric_limits<std::int32_t>::max());
    PlayerManager::AddCoins(1000);
    PlayerManager::SetCoins(-50);
    // The handler writes to a local vector, so it has to go before the vector does.
    PlayerManager::OnCoinsChanged().Unsubscribe(token);
    const std::vector<std::pair<int, int>> expected{
        {0, 25}, {25, std::numeric_limits<std::int32_t>::max()}, {std::numeric_limits<std::int32_t>::max(), 0}};
    EXPECT_EQ(changes, expected);
}

// A balance below zero (or written as text) is mended where it is stored, with one line,
// so it neither shows nor swallows the next pay-out.
TEST_F(PlayerManagerTest, AStoredBalanceOutsideItsRangeIsMendedOnceWithALine) {
    const struct {
        const char* name;
        std::function<void(engine::Prefs&)> store;
        // The balance expected back; 0 also marks the rows whose stored value has to be mended.
        int read;
    } cases[] = {
        {"minus five", [](engine::Prefs& p) { p.SetInt("coinsAmount", -5); }, 0},
        {"INT_MIN", [](engine::Prefs& p) { p.SetInt("coinsAmount", std::numeric_limits<int>::min()); }, 0},
        {"a text", [](engine::Prefs& p) { p.SetString("coinsAmount", "50"); }, 0},
        {"INT_MAX", [](engine::Prefs& p) { p.SetInt("coinsAmount", std::numeric_limits<int>::max()); },
         std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        StartGame({Level({"S#"})});
        c.store(Engine().GetPrefs());
        // Opened after the bad value is stored, so it counts only what reading logs.
        engine::LogCapture log;
        EXPECT_EQ(PlayerManager::Coins(), c.read) << c.name;
        // The second read must find a mended value: the error count below stays at one.
        EXPECT_EQ(PlayerManager::Coins(), c.read) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.read == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(log.Contains("\"coinsAmount\""), c.read == 0) << c.name;
        EXPECT_FALSE(Engine().GetPrefs().HoldsString("coinsAmount")) << c.name;
        // A pay-out of 10 must give 10, where an unmended -5 would have given 5. The largest int
        // is left out because it has no room to grow.
        if (c.read == 0) {
            PlayerManager::AddCoins(10);
            EXPECT_EQ(PlayerManager::Coins(), 10) << c.name;
        }
    }
}

// Plays two runs on one settings file. The second Cat adds nothing, so the list stays Cat, Dog in
// the order they were won.
TEST_F(PlayerManagerTest, WonPicturesAreKeptOnceInWinningOrderAcrossARestart) {
    StartGame({Level({"S#"})}, {}, 0, -1.0f, file);
    Player().UnlockNewBonusLevel("Cat");
    EXPECT_TRUE(CollectionPopup::IsNewItemOpened()) << "the first picture raises the new-picture flag";
    // Lowered by hand, so that a later picture raising it again would be seen.
    CollectionPopup::SetIsNewItemOpened(false);
    Player().UnlockNewBonusLevel("Dog");
    Player().UnlockNewBonusLevel("Cat");
    EXPECT_FALSE(CollectionPopup::IsNewItemOpened()) << "later pictures do not";
    EXPECT_EQ(Engine().GetPrefs().GetString("UnlockedBonusesList"), R"(["Cat","Dog"])");
    PlayerManager::AddCoins(30);
    // Lets a frame end so that the settings are written before the next run reads them.
    Frames(1);

    StartGame({Level({"S#"})}, {}, 0, -1.0f, file);
    EXPECT_EQ(Player().UnlockedBonuses(), (std::vector<std::string>{"Cat", "Dog"}));
    EXPECT_EQ(PlayerManager::Coins(), 30);
}

TEST_F(PlayerManagerTest, ADamagedPictureListIsKeptAsideAndReadAsEmpty) {
    StartGame({Level({"S#"})});
    // A list cut off in the middle, so it can't be parsed although Cat is still readable.
    Engine().GetPrefs().SetString("UnlockedBonusesList", "[\"Cat\",");
    engine::LogCapture log;
    EXPECT_TRUE(Player().UnlockedBonuses().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The text is kept unchanged under a second key, so reading the list as empty does not lose
    // it.
    EXPECT_EQ(Engine().GetPrefs().GetString("UnlockedBonusesList.damaged"), "[\"Cat\",");
}

}  // namespace
