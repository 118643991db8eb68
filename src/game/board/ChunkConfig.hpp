#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/CurrentTile.hpp"

namespace game {

// The largest board side a level may ask for; larger sizes are refused as malformed.
inline constexpr int MAX_BOARD_SIDE = 256;
// The largest level file read: a picture level of the largest board with every cell's
// colour written out fits with room to spare.
inline constexpr std::uintmax_t MAX_LEVEL_FILE_BYTES = 16u << 20;

// A parsed level definition. Cells are kept row-major: index = row * columns + column.
struct ChunkConfig {
    int rows = 5;
    int columns = 5;
    std::vector<int> chunkMatrix;  // 0 = empty cell, anything else = floor
    CurrentTile startTile;
    std::vector<glm::vec3> chunkColors;  // picture levels only: red, green, blue per cell

    int At(int row, int column) const { return chunkMatrix[static_cast<std::size_t>(row * columns + column)]; }
    bool IsFloor(int row, int column) const { return At(row, column) != 0; }
    bool Contains(const CurrentTile& t) const { return t.x >= 0 && t.x < rows && t.y >= 0 && t.y < columns; }
    int FloorCount() const;
    bool HasColors() const { return !chunkColors.empty(); }
    glm::vec3 ColorAt(int row, int column) const {
        return chunkColors[static_cast<std::size_t>(row * columns + column)];
    }
};

// Reads a level definition. Members other than the level's own are ignored.
// On failure returns false and sets error to one line saying what is wrong.
// withColors also requires the picture colours (chunkColors) of every cell.
bool ParseChunkConfig(std::string_view json, bool withColors, ChunkConfig& out, std::string& error);

}  // namespace game
