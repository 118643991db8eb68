#pragma once
#include <cstdint>
#include <vector>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/DistanceTable.hpp"
#include "game/hint/PaintSet.hpp"

namespace game {

// A lower bound on the rolls still needed to paint every floor cell from a state, never
// more than the truth, so a best-first search guided by it finds a shortest completion.
// Keeps scratch space: one instance per thread.
class CompletionBound {
public:
    // The spanning-tree part prunes far more nodes at a higher price per node.
    static constexpr int MST_CELLS = 96;

    CompletionBound(const BlockGraph& graph, const DistanceTable& distances, bool treeBound = true);

    int Bound(int position, const PaintSet& painted) const;
    bool Complete(const PaintSet& painted) const { return painted == all_; }
    // The painted set after the block comes to rest on the position.
    PaintSet After(const PaintSet& before, int position) const;

    const BlockGraph& Graph() const { return graph_; }
    const DistanceTable& Distances() const { return distances_; }

private:
    int SpanningTree(int position, const int* cells, int n) const;

    const BlockGraph& graph_;
    const DistanceTable& distances_;
    PaintSet all_;
    bool treeBound_;
    std::vector<std::uint16_t> cellGap_;
    mutable std::vector<int> scratch_;
    mutable std::vector<int> reach_;
    mutable std::vector<char> inTree_;
};

}  // namespace game
