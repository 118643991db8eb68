#pragma once
#include <string>

#include "game/board/ChunkConfig.hpp"

namespace levels {

// How hard a level plays: its solution length plus twice the moves spent beyond the
// least any board of that floor count could need (one roll paints at most two cells).
// Those extra moves are the backtracking and turning the board forces on the player.
double DifficultyScore(int floorCells, int solutionLength);

// The same board up to rotation and mirroring, with empty border rows and columns
// trimmed: two levels with one key are near-duplicates.
std::string ShapeKey(const game::ChunkConfig& config);

// Removes empty rows and columns at the edges, moving the start cell with the grid.
game::ChunkConfig Trimmed(const game::ChunkConfig& config);

}  // namespace levels
