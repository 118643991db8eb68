/*
 * Keeps coins and won pictures in the settings store. The balance is read from the store on each
 * call, and changes go through SetCoins, which limits, saves and announces them. The picture list
 * is instead read once and cached, and SetUnlockedBonuses updates cache and store together.
 */
#include "game/progress/PlayerManager.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/progress/StoredKeys.hpp"
#include "game/ui/popups/CollectionPopup.hpp"

namespace game {

engine::Event<std::int32_t, std::int32_t>& PlayerManager::OnCoinsChanged() {
    static engine::Event<std::int32_t, std::int32_t> event;
    return event;
}

std::int32_t PlayerManager::Coins() {
    return ReadStoredInt(keys::COINS);
}

void PlayerManager::SetCoins(std::int64_t value) {
    const auto clamped =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
    const std::int32_t previous = Coins();
    // An unchanged balance is neither written nor announced, so taking coins from a balance of 0
    // raises no event.
    if (clamped == previous) return;
    // Saved before the event, so a listener that calls Coins() reads the new balance.
    WriteStoredInt(keys::COINS, clamped);
    OnCoinsChanged().Raise(previous, clamped);
}

void PlayerManager::AddCoins(std::int64_t amount) {
    // Added in 64 bits so the sum can pass the 32-bit limit before SetCoins clamps it: 30 coins
    // and an amount of -50 give -20, stored as 0.
    SetCoins(static_cast<std::int64_t>(Coins()) + amount);
}

std::string WriteStringList(const std::vector<std::string>& list) {
    return nlohmann::json(list).dump();
}

std::vector<std::string> ReadStoredList(std::string_view key, const std::vector<std::string>& fallback) {
    auto& prefs = engine::Engine::Get().GetPrefs();
    const std::string text = prefs.GetString(key);
    if (text.empty()) return fallback;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded() && doc.is_array() &&
        std::all_of(doc.begin(), doc.end(), [](const nlohmann::json& v) { return v.is_string(); })) {
        return doc.get<std::vector<std::string>>();
    }
    // Nothing the player owned is overwritten before it could be restored.
    const std::string aside = std::string(key) + ".damaged";
    // The first damaged text is kept; later damage under the same key does not replace it.
    if (!prefs.HasKey(aside)) prefs.SetString(aside, text);
    engine::Log::Warningf("Stored list \"{}\" is damaged; using the default and keeping the text under \"{}\"", key,
                          aside);
    prefs.DeleteKey(key);
    return fallback;
}

const std::vector<std::string>& PlayerManager::UnlockedBonuses() {
    if (!unlockedBonuses) unlockedBonuses = ReadStoredList(keys::UNLOCKED_BONUSES.name, {});
    return *unlockedBonuses;
}

void PlayerManager::SetUnlockedBonuses(std::vector<std::string> list) {
    unlockedBonuses = std::move(list);
    WriteStoredString(keys::UNLOCKED_BONUSES, WriteStringList(*unlockedBonuses));
}

void PlayerManager::UnlockNewBonusLevel(const std::string& bonusLevel) {
    const auto& current = UnlockedBonuses();
    if (std::find(current.begin(), current.end(), bonusLevel) != current.end()) return;
    // A copy, because current refers to the cached list that SetUnlockedBonuses replaces.
    auto list = current;
    list.push_back(bonusLevel);
    SetUnlockedBonuses(std::move(list));
    // Only the first picture won sets the flag; a repeated name has already returned above.
    if (unlockedBonuses->size() == 1) CollectionPopup::SetIsNewItemOpened(true);
}

}  // namespace game
