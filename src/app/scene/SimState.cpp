/*
 * Turns a board into JSON through a const reference, so taking a report leaves the board as it
 * was.
 */
#include "app/scene/SimState.hpp"

#include "game/board/Chunk.hpp"

namespace app {

nlohmann::json BoardState(const game::Chunk& board) {
    nlohmann::json state;
    auto footprint = nlohmann::json::array();
    for (const auto& t : board.currentTiles) footprint.push_back({t.x, t.y});
    state["footprint"] = footprint;
    const auto& e = board.CurrentStartTiles();
    state["extents"] = {e[0], e[1], e[2]};
    auto painted = nlohmann::json::array();
    for (int r = 0; r < board.Rows(); ++r) {
        std::string row;
        for (int c = 0; c < board.Columns(); ++c) {
            const game::BaseTile* t = board.TileAt(r, c);
            // The null test has to come first; a missing tile and one that cannot be painted both
            // become '.', so each row keeps one character per column.
            row += (!t || !t->CanPaintThisTile()) ? '.' : (t->IsPainted ? '#' : 'o');
        }
        painted.push_back(row);
    }
    state["painted"] = painted;
    state["complete"] = board.Completed();
    state["coins"] = board.FinalChunkCoins();
    return state;
}

}  // namespace app
