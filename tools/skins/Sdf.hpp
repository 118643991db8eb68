#pragma once
#include <algorithm>
#include <glm/glm.hpp>

namespace skins {

// Signed distance from p to a box centred on c with half-size `half` whose corners are
// rounded with radius r (negative inside): the shape of the icons' buttons and the app icon.
inline float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

}  // namespace skins
