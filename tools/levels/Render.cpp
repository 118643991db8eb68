/*
 * Draws a level as a flat picture, one square per board cell inside a half-cell margin. The stored
 * solution is replayed once up front, and the resulting paint order, looked up for each floor
 * cell, then picks the square's colour. Picture levels keep their own colours and only fade the
 * cells the replay leaves unpainted. The start mark is drawn last, so it lies over the squares.
 */
#include "levels/Render.hpp"

#include <algorithm>
#include <cmath>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"

namespace levels {

namespace {

// The subtraction is done in int, so b may be below a: Mix(200, 100, 0.25) gives 175.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

Rgba Mix(Rgba a, Rgba b, double t) {
    return {Mix(a[0], b[0], t), Mix(a[1], b[1], t), Mix(a[2], b[2], t), 255};
}

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image RenderLevel(const LevelFile& level, int cell) {
    const auto& cfg = level.config;
    const int margin = cell / 2;
    const Rgba background{38, 44, 58, 255};
    const Rgba emptyCell{52, 60, 78, 255};
    const Rgba unpainted{200, 204, 212, 255};
    const Rgba early{255, 226, 120, 255};
    const Rgba late{232, 92, 60, 255};
    Image img(cfg.columns * cell + 2 * margin, cfg.rows * cell + 2 * margin, background);

    const game::BlockGraph graph(cfg);
    const game::ReplayResult replay = game::ReplayMoves(graph, level.solution);
    // Kept at 1 or more because the paint order is divided by it below.
    const int steps = std::max<int>(1, static_cast<int>(level.solution.size()));
    for (int r = 0; r < cfg.rows; ++r) {
        for (int c = 0; c < cfg.columns; ++c) {
            const int x = margin + c * cell;
            const int y = margin + r * cell;
            if (!cfg.IsFloor(r, c)) {
                img.FillRect(x + 1, y + 1, cell - 2, cell - 2, emptyCell);
                continue;
            }
            Rgba col = unpainted;
            const int order = replay.paintOrder[static_cast<std::size_t>(graph.FloorIndex(r, c))];
            if (level.picture && cfg.HasColors()) {
                const auto v = cfg.ColorAt(r, c);
                col = {Channel(v.x), Channel(v.y), Channel(v.z), 255};
                if (order < 0) col = Mix(col, unpainted, 0.7);
            } else if (order >= 0) {
                col = Mix(early, late, static_cast<double>(order) / steps);
            }
            img.FillRect(x + 1, y + 1, cell - 2, cell - 2, col);
        }
    }
    if (cfg.Contains(cfg.startTile)) {
        // The start tile holds its row in x and its column in y, so the two swap when turned into
        // pixels.
        const int cx = margin + cfg.startTile.y * cell + cell / 2;
        const int cy = margin + cfg.startTile.x * cell + cell / 2;
        img.Disc(cx, cy, cell / 3, {255, 255, 255, 255});
        img.Disc(cx, cy, cell / 3 - 3, {30, 30, 30, 255});
    }
    return img;
}

}  // namespace levels
