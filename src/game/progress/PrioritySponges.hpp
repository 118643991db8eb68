#pragma once
#include <string>
#include <vector>

namespace game {

// Skins (by mesh name) that the random draw offers before all others: the first list
// while any of its skins is locked, then the second.
struct PrioritySponges {
    std::vector<std::string> firstList;
    std::vector<std::string> secondList;
};

}  // namespace game
