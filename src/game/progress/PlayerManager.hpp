#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"

namespace game {

// The player's coin balance and won pictures, both kept in the settings store.
class PlayerManager : public engine::Manager<PlayerManager> {
public:
    static constexpr std::string_view TYPE_NAME = "PlayerManager";
    static constexpr std::string_view COINS_KEY = "coinsAmount";
    static constexpr std::string_view UNLOCKED_BONUSES = "UnlockedBonusesList";

    // (previous balance, new balance), raised after every change of the balance.
    static engine::Event<std::int32_t, std::int32_t>& OnCoinsChanged();

    // The balance stays within 0 .. 2,147,483,647: writes and additions saturate.
    static std::int32_t Coins();
    static void SetCoins(std::int64_t value);
    static void AddCoins(std::int64_t amount);

    // Won pictures by name, in winning order, each once.
    const std::vector<std::string>& UnlockedBonuses();
    void SetUnlockedBonuses(std::vector<std::string> list);
    void UnlockNewBonusLevel(const std::string& bonusLevel);

private:
    std::optional<std::vector<std::string>> unlockedBonuses;
};

// Reads a stored JSON array of strings. A damaged text is logged once, kept aside under
// "<key>.damaged" so it can be restored, and read as the fallback.
std::vector<std::string> ReadStoredList(std::string_view key, const std::vector<std::string>& fallback);
// Writes a JSON array of strings without spaces: ["a","b"].
std::string WriteStringList(const std::vector<std::string>& list);

}  // namespace game
