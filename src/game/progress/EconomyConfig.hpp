#pragma once
#include <cstdint>

namespace game {

// The coin amounts of the economy; assets/config/economy.json sets them, these stand
// when that file is missing or broken.
struct EconomyConfig {
    std::int32_t spongeCostCoins = 300;
    std::int32_t shopVideoCoins = 100;
    std::int32_t chestCoins = 150;
    std::int32_t hintCostCoins = 25;
};

}  // namespace game
