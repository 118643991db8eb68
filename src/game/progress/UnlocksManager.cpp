/*
 * Tracks which skins the player owns and draws the next one from those still locked. The owned
 * list is loaded from the store on first use and then served from memory; SetUnlockedSponges
 * replaces both copies, so changes must go through it. A skin becomes owned through
 * UnlockNewSponge, which takes a name, or BuyRandomSponge, which draws one and charges for it.
 * Both raise the event only after the new list is written, so listeners already find the skin
 * owned.
 */
#include "game/progress/UnlocksManager.hpp"

#include <algorithm>

#include "game/progress/PlayerManager.hpp"

namespace game {

engine::Event<const std::string&>& UnlocksManager::OnNewSpongeUnlocked() {
    static engine::Event<const std::string&> event;
    return event;
}

const std::vector<std::string>& UnlocksManager::UnlockedSponges() {
    if (!unlockedSponges) unlockedSponges = ReadStoredList(keys::UNLOCKED_SPONGES.name, {defaultSponge});
    return *unlockedSponges;
}

void UnlocksManager::SetUnlockedSponges(std::vector<std::string> list) {
    unlockedSponges = std::move(list);
    WriteStoredString(keys::UNLOCKED_SPONGES, WriteStringList(*unlockedSponges));
}

std::string UnlocksManager::CurrentSpongeName() const {
    // Falls back to this manager's defaultSponge, which can differ from the default held in the
    // key, so the key's own reader is not used.
    return engine::Engine::Get().GetPrefs().GetString(keys::CURRENT_SPONGE_NAME.name, defaultSponge);
}

void UnlocksManager::SetCurrentSpongeName(const std::string& name) {
    WriteStoredString(keys::CURRENT_SPONGE_NAME, name);
}

std::int32_t UnlocksManager::ChestOpenedCount() {
    return ReadStoredInt(keys::CHEST_OPENED_COUNT);
}

void UnlocksManager::SetChestOpenedCount(std::int32_t value) {
    if (value > ChestOpenedCount()) WriteStoredInt(keys::CHEST_OPENED_COUNT, value);
}

std::string UnlocksManager::GetCurrentSpongeMesh() const {
    const std::string current = CurrentSpongeName();
    for (const auto& s : _spongesUnlocks)
        if (s.spongeMesh == current) return s.spongeMesh;
    return defaultSponge;
}

bool UnlocksManager::IsNewSpongesAvailable() {
    // Owned names the catalogue lacks (a renamed skin) or lists twice do not fill the shop.
    return std::any_of(_spongesUnlocks.begin(), _spongesUnlocks.end(),
                       [&](const game::SpongesUnlocks& s) { return !Owned(s.spongeMesh); });
}

bool UnlocksManager::Owned(const std::string& name) {
    const auto& owned = UnlockedSponges();
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

std::optional<std::vector<game::SpongesUnlocks>> UnlocksManager::GetAllLockedSponges() {
    // No list at all when every skin is owned, so a returned list has at least one entry.
    if (!IsNewSpongesAvailable()) return std::nullopt;
    std::vector<game::SpongesUnlocks> locked;
    for (const auto& s : _spongesUnlocks)
        if (!Owned(s.spongeMesh)) locked.push_back(s);
    return locked;
}

std::vector<game::SpongesUnlocks> UnlocksManager::LockedFrom(const std::vector<std::string>& meshes) {
    std::vector<game::SpongesUnlocks> found;
    // Goes through the wanted names, not the catalogue, so a name the catalogue lacks simply drops
    // out.
    for (const auto& mesh : meshes) {
        auto it = std::find_if(_spongesUnlocks.begin(), _spongesUnlocks.end(),
                               [&](const game::SpongesUnlocks& s) { return s.spongeMesh == mesh; });
        // A skin listed twice is twice as likely.
        if (it != _spongesUnlocks.end() && !Owned(it->spongeMesh)) found.push_back(*it);
    }
    return found;
}

std::optional<game::SpongesUnlocks> UnlocksManager::GetNewRandomSponge() {
    if (!IsNewSpongesAvailable()) return std::nullopt;
    // Each later pool is used only when the one before it has nothing locked. With a first list of
    // A and B and A owned, the draw gives B whatever else is locked.
    auto candidates = LockedFrom(_prioritySponges.firstList);
    if (candidates.empty()) candidates = LockedFrom(_prioritySponges.secondList);
    if (candidates.empty()) {
        for (const auto& s : _spongesUnlocks)
            if (!Owned(s.spongeMesh)) candidates.push_back(s);
    }
    if (candidates.empty()) return std::nullopt;
    const int pick = engine::Engine::Get().GetRandom().Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(pick)];
}

void UnlocksManager::UnlockNewSponge(const std::string& newSponge) {
    if (Owned(newSponge)) return;
    // A copy, because UnlockedSponges returns a reference to the cached list itself, which
    // SetUnlockedSponges then replaces.
    auto list = UnlockedSponges();
    list.push_back(newSponge);
    SetUnlockedSponges(std::move(list));
    OnNewSpongeUnlocked().Raise(newSponge);
}

}  // namespace game

namespace game {

std::optional<game::SpongesUnlocks> UnlocksManager::BuyRandomSponge() {
    const std::int32_t coins = PlayerManager::Coins();
    // A balance equal to the price is enough: 300 coins at a price of 300 buy a skin and leave 0.
    if (coins < spongeCostCoins) return std::nullopt;
    auto won = GetNewRandomSponge();
    if (!won) return std::nullopt;
    // The steps of UnlockNewSponge are repeated here because it would raise the event before the
    // coins are taken. The list's key is not flushed by its write, so it goes in first: a save
    // that comes with the coins already holds the skin.
    auto list = UnlockedSponges();
    list.push_back(won->spongeMesh);
    SetUnlockedSponges(std::move(list));
    PlayerManager::SetCoins(static_cast<std::int64_t>(coins) - spongeCostCoins);
    engine::Engine::Get().GetPrefs().Save();  // also when the price is 0 and no coins moved
    OnNewSpongeUnlocked().Raise(won->spongeMesh);
    return won;
}

}  // namespace game
