#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;  // linear RGBA, 0..1

// World axes: x right, y up, z away from the viewer. Euler angles are degrees about
// those axes, applied z first, then x, then y. A rotation of (0, 0, -90) turns up into
// right, (90, 0, 0) turns up into away from the viewer.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);

inline const Quat IDENTITY_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
