#pragma once
#include <string_view>
#include <vector>

#include "game/hint/BlockGraph.hpp"

namespace game {

// The result of replaying a move string on a level with the game's rule.
struct ReplayResult {
    bool complete = false;
    int refusedAt = -1;           // index of the first refused roll, -1 if none
    int badLetterAt = -1;         // index of the first letter that is not R, L, U or D
    int unpainted = 0;            // floor cells left unpainted at the end
    std::vector<int> paintOrder;  // per floor cell: the move after which it was first painted (0 = at build)
};

ReplayResult ReplayMoves(const BlockGraph& graph, std::string_view moves);

}  // namespace game
