#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "levels/BlockGraph.hpp"

namespace levels {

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
    std::size_t expanded = 0;                    // proof nodes expanded
    std::vector<game::CurrentTile> uncoverable;  // why it is unsolvable
};

// Finds a move string that paints every floor cell. A quick greedy tour gives a first
// solution; a weighted best-first search improves it; an A* search over
// (block position, painted set) with admissible bounds then proves the shortest length
// or gives up at the limits. Unsolvable levels are caught before any search: a floor cell
// that no reachable block position covers can never be painted.
SolveResult Solve(const BlockGraph& graph, const SolveOptions& options = {});

// Shortest roll counts between block positions (all pairs).
class DistanceTable {
public:
    explicit DistanceTable(const BlockGraph& graph);
    int Between(int from, int to) const { return _d[static_cast<std::size_t>(from * _n + to)]; }
    // Fewest rolls from a position to any position covering the floor cell.
    int ToCover(int from, int cell) const { return _cover[static_cast<std::size_t>(from * _cells + cell)]; }

private:
    int _n;
    int _cells;
    std::vector<std::uint16_t> _d;
    std::vector<std::uint16_t> _cover;
};

}  // namespace levels
