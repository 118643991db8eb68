#pragma once

namespace game {

// A board cell: x is the row (0 = far edge), y the column (0 = left edge).
struct CurrentTile {
    int x = 0;
    int y = 0;
    bool operator==(const CurrentTile&) const = default;
};

}  // namespace game
