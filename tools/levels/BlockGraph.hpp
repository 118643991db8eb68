#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/ChunkConfig.hpp"
#include "game/board/CurrentTile.hpp"
#include "game/board/MoveDirection.hpp"

namespace levels {

// The cells a level paints, as a set of floor-cell indexes (at most 256 floor cells).
struct PaintSet {
    std::array<std::uint64_t, 4> words{};

    void Set(int i) { words[static_cast<std::size_t>(i >> 6)] |= std::uint64_t{1} << (i & 63); }
    bool Test(int i) const { return (words[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1u; }
    int Count() const;
    bool operator==(const PaintSet&) const = default;
};

inline constexpr int MAX_FLOOR_CELLS = 256;

// Every block position reachable from a level's start, found by asking the game's roll
// rule from each position in each direction. Rolls are reversible, so the positions
// form one connected graph and a level is solvable exactly when every floor cell lies
// under some reachable position.
class BlockGraph {
public:
    struct Position {
        std::vector<game::CurrentTile> footprint;
        game::Extents extents;
        std::array<int, 2> covers{-1, -1};        // floor-cell indexes under the block (-1 = none)
        std::array<int, 4> next{-1, -1, -1, -1};  // position after a roll, by direction; -1 = refused
    };

    explicit BlockGraph(const game::ChunkConfig& config);

    const game::ChunkConfig& Config() const { return _config; }
    int FloorCount() const { return static_cast<int>(_floorCells.size()); }
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    const Position& At(int p) const { return _positions[static_cast<std::size_t>(p)]; }
    // Floor-cell index of (row, column), -1 for an empty cell.
    int FloorIndex(int row, int column) const {
        return _floorIndex[static_cast<std::size_t>(row * _config.columns + column)];
    }
    game::CurrentTile FloorCell(int index) const { return _floorCells[static_cast<std::size_t>(index)]; }
    // False when the start footprint is not on floor; then the graph is empty.
    bool StartOnFloor() const { return !_positions.empty(); }
    // The cells painted when the board is built.
    PaintSet StartPaint() const;
    // Floor cells no reachable position covers: the level cannot be completed.
    std::vector<game::CurrentTile> UncoverableCells() const;

private:
    game::ChunkConfig _config;
    std::vector<std::uint8_t> _paintable;
    std::vector<int> _floorIndex;
    std::vector<game::CurrentTile> _floorCells;
    std::vector<Position> _positions;
};

// The result of replaying a move string on a level with the game's rule.
struct Replay {
    bool complete = false;
    int refusedAt = -1;           // index of the first refused roll, -1 if none
    int badLetterAt = -1;         // index of the first letter that is not R, L, U or D
    int unpainted = 0;            // floor cells left unpainted at the end
    std::vector<int> paintOrder;  // per floor cell: the move after which it was first painted (0 = at build)
};

Replay ReplayMoves(const BlockGraph& graph, std::string_view moves);

}  // namespace levels
