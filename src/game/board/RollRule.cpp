/*
 * Decides where a rolling block lands, using only the floor and the cells it covers now. Roll
 * finds the footprint's leading edge, walks outward from each of its cells by the block's new
 * length, and collects the cells it would cover; an empty result means the roll is refused.
 * LeadingCell picks the cell to show when that happens. Neither keeps state, and the caller
 * supplies the output list so that its room can be reused.
 */
#include "game/board/RollRule.hpp"

#include <algorithm>

namespace game {

namespace {

struct Step {
    int dRow;
    int dColumn;
};

constexpr Step StepOf(MoveDirection d) {
    switch (d) {
        case MoveDirection::Right:
            return {0, 1};
        case MoveDirection::Left:
            return {0, -1};
        case MoveDirection::Up:
            return {-1, 0};
        case MoveDirection::Down:
            return {1, 0};
    }
    return {0, 0};
}

bool Horizontal(MoveDirection d) {
    return d == MoveDirection::Right || d == MoveDirection::Left;
}

}  // namespace

bool RollRule::Roll(const FloorView& floor, std::span<const CurrentTile> footprint, const Extents& next,
                    MoveDirection direction, std::vector<CurrentTile>& newFootprint) {
    newFootprint.clear();
    if (footprint.empty()) return false;

    const bool horizontal = Horizontal(direction);
    // How many cells the block covers along the roll once it has landed: standing {1, 1, 2} rolled
    // right becomes {1, 2, 1}, so reach is 2.
    const int reach = horizontal ? next[1] : next[0];
    if (reach <= 0) return false;
    const Step step = StepOf(direction);

    // The leading edge: a column for Right/Left, a row for Up/Down.
    int edge = 0;
    // Right and Down can search upward from 0 because board cells are never negative. Left and Up
    // look for a minimum, so they must start from a real cell.
    switch (direction) {
        case MoveDirection::Right:
            for (const auto& t : footprint) edge = std::max(edge, t.y);
            break;
        case MoveDirection::Left:
            edge = footprint[0].y;
            for (const auto& t : footprint) edge = std::min(edge, t.y);
            break;
        case MoveDirection::Up:
            edge = footprint[0].x;
            for (const auto& t : footprint) edge = std::min(edge, t.x);
            break;
        case MoveDirection::Down:
            for (const auto& t : footprint) edge = std::max(edge, t.x);
            break;
    }

    // Lines across the roll axis in increasing order; only lines holding a cell of the
    // leading edge take part, each through the first such cell of the footprint.
    int previousLine = -1;
    for (;;) {
        int line = -1;
        const CurrentTile* k = nullptr;
        // Picks the smallest line above the previous one, so the footprint needs no sorting and
        // each line is used once. For (3, 3) and (2, 3) rolled right, the lines are rows 2 and 3,
        // in that order.
        for (const auto& t : footprint) {
            const bool onEdge = horizontal ? t.y == edge : t.x == edge;
            if (!onEdge) continue;
            const int l = horizontal ? t.x : t.y;
            if (l > previousLine && (k == nullptr || l < line)) {
                line = l;
                k = &t;
            }
        }
        if (k == nullptr) break;
        previousLine = line;

        const int farRow = k->x + step.dRow * reach;
        const int farColumn = k->y + step.dColumn * reach;
        // All lines share the same far row or column along the roll, so a block on the board
        // leaves it on every line at once; the list then stays empty and the roll is refused.
        if (farRow < 0 || farRow >= floor.rows || farColumn < 0 || farColumn >= floor.columns) continue;

        for (int n = 1; n <= reach; ++n) {
            const CurrentTile cell{k->x + step.dRow * n, k->y + step.dColumn * n};
            if (!floor.CanPaint(cell.x, cell.y)) {
                // One cell that cannot be painted refuses the whole roll, and cells collected from
                // earlier lines must not stay in the list.
                newFootprint.clear();
                return false;
            }
            if (std::find(newFootprint.begin(), newFootprint.end(), cell) == newFootprint.end())
                newFootprint.push_back(cell);
        }
    }
    return !newFootprint.empty();
}

CurrentTile RollRule::LeadingCell(std::span<const CurrentTile> footprint, MoveDirection direction) {
    if (footprint.empty()) return {};
    CurrentTile pick = footprint[0];
    for (const auto& t : footprint) {
        bool further = false;
        switch (direction) {
            case MoveDirection::Right:
                further = t.y > pick.y;
                break;
            case MoveDirection::Left:
                further = t.y < pick.y;
                break;
            case MoveDirection::Up:
                further = t.x < pick.x;
                break;
            case MoveDirection::Down:
                further = t.x > pick.x;
                break;
        }
        // The comparisons are strict, so on a tie the earlier cell stays: (2, 3) and (3, 3) rolled
        // right give (2, 3).
        if (further) pick = t;
    }
    return pick;
}

}  // namespace game
