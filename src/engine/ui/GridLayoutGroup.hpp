#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// Places the active children of its element in a grid, row by row from the top-left:
// `columns` cells of `cellSize` per row, `spacing` between cells, `padding` inside the
// element (left, top, right, bottom). Children's anchors and pivot become top-left and
// their size the cell size. With fitHeight the element's height follows its rows.
class GridLayoutGroup : public ComponentOf<GridLayoutGroup> {
public:
    int columns = 3;
    Vec2 cellSize{300.0f, 240.0f};
    Vec2 spacing{40.0f, 40.0f};
    Vec4 padding{0.0f};  // left, top, right, bottom
    bool fitHeight = true;

    // Places the children now; the canvas also does it before each layout.
    void Arrange();
    // The height of `rows` rows with padding, in reference units.
    float HeightFor(int rows) const;
};

}  // namespace engine
