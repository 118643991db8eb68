/*
 * Builds the default flow strings: a count of 3 gives "[0,1,2]", zero or less gives "[]".
 */
#include "game/publisher/PublisherGameConfig.hpp"

namespace game {

std::string PublisherGameConfig::DefaultFlow(int count) {
    std::string s = "[";
    for (int i = 0; i < count; ++i) {
        if (i) s += ',';
        s += std::to_string(i);
    }
    s += ']';
    return s;
}

}  // namespace game
