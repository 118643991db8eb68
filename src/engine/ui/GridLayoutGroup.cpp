/*
 * Sets the rectangles of an element's children as equal cells in reading order, then fits the
 * element's own height to the rows filled.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// Three rows of 240 with gaps of 40 and no padding give 720 + 80 = 800; zero rows leave the
// padding alone.
float GridLayoutGroup::HeightFor(int rows) const {
    rows = std::max(0, rows);
    return padding.y + padding.w + static_cast<float>(rows) * cellSize.y +
           static_cast<float>(std::max(0, rows - 1)) * spacing.y;
}

void GridLayoutGroup::Arrange() {
    // At least one column, as it divides below.
    const int perRow = std::max(1, columns);
    int placed = 0;
    for (GameObject* child : Owner().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* rt = child->GetComponentExact<RectTransform>();
        if (!rt) continue;
        const int row = placed / perRow, column = placed % perRow;
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition.x = padding.x + static_cast<float>(column) * (cellSize.x + spacing.x);
        rt->anchoredPosition.y = padding.y + static_cast<float>(row) * (cellSize.y + spacing.y);
        rt->sizeDelta = cellSize;
        ++placed;
    }
    if (!fitHeight) return;
    // Rounds up: 7 children in 3 columns take 9 / 3 = 3 rows.
    if (auto* own = Owner().GetComponentExact<RectTransform>(); own && own->anchorMin.y == own->anchorMax.y)
        own->sizeDelta.y = HeightFor((placed + perRow - 1) / perRow);
}

}  // namespace engine
