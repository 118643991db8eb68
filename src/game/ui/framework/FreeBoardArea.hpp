#pragma once
#include <vector>

#include "engine/render/SpriteBatch.hpp"

namespace game {

// The part of `area` left to the board beside the interface: each obstacle (a rectangle in
// the same pixels) that reaches into what is left cuts away the strip along one side, the
// one that costs the least room, so a row at the top or bottom takes height and a column at
// an edge takes width.
engine::Rect FreeBoardArea(engine::Rect area, const std::vector<engine::Rect>& obstacles);

}  // namespace game
