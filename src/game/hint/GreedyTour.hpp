#pragma once
#include <string>

#include "game/hint/CompletionBound.hpp"

namespace game {

// From a state, the tour that always rolls the shortest way to the nearest position that
// paints something new, until every floor cell is painted. Rolls can always be undone, so
// every floor cell stays reachable and the tour always ends; empty when already complete
// or when some cell is out of reach for good.
class GreedyTour {
public:
    static std::string From(const CompletionBound& bound, int position, const PaintSet& painted);
};

}  // namespace game
