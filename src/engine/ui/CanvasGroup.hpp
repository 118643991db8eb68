#pragma once
#include "engine/core/Component.hpp"

namespace engine {

// Settings for an element and everything under it: alpha multiplies the colours drawn,
// blocksRaycasts false lets taps through the whole subtree, interactable false stops its
// buttons from clicking (they keep their look).
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

}  // namespace engine
