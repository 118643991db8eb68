#pragma once
#include <cstddef>
#include <cstdint>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/hint/CompletionBound.hpp"

namespace game {

// A best-first search over (block position, painted set) from one state, with
// f = g + weight * bound; weight 1 finds a shortest completion. It runs in steps of a
// given number of expansions, so a caller can spread it over frames or stop it.
class CompletionSearch {
public:
    enum class Status {
        Running,     // more steps needed
        Found,       // Moves() completes the board in fewer than `below` rolls
        Exhausted,   // no completion shorter than `below` exists
        OutOfNodes,  // the node limit was reached first
    };

    CompletionSearch(const CompletionBound& bound, int position, const PaintSet& painted, double weight, int below,
                     std::size_t maxNodes);

    Status Step(std::size_t expansions);
    Status LastStatus() const { return status_; }
    const std::string& Moves() const { return moves_; }
    std::size_t Expanded() const { return expanded_; }

private:
    struct Node {
        PaintSet painted;
        std::uint32_t parent;
        std::uint16_t position;
        std::uint8_t dir;
        std::uint16_t g;
    };
    struct Key {
        PaintSet painted;
        int position;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    using Entry = std::pair<std::uint64_t, std::uint32_t>;

    std::uint64_t Priority(int g, int h) const;

    const CompletionBound& bound_;
    double weight_;
    int below_;
    std::size_t maxNodes_;
    std::vector<Node> nodes_;
    std::unordered_map<Key, std::uint16_t, KeyHash> best_;
    // Open list by f, then by larger g first (deeper nodes finish sooner).
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open_;
    std::string moves_;
    std::size_t expanded_ = 0;
    Status status_ = Status::Running;
};

}  // namespace game
