#pragma once
#include <string>
#include <vector>

#include "game/board/ChunkConfig.hpp"

namespace levels::testing {

// A board drawn as rows of '#' (floor) and '.' (empty), with 'S' marking the start floor cell.
inline game::ChunkConfig Board(const std::vector<std::string>& rows) {
    game::ChunkConfig cfg;
    cfg.rows = static_cast<int>(rows.size());
    cfg.columns = static_cast<int>(rows[0].size());
    for (int r = 0; r < cfg.rows; ++r)
        for (int c = 0; c < cfg.columns; ++c) {
            const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            cfg.chunkMatrix.push_back(ch == '.' ? 0 : 1);
            if (ch == 'S') cfg.startTile = {r, c};
        }
    return cfg;
}

}  // namespace levels::testing
