#pragma once
#include "engine/core/Component.hpp"

namespace engine {

// Marks a tree of 3D objects that is drawn after the world with a fresh depth buffer, so
// it stands in front of the board (the reward chest) and under every interface canvas.
class FrontLayer final : public ComponentOf<FrontLayer> {};

}  // namespace engine
