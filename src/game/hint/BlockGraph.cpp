/*
 * Finds the reachable block positions breadth first, all in the constructor. positions_ is both
 * the result and the work queue, and an index into it is the position's id, with 0 for the start.
 * known_ maps a position's key to that id, so a roll into a familiar place links to the existing
 * entry instead of adding one. The other methods only read what the constructor built.
 */
#include "game/hint/BlockGraph.hpp"

#include <algorithm>
#include <bit>
#include <map>

#include "game/board/RollRule.hpp"

namespace game {

namespace {

// Positions are told apart by their extents and their set of cells.
std::vector<int> PositionKey(std::span<const CurrentTile> footprint, const Extents& extents, int columns) {
    // The extents keep their order because each slot has its own meaning, so sorting begins after
    // them. Sorting the cells makes their order irrelevant: with 5 columns, (1,2),(1,1) and
    // (1,1),(1,2) both end in 6, 7.
    std::vector<int> key{extents[0], extents[1], extents[2]};
    for (const auto& t : footprint) key.push_back(t.x * columns + t.y);
    std::sort(key.begin() + 3, key.end());
    return key;
}

}  // namespace

BlockGraph::BlockGraph(const ChunkConfig& config) : config_(config) {
    const int cells = config.rows * config.columns;
    paintable_.assign(static_cast<std::size_t>(cells), 0);
    floorIndex_.assign(static_cast<std::size_t>(cells), -1);
    for (int r = 0; r < config.rows; ++r) {
        for (int c = 0; c < config.columns; ++c) {
            if (!config.IsFloor(r, c)) continue;
            paintable_[static_cast<std::size_t>(r * config.columns + c)] = 1;
            floorIndex_[static_cast<std::size_t>(r * config.columns + c)] = static_cast<int>(floorCells_.size());
            floorCells_.push_back({r, c});
        }
    }
    // Contains runs first, so IsFloor is asked only about a cell on the board. Returning here
    // leaves positions_ empty, which is what StartOnFloor tests.
    if (!config.Contains(config.startTile) || !config.IsFloor(config.startTile.x, config.startTile.y)) return;

    const FloorView view{config.rows, config.columns, paintable_.data()};
    auto add = [&](std::vector<CurrentTile> footprint, const Extents& extents) {
        auto key = PositionKey(footprint, extents, config.columns);
        // The id offered is the index the new position gets when pushed below; for a known key
        // emplace ignores it and yields the old entry.
        auto [it, inserted] = known_.emplace(std::move(key), static_cast<int>(positions_.size()));
        if (inserted) {
            Position p;
            for (std::size_t i = 0; i < footprint.size() && i < 2; ++i)
                p.covers[i] = FloorIndex(footprint[i].x, footprint[i].y);
            p.footprint = std::move(footprint);
            p.extents = extents;
            positions_.push_back(std::move(p));
        }
        return it->second;
    };

    add({config.startTile}, STANDING_EXTENTS);
    std::vector<CurrentTile> rolled;
    // The size is read again on each pass because add appends; the loop ends once no roll leads
    // anywhere new.
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        for (int d = 0; d < 4; ++d) {
            const auto dir = ALL_DIRECTIONS[static_cast<std::size_t>(d)];
            const auto footprint = positions_[i].footprint;
            const auto next = NextExtents(positions_[i].extents, dir);
            if (!RollRule::Roll(view, footprint, next, dir, rolled)) continue;
            const int target = add(rolled, next);
            // Indexed afresh, since add may have reallocated positions_ and a reference taken
            // before it would dangle.
            positions_[i].next[static_cast<std::size_t>(d)] = target;
        }
    }
}

int BlockGraph::Find(std::span<const CurrentTile> footprint, const Extents& extents) const {
    const auto it = known_.find(PositionKey(footprint, extents, config_.columns));
    return it == known_.end() ? -1 : it->second;
}

PaintSet BlockGraph::StartPaint() const {
    PaintSet s;
    if (positions_.empty()) return s;
    for (int c : positions_[0].covers)
        if (c >= 0 && c < MAX_FLOOR_CELLS) s.Set(c);
    return s;
}

std::vector<CurrentTile> BlockGraph::UncoverableCells() const {
    std::vector<bool> covered(floorCells_.size(), false);
    for (const auto& p : positions_)
        for (int c : p.covers)
            if (c >= 0) covered[static_cast<std::size_t>(c)] = true;
    std::vector<CurrentTile> out;
    for (std::size_t i = 0; i < covered.size(); ++i)
        if (!covered[i]) out.push_back(floorCells_[i]);
    return out;
}

}  // namespace game
