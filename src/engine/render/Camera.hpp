#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// The view into the scene from its object's transform (looking along local +z).
// The front end keeps `aspect` equal to the screen's width / height.
class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float aspect = 9.0f / 16.0f;
    float nearClip = 0.3f;
    float farClip = 200.0f;
    // Where the view's centre lies on the screen, in normalised device units (x right,
    // y up; 1 = half the screen): lets a fitted view sit in the middle of part of it.
    Vec2 lensShift{0.0f};

    // View space (the camera at the origin looking along +z) from world space.
    glm::mat4 ViewMatrix() const;
    // Clip space from view space.
    glm::mat4 ProjectionMatrix() const;
    // A world point on a screen of `screen` pixels (origin top-left), and its depth in
    // front of the camera (negative behind it).
    Vec3 WorldToScreen(const Vec3& world, Vec2 screen) const;
};

}  // namespace engine
