#pragma once
#include <cstdint>
#include <string>

namespace game {

// The game's part of the publisher's remote configuration (its "game_settings" object).
struct PublisherGameConfig {
    std::int32_t some_param = 0;
    float other_param = 2.0f;
    std::string string_param;
    std::int32_t xcoinsalways = 0;
    std::string flowJson = DefaultFlow(200);
    std::string bonusFlowJson = DefaultFlow(75);

    // "[0,1,...,count-1]" without spaces.
    static std::string DefaultFlow(int count);
};

}  // namespace game
