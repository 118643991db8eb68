#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "game/board/CurrentTile.hpp"
#include "game/board/MoveDirection.hpp"

namespace game {

// The cells a roll may cover: row-major, non-zero = a paintable floor cell.
struct FloorView {
    int rows = 0;
    int columns = 0;
    const std::uint8_t* paintable = nullptr;

    bool CanPaint(int row, int column) const { return paintable[row * columns + column] != 0; }
};

// The rule of the game: a roll tips the block over its leading bottom edge and is
// accepted only when every cell it will cover is paintable floor inside the board.
// The board and the level tools both decide rolls here, so there is one rule.
class RollRule {
public:
    // Fills newFootprint with the cells beyond the leading edge (each once, in
    // discovery order) and returns true, or clears it and returns false when refused.
    static bool Roll(const FloorView& floor, std::span<const CurrentTile> footprint, const Extents& next,
                     MoveDirection direction, std::vector<CurrentTile>& newFootprint);

    // The footprint cell lying furthest in the direction (ties keep the earlier cell);
    // a refused roll nods over it.
    static CurrentTile LeadingCell(std::span<const CurrentTile> footprint, MoveDirection direction);
};

}  // namespace game
