/*
 * Each Step takes the most promising open node, reports it if its board is complete, and otherwise
 * adds a node for each roll that leads to a new state or reaches a known one sooner. nodes_ only
 * grows, so parent indexes stay valid and the moves can be read back from the goal. best_ holds
 * the fewest rolls known to each state. Once the status leaves Running, further calls just return
 * it.
 */
#include "game/hint/CompletionSearch.hpp"

#include <algorithm>

namespace game {

std::size_t CompletionSearch::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.position) * 0x9E3779B97F4A7C15ull;
    for (auto w : k.painted.words) {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
}

CompletionSearch::CompletionSearch(const CompletionBound& bound, int position, const PaintSet& painted, double weight,
                                   int below, std::size_t maxNodes)
    : bound_(bound), weight_(weight), below_(below), maxNodes_(maxNodes) {
    nodes_.reserve(std::min<std::size_t>(maxNodes, 1024));
    const PaintSet start = bound.After(painted, position);
    nodes_.push_back({start, 0xFFFFFFFFu, static_cast<std::uint16_t>(position), 0, 0});
    best_[{start, position}] = 0;
    open_.push({Priority(0, bound.Bound(position, start)), 0});
}

std::uint64_t CompletionSearch::Priority(int g, int h) const {
    // The queue takes the smallest value, so f rounded to the nearest integer fills the upper half
    // and 0xFFFF - g ranks below it. With weight 1, g=5, h=2 and g=3, h=4 both give f=7, and the
    // first comes out earlier because 65530 < 65532.
    const auto f = static_cast<std::uint64_t>(g + weight_ * h + 0.5);
    return (f << 32) | static_cast<std::uint64_t>(0xFFFF - g) << 16;
}

CompletionSearch::Status CompletionSearch::Step(std::size_t expansions) {
    if (status_ != Status::Running) return status_;
    const BlockGraph& graph = bound_.Graph();
    for (std::size_t done = 0; done < expansions; ++done) {
        if (open_.empty()) return status_ = Status::Exhausted;
        const auto [pri, id] = open_.top();
        open_.pop();
        // A copy, because the push_back calls below may reallocate nodes_ while n is still in use.
        const Node n = nodes_[id];
        auto it = best_.find({n.painted, n.position});
        if (it != best_.end() && it->second < n.g) continue;  // a shorter way here was found
        if (bound_.Complete(n.painted)) {
            moves_.clear();
            // The root is the node without a parent; its dir is no roll, so the walk stops before
            // adding it.
            for (std::uint32_t at = id; nodes_[at].parent != 0xFFFFFFFFu; at = nodes_[at].parent)
                moves_.push_back(DirectionLetter(ALL_DIRECTIONS[nodes_[at].dir]));
            std::reverse(moves_.begin(), moves_.end());
            return status_ = Status::Found;
        }
        ++expanded_;
        // Tested after completeness, so a finished node is still reported at the limit.
        if (nodes_.size() >= maxNodes_) return status_ = Status::OutOfNodes;
        const auto& here = graph.At(n.position);
        for (int d = 0; d < 4; ++d) {
            const int to = here.next[static_cast<std::size_t>(d)];
            if (to < 0) continue;
            const PaintSet painted = bound_.After(n.painted, to);
            const int g = n.g + 1;
            const int h = bound_.Bound(to, painted);
            // The bound never exceeds the true remainder, so with below 20 a node with g=12 and
            // h=8 cannot lead to an answer of 19 or fewer.
            if (g + h >= below_) continue;
            auto [slot, inserted] = best_.try_emplace({painted, to}, static_cast<std::uint16_t>(g));
            if (!inserted) {
                // On a shorter route the old queue entry stays behind and is dropped when popped,
                // as its g no longer matches best_.
                if (slot->second <= g) continue;
                slot->second = static_cast<std::uint16_t>(g);
            }
            nodes_.push_back({painted, id, static_cast<std::uint16_t>(to), static_cast<std::uint8_t>(d),
                              static_cast<std::uint16_t>(g)});
            open_.push({Priority(g, h), static_cast<std::uint32_t>(nodes_.size() - 1)});
        }
    }
    return status_;
}

}  // namespace game
