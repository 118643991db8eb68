#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "game/board/ChunkConfig.hpp"
#include "game/board/CurrentTile.hpp"
#include "game/board/MoveDirection.hpp"
#include "game/hint/PaintSet.hpp"

namespace game {

// Every block position reachable from a level's start, found by asking the game's roll
// rule from each position in each direction. Rolls are reversible, so the positions
// form one connected graph and a level is solvable exactly when every floor cell lies
// under some reachable position.
class BlockGraph {
public:
    struct Position {
        std::vector<CurrentTile> footprint;
        Extents extents;
        std::array<int, 2> covers{-1, -1};        // floor-cell indexes under the block (-1 = none)
        std::array<int, 4> next{-1, -1, -1, -1};  // position after a roll, by direction; -1 = refused
    };

    explicit BlockGraph(const ChunkConfig& config);

    const ChunkConfig& Config() const { return config_; }
    int FloorCount() const { return static_cast<int>(floorCells_.size()); }
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    const Position& At(int p) const { return positions_[static_cast<std::size_t>(p)]; }
    // Floor-cell index of (row, column), -1 for an empty cell.
    int FloorIndex(int row, int column) const {
        return floorIndex_[static_cast<std::size_t>(row * config_.columns + column)];
    }
    CurrentTile FloorCell(int index) const { return floorCells_[static_cast<std::size_t>(index)]; }
    // False when the start footprint is not on floor; then the graph is empty.
    bool StartOnFloor() const { return !positions_.empty(); }
    // The position of a block with this footprint and these extents; -1 when none is reachable.
    int Find(std::span<const CurrentTile> footprint, const Extents& extents) const;
    // The cells painted when the board is built.
    PaintSet StartPaint() const;
    // Floor cells no reachable position covers: the level cannot be completed.
    std::vector<CurrentTile> UncoverableCells() const;

private:
    ChunkConfig config_;
    std::vector<std::uint8_t> paintable_;
    std::vector<int> floorIndex_;
    std::vector<CurrentTile> floorCells_;
    std::vector<Position> positions_;
    std::map<std::vector<int>, int> known_;  // position by its key (extents, then sorted cells)
};

}  // namespace game
