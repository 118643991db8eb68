#pragma once
#include "engine/core/Component.hpp"

namespace engine {

// The view into the scene from its object's transform (looking along local +z).
// The front end keeps `aspect` equal to the screen's width / height.
class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees, at the design aspect
    float orthographicSize = 5.0f;  // half the view's height in world units
    float aspect = 9.0f / 16.0f;
    float nearClip = 0.3f;
    float farClip = 200.0f;
};

}  // namespace engine
