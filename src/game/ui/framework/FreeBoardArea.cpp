#include "game/ui/framework/FreeBoardArea.hpp"

#include <algorithm>

namespace game {

engine::Rect FreeBoardArea(engine::Rect area, const std::vector<engine::Rect>& obstacles) {
    for (const engine::Rect& o : obstacles) {
        const float left = area.x, top = area.y, right = area.x + area.w, bottom = area.y + area.h;
        const float oLeft = std::max(o.x, left), oTop = std::max(o.y, top);
        const float oRight = std::min(o.x + o.w, right), oBottom = std::min(o.y + o.h, bottom);
        if (o.w <= 0 || o.h <= 0 || oLeft >= oRight || oTop >= oBottom) continue;  // outside what is left
        // The four ways to step clear of it, each keeping the rest of the area.
        const engine::Rect cuts[] = {
            {left, oBottom, area.w, bottom - oBottom},  // below it
            {left, top, area.w, oTop - top},            // above it
            {oRight, top, right - oRight, area.h},      // right of it
            {left, top, oLeft - left, area.h},          // left of it
        };
        area = *std::max_element(std::begin(cuts), std::end(cuts),
                                 [](const engine::Rect& a, const engine::Rect& b) { return a.w * a.h < b.w * b.h; });
    }
    return area;
}

}  // namespace game
