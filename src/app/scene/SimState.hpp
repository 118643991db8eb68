#pragma once
#include <nlohmann/json.hpp>

namespace game {
class Chunk;
}

namespace app {

// The board as the headless replay reports it: footprint (in the board's own order),
// extents, one painted string per row ('#' painted floor, 'o' unpainted floor,
// '.' empty), completion and the coins the level pays.
nlohmann::json BoardState(const game::Chunk& board);

}  // namespace app
