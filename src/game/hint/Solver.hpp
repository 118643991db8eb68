#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game/board/CurrentTile.hpp"
#include "game/hint/BlockGraph.hpp"

namespace game {

struct SolveOptions {
    double timeLimitSeconds = 10.0;    // for the whole search, proof included
    std::size_t maxNodes = 6'000'000;  // search nodes kept in memory by the proof
    bool prove = true;                 // false: stop at the first good solution
    bool treeBound = true;             // the spanning-tree bound: far fewer nodes, each dearer
};

struct SolveResult {
    bool solvable = false;
    std::string moves;    // the best solution found (empty when unsolvable or already complete)
    bool proven = false;  // moves is a shortest solution
    bool gaveUp = false;  // the proof stopped at the time or memory limit
    int lowerBound = 0;   // no solution is shorter than this
    double seconds = 0.0;
    std::size_t expanded = 0;              // proof nodes expanded
    std::vector<CurrentTile> uncoverable;  // why it is unsolvable
};

// Finds a move string that paints every floor cell of a level from its start. A quick
// greedy tour gives a first solution; a weighted best-first search improves it; a search
// over (block position, painted set) with admissible bounds then proves the shortest
// length or gives up at the limits. Unsolvable levels are caught before any search: a
// floor cell that no reachable block position covers can never be painted.
class Solver {
public:
    static SolveResult Solve(const BlockGraph& graph, const SolveOptions& options = {});
};

}  // namespace game
