/*
 * Numbers a level's floor cells in row-major order and explores the block positions the roll rule
 * can reach from the start, then answers questions from that table. The constructor does all the
 * searching; afterwards the graph is only read. Position 0 is the start, which StartPaint and
 * ReplayMoves rely on, and a graph without positions means the start was not on floor. ReplayMoves
 * follows the stored transitions and does not ask the roll rule again.
 */
#include "levels/BlockGraph.hpp"

#include <algorithm>
#include <bit>
#include <map>

#include "game/board/RollRule.hpp"

namespace levels {

using game::CurrentTile;

int PaintSet::Count() const {
    int n = 0;
    for (auto w : words) n += std::popcount(w);
    return n;
}

namespace {

// Positions are told apart by their extents and their set of cells.
std::vector<int> PositionKey(const std::vector<CurrentTile>& footprint, const game::Extents& extents, int columns) {
    // Extents stay in front in their own order and only the cells are sorted, so the same cells
    // listed in another order give the same key. With 7 columns, cells (2,4) and (2,3) become 17,
    // 18 after the extents.
    std::vector<int> key{extents[0], extents[1], extents[2]};
    for (const auto& t : footprint) key.push_back(t.x * columns + t.y);
    std::sort(key.begin() + 3, key.end());
    return key;
}

}  // namespace

BlockGraph::BlockGraph(const game::ChunkConfig& config) : _config(config) {
    const int cells = config.rows * config.columns;
    _paintable.assign(static_cast<std::size_t>(cells), 0);
    _floorIndex.assign(static_cast<std::size_t>(cells), -1);
    for (int r = 0; r < config.rows; ++r) {
        for (int c = 0; c < config.columns; ++c) {
            if (!config.IsFloor(r, c)) continue;
            _paintable[static_cast<std::size_t>(r * config.columns + c)] = 1;
            _floorIndex[static_cast<std::size_t>(r * config.columns + c)] = static_cast<int>(_floorCells.size());
            _floorCells.push_back({r, c});
        }
    }
    // The floor tables are already filled here, so FloorCount still works for a start off the
    // floor while the position list stays empty.
    if (!config.Contains(config.startTile) || !config.IsFloor(config.startTile.x, config.startTile.y)) return;

    const game::FloorView view{config.rows, config.columns, _paintable.data()};
    std::map<std::vector<int>, int> known;
    auto add = [&](std::vector<CurrentTile> footprint, const game::Extents& extents) {
        auto key = PositionKey(footprint, extents, config.columns);
        auto [it, inserted] = known.emplace(std::move(key), static_cast<int>(_positions.size()));
        if (inserted) {
            Position p;
            for (std::size_t i = 0; i < footprint.size() && i < 2; ++i)
                p.covers[i] = FloorIndex(footprint[i].x, footprint[i].y);
            p.footprint = std::move(footprint);
            p.extents = extents;
            _positions.push_back(std::move(p));
        }
        return it->second;
    };

    add({config.startTile}, game::STANDING_EXTENTS);
    std::vector<CurrentTile> rolled;
    // The vector doubles as the search queue: add appends unseen positions and the size is read
    // again on each pass, so the loop ends once no roll leads anywhere new.
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        for (int d = 0; d < 4; ++d) {
            const auto dir = game::ALL_DIRECTIONS[static_cast<std::size_t>(d)];
            const auto footprint = _positions[i].footprint;
            const auto next = game::NextExtents(_positions[i].extents, dir);
            if (!game::RollRule::Roll(view, footprint, next, dir, rolled)) continue;
            const int target = add(rolled, next);
            // Indexed afresh because add may grow the vector and move its elements. Slot d follows
            // ALL_DIRECTIONS, while ReplayMoves looks up by the direction's own value, so the two
            // orders must agree.
            _positions[i].next[static_cast<std::size_t>(d)] = target;
        }
    }
}

PaintSet BlockGraph::StartPaint() const {
    PaintSet s;
    if (_positions.empty()) return s;
    for (int c : _positions[0].covers)
        if (c >= 0 && c < MAX_FLOOR_CELLS) s.Set(c);
    return s;
}

// With an empty graph, every floor cell is returned.
std::vector<CurrentTile> BlockGraph::UncoverableCells() const {
    std::vector<bool> covered(_floorCells.size(), false);
    for (const auto& p : _positions)
        for (int c : p.covers)
            if (c >= 0) covered[static_cast<std::size_t>(c)] = true;
    std::vector<CurrentTile> out;
    for (std::size_t i = 0; i < covered.size(); ++i)
        if (!covered[i]) out.push_back(_floorCells[i]);
    return out;
}

Replay ReplayMoves(const BlockGraph& graph, std::string_view moves) {
    Replay r;
    r.paintOrder.assign(static_cast<std::size_t>(graph.FloorCount()), -1);
    if (!graph.StartOnFloor()) {
        r.unpainted = graph.FloorCount();
        return r;
    }
    auto paint = [&](int position, int step) {
        // Only a cell still at -1 is written, so crossing it again keeps the first step.
        for (int c : graph.At(position).covers)
            if (c >= 0 && r.paintOrder[static_cast<std::size_t>(c)] < 0)
                r.paintOrder[static_cast<std::size_t>(c)] = step;
    };
    int at = 0;
    paint(at, 0);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto dir = game::DirectionFromLetter(moves[i]);
        if (!dir) {
            r.badLetterAt = static_cast<int>(i);
            break;
        }
        const int next = graph.At(at).next[static_cast<std::size_t>(*dir)];
        if (next < 0) {
            r.refusedAt = static_cast<int>(i);
            break;
        }
        at = next;
        paint(at, static_cast<int>(i) + 1);
    }
    // A replay that stopped early still counts what its earlier moves painted.
    r.unpainted = static_cast<int>(std::count(r.paintOrder.begin(), r.paintOrder.end(), -1));
    r.complete = r.refusedAt < 0 && r.badLetterAt < 0 && r.unpainted == 0;
    return r;
}

}  // namespace levels
