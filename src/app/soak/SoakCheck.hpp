#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::soak {

// What a killed game left in its settings file.
struct StoreSnapshot {
    int level = 1;
    int coins = 0;
    int chests = 0;
    std::vector<std::string> owned;  // in unlocking order
};

// What the game reported on its stdout before it was killed: every coin change after
// it was saved ("coins <previous> <new>") and every skin bought ("bought <mesh>").
struct ChildReport {
    std::vector<int> rewards;  // positive coin changes
    std::vector<int> spends;   // negative coin changes, as positive amounts
    std::vector<std::string> bought;
    bool ready = false;
    std::vector<std::string> unknown;  // lines it could not read
};
ChildReport ParseReport(std::string_view text);

struct SoakRules {
    int price = 0;           // what a skin costs in the soaked game
    int maxLevelReward = 0;  // the most one level pays
    std::string defaultSponge;
    std::vector<std::string> catalogue;
};

// Opens the store the way the game does. A missing file is a fresh install; a file the
// store cannot open, or a damaged owned list, is a fault (returned through fault).
std::optional<StoreSnapshot> ReadStore(const std::filesystem::path& file, const SoakRules& rules, std::string* fault);

// The faults between two kills: the level went back, owned skins were lost or changed,
// or the coins and skins do not add up to what was paid and earned.
std::vector<std::string> CheckKill(const StoreSnapshot& before, const StoreSnapshot& after, const ChildReport& report,
                                   const SoakRules& rules);

}  // namespace app::soak
