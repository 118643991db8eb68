#include "game/hint/CompletionBound.hpp"

#include <algorithm>
#include <bit>

namespace game {

CompletionBound::CompletionBound(const BlockGraph& graph, const DistanceTable& distances, bool treeBound)
    : graph_(graph),
      distances_(distances),
      treeBound_(treeBound),
      scratch_(static_cast<std::size_t>(graph.FloorCount() + 1)),
      reach_(scratch_.size()),
      inTree_(scratch_.size()) {
    for (int i = 0; i < graph.FloorCount() && i < MAX_FLOOR_CELLS; ++i) all_.Set(i);
    if (!treeBound) return;
    // Fewest rolls between a position over one cell and a position over another.
    const int f = graph.FloorCount();
    std::vector<std::vector<int>> over(static_cast<std::size_t>(f));
    for (int p = 0; p < graph.PositionCount(); ++p)
        for (int c : graph.At(p).covers)
            if (c >= 0) over[static_cast<std::size_t>(c)].push_back(p);
    cellGap_.assign(static_cast<std::size_t>(f * f), DistanceTable::FAR);
    for (int a = 0; a < f; ++a)
        for (int b = 0; b < f; ++b) {
            auto& gap = cellGap_[static_cast<std::size_t>(a * f + b)];
            for (int p : over[static_cast<std::size_t>(a)])
                for (int q : over[static_cast<std::size_t>(b)])
                    gap = std::min(gap, static_cast<std::uint16_t>(distances.Between(p, q)));
        }
}

PaintSet CompletionBound::After(const PaintSet& before, int position) const {
    PaintSet s = before;
    for (int c : graph_.At(position).covers)
        if (c >= 0) s.Set(c);
    return s;
}

// Admissible: one roll paints at most two new cells; the farthest unpainted cell must still
// be reached; and the rolls still to come visit a position over every unpainted cell, one
// after another, so they are at least a spanning tree of the unpainted cells with the
// fewest rolls between their positions as edge lengths.
int CompletionBound::Bound(int position, const PaintSet& painted) const {
    int far = 0;
    int left = 0;
    int* cells = scratch_.data();
    for (int w = 0; w < 4; ++w) {
        std::uint64_t bits = all_.words[static_cast<std::size_t>(w)] & ~painted.words[static_cast<std::size_t>(w)];
        while (bits) {
            const int cell = w * 64 + std::countr_zero(bits);
            bits &= bits - 1;
            cells[left++] = cell;
            far = std::max(far, distances_.ToCover(position, cell));
        }
    }
    int bound = std::max(far, (left + 1) / 2);
    if (treeBound_ && left > 1 && left <= MST_CELLS) bound = std::max(bound, SpanningTree(position, cells, left));
    return bound;
}

int CompletionBound::SpanningTree(int position, const int* cells, int n) const {
    // Prim's algorithm from the block's position over the unpainted cells.
    int* reach = reach_.data();
    char* inTree = inTree_.data();
    for (int i = 0; i < n; ++i) {
        reach[i] = distances_.ToCover(position, cells[i]);
        inTree[i] = false;
    }
    int total = 0;
    for (int added = 0; added < n; ++added) {
        int pick = -1;
        for (int i = 0; i < n; ++i)
            if (!inTree[i] && (pick < 0 || reach[i] < reach[pick])) pick = i;
        inTree[pick] = true;
        total += reach[pick];
        const std::uint16_t* row = &cellGap_[static_cast<std::size_t>(cells[pick] * graph_.FloorCount())];
        for (int i = 0; i < n; ++i)
            if (!inTree[i]) reach[i] = std::min(reach[i], static_cast<int>(row[cells[i]]));
    }
    return total;
}

}  // namespace game
