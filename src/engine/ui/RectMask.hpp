#pragma once
#include "engine/core/Component.hpp"

namespace engine {

// Clips everything under its element to the element's rectangle, in drawing and in
// tapping (a scroll view's viewport).
class RectMask : public ComponentOf<RectMask> {};

}  // namespace engine
