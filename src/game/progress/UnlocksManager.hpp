#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "game/progress/PrioritySponges.hpp"
#include "game/progress/SpongesUnlocks.hpp"
#include "game/progress/StoredKeys.hpp"

namespace game {

// The skin catalogue, the skins the player owns, the skin on the sponge, the chests
// opened and the prices of the economy; draws the next skin to win.
class UnlocksManager : public engine::Manager<UnlocksManager> {
public:
    static constexpr std::string_view TYPE_NAME = "UnlocksManager";
    static constexpr std::string_view UNLOCKED_SPONGES = "UnlockedSponges";

    // The mesh name of a skin that has just become owned.
    static engine::Event<const std::string&>& OnNewSpongeUnlocked();

    std::int32_t spongeCostCoins = 0;
    std::int32_t shopVideoCoins = 0;
    std::int32_t chestCoins = 150;
    std::string defaultSponge{keys::DEFAULT_SPONGE};
    std::vector<game::SpongesUnlocks> _spongesUnlocks;
    game::PrioritySponges _prioritySponges;

    std::int32_t SpongeCostCoins() const { return spongeCostCoins; }
    std::int32_t ShopVideoCoins() const { return shopVideoCoins; }
    std::int32_t ChestCoins() const { return chestCoins; }
    const std::vector<game::SpongesUnlocks>& SpongesUnlocks() const { return _spongesUnlocks; }

    // Owned skins in unlocking order; only the default skin until something is stored.
    const std::vector<std::string>& UnlockedSponges();
    void SetUnlockedSponges(std::vector<std::string> list);

    // The stored skin name, unchecked against the catalogue; the default skin's when absent.
    std::string CurrentSpongeName() const;
    void SetCurrentSpongeName(const std::string& name);

    // Never decreases: a write of a value not above the stored one is ignored.
    static std::int32_t ChestOpenedCount();
    static void SetChestOpenedCount(std::int32_t value);

    // The current skin's mesh name; the default skin when the catalogue has no such skin.
    std::string GetCurrentSpongeMesh() const;
    bool IsNewSpongesAvailable();
    std::optional<std::vector<game::SpongesUnlocks>> GetAllLockedSponges();
    // A locked skin, the priority lists first; the caller makes it owned.
    std::optional<game::SpongesUnlocks> GetNewRandomSponge();
    void UnlockNewSponge(const std::string& newSponge);
    // Pays the skin price for a drawn skin and owns it in one save of the store, so a
    // kill never keeps the coins without the skin nor the skin without the coins. None
    // (and nothing paid) when the coins do not reach the price or every skin is owned.
    std::optional<game::SpongesUnlocks> BuyRandomSponge();

private:
    bool Owned(const std::string& name);
    std::vector<game::SpongesUnlocks> LockedFrom(const std::vector<std::string>& meshes);

    std::optional<std::vector<std::string>> unlockedSponges;
};

}  // namespace game
