#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "game/hint/BlockGraph.hpp"

namespace game {

// Shortest roll counts between block positions (all pairs).
class DistanceTable {
public:
    static constexpr std::uint16_t FAR = std::numeric_limits<std::uint16_t>::max();

    explicit DistanceTable(const BlockGraph& graph);
    int Between(int from, int to) const { return d_[static_cast<std::size_t>(from * n_ + to)]; }
    // Fewest rolls from a position to any position covering the floor cell.
    int ToCover(int from, int cell) const { return cover_[static_cast<std::size_t>(from * cells_ + cell)]; }

private:
    int n_;
    int cells_;
    std::vector<std::uint16_t> d_;
    std::vector<std::uint16_t> cover_;
};

}  // namespace game
