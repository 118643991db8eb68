/*
 * Scores solved levels and reduces boards to a form that can be compared. ShapeKey runs Trimmed
 * first, so empty padding around a board does not affect its key.
 */
#include "levels/Difficulty.hpp"

#include <algorithm>

namespace levels {

double DifficultyScore(int floorCells, int solutionLength) {
    // Halving gives the two-cell rolls needed after the start: 20 cells leave 19, so 10 rolls. A
    // 14-move solution then has 4 extra and scores 14 + 8 = 22.
    const int least = floorCells / 2;  // the start cell is painted at build
    const int extra = std::max(0, solutionLength - least);
    return solutionLength + 2.0 * extra;
}

game::ChunkConfig Trimmed(const game::ChunkConfig& cfg) {
    int top = cfg.rows, bottom = -1, left = cfg.columns, right = -1;
    for (int r = 0; r < cfg.rows; ++r)
        for (int c = 0; c < cfg.columns; ++c)
            if (cfg.IsFloor(r, c)) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
    // Without any floor there is no box to cut to, so the board is returned as it came.
    if (bottom < 0) return cfg;
    game::ChunkConfig out;
    out.rows = bottom - top + 1;
    out.columns = right - left + 1;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            out.chunkMatrix.push_back(cfg.IsFloor(r, c) ? 1 : 0);
            if (cfg.HasColors()) out.chunkColors.push_back(cfg.ColorAt(r, c));
        }
    out.startTile = {cfg.startTile.x - top, cfg.startTile.y - left};
    return out;
}

std::string ShapeKey(const game::ChunkConfig& config) {
    const auto cfg = Trimmed(config);
    std::string best;
    // Bit 4 of t swaps rows with columns, bits 1 and 2 flip the source row and column; the
    // smallest of the eight strings wins. A 1x3 and a 3x1 bar both end as "1x3:###". The start
    // cell is not in the key, so boards differing only there match.
    for (int t = 0; t < 8; ++t) {
        const bool swap = t & 4;
        const int rows = swap ? cfg.columns : cfg.rows;
        const int columns = swap ? cfg.rows : cfg.columns;
        std::string key = std::to_string(rows) + "x" + std::to_string(columns) + ":";
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                int sr = swap ? c : r;
                int sc = swap ? r : c;
                if (t & 1) sr = cfg.rows - 1 - sr;
                if (t & 2) sc = cfg.columns - 1 - sc;
                key.push_back(cfg.IsFloor(sr, sc) ? '#' : '.');
            }
        if (best.empty() || key < best) best = key;
    }
    return best;
}

}  // namespace levels
