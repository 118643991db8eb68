/*
 * Builds a complete but not necessarily shortest tour from legs, each found by a breadth-first
 * search that stops at the first position painting a new cell. The leg is read back from that
 * goal, appended to the moves, and the next search starts where it ended.
 */
#include "game/hint/GreedyTour.hpp"

#include <algorithm>
#include <vector>

namespace game {

std::string GreedyTour::From(const CompletionBound& bound, int position, const PaintSet& before) {
    const BlockGraph& g = bound.Graph();
    std::string moves;
    PaintSet painted = bound.After(before, position);
    int at = position;
    const int n = g.PositionCount();
    std::vector<int> from(static_cast<std::size_t>(n));
    std::vector<int> via(static_cast<std::size_t>(n));
    std::vector<int> queue;
    queue.reserve(static_cast<std::size_t>(n));
    while (!bound.Complete(painted)) {
        // In from, -2 means not visited and -1 marks the start of the leg.
        std::fill(from.begin(), from.end(), -2);
        queue.assign(1, at);
        from[static_cast<std::size_t>(at)] = -1;
        int goal = -1;
        for (std::size_t i = 0; i < queue.size() && goal < 0; ++i) {
            const int p = queue[i];
            for (int d = 0; d < 4; ++d) {
                const int to = g.At(p).next[static_cast<std::size_t>(d)];
                if (to < 0 || from[static_cast<std::size_t>(to)] != -2) continue;
                from[static_cast<std::size_t>(to)] = p;
                via[static_cast<std::size_t>(to)] = d;
                // After returns an equal set when the position covers nothing new.
                if (!(bound.After(painted, to) == painted)) {
                    goal = to;
                    break;
                }
                queue.push_back(to);
            }
        }
        // The legs found so far are dropped too, so a caller never gets a partial tour.
        if (goal < 0) return {};  // nothing new is reachable
        std::string leg;
        for (int p = goal; p != at; p = from[static_cast<std::size_t>(p)]) {
            leg.push_back(DirectionLetter(ALL_DIRECTIONS[static_cast<std::size_t>(via[static_cast<std::size_t>(p)])]));
            // Painting only adds cells, so walking the leg backwards ends in the same set as
            // rolling it forwards.
            painted = bound.After(painted, p);
        }
        std::reverse(leg.begin(), leg.end());
        moves += leg;
        at = goal;
    }
    return moves;
}

}  // namespace game
