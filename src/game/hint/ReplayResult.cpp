/*
 * Replays a string of move letters from the start position and records when each floor cell is
 * first painted, stopping at the first unknown letter or refused roll.
 */
#include "game/hint/ReplayResult.hpp"

#include <algorithm>

namespace game {

ReplayResult ReplayMoves(const BlockGraph& graph, std::string_view moves) {
    ReplayResult r;
    r.paintOrder.assign(static_cast<std::size_t>(graph.FloorCount()), -1);
    if (!graph.StartOnFloor()) {
        r.unpainted = graph.FloorCount();
        return r;
    }
    // Keeps the earliest step: cells under the start get 0, and a cell first covered by moves[2]
    // gets 3, even if it is covered again later.
    auto paint = [&](int position, int step) {
        for (int c : graph.At(position).covers)
            if (c >= 0 && r.paintOrder[static_cast<std::size_t>(c)] < 0)
                r.paintOrder[static_cast<std::size_t>(c)] = step;
    };
    int at = 0;
    paint(at, 0);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto dir = DirectionFromLetter(moves[i]);
        if (!dir) {
            r.badLetterAt = static_cast<int>(i);
            break;
        }
        const int next = graph.At(at).next[static_cast<std::size_t>(*dir)];
        if (next < 0) {
            r.refusedAt = static_cast<int>(i);
            break;
        }
        at = next;
        paint(at, static_cast<int>(i) + 1);
    }
    // Cells still at -1 were never covered.
    r.unpainted = static_cast<int>(std::count(r.paintOrder.begin(), r.paintOrder.end(), -1));
    r.complete = r.refusedAt < 0 && r.badLetterAt < 0 && r.unpainted == 0;
    return r;
}

}  // namespace game
