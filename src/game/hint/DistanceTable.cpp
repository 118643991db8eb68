/*
 * Runs a breadth-first search from each position to fill the roll counts, then derives from them
 * the distance to each floor cell. FAR means no chain of rolls leads there, and during a search it
 * also marks positions not yet visited.
 */
#include "game/hint/DistanceTable.hpp"

#include <algorithm>

namespace game {

DistanceTable::DistanceTable(const BlockGraph& graph) : n_(graph.PositionCount()), cells_(graph.FloorCount()) {
    d_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), FAR);
    std::vector<int> queue;
    for (int s = 0; s < n_; ++s) {
        std::uint16_t* row = &d_[static_cast<std::size_t>(s * n_)];
        queue.assign(1, s);
        row[s] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int p = queue[i];
            for (int to : graph.At(p).next) {
                if (to < 0 || row[to] != FAR) continue;
                // The queue runs in order of distance, so the first arrival is the shortest and is
                // never overwritten.
                row[to] = static_cast<std::uint16_t>(row[p] + 1);
                queue.push_back(to);
            }
        }
    }
    cover_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(std::max(cells_, 1)), FAR);
    for (int s = 0; s < n_; ++s)
        for (int t = 0; t < n_; ++t)
            for (int c : graph.At(t).covers)
                if (c >= 0) {
                    auto& v = cover_[static_cast<std::size_t>(s * cells_ + c)];
                    // A cell covered by positions 4 and 7 rolls away keeps 4.
                    v = std::min(v, d_[static_cast<std::size_t>(s * n_ + t)]);
                }
}

}  // namespace game
