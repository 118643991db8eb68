/*
 * Builds the view and projection matrices afresh on each call from the camera's fields and its
 * object's transform; WorldToScreen chains the two to place a world point in pixels.
 */
#include "engine/render/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    return glm::inverse(Owner().LocalToWorldMatrix());
}

glm::mat4 Camera::ProjectionMatrix() const {
    glm::mat4 projection;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        projection = glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
        // Orthographic w is 1, so the shift goes in the translation column.
        projection[3][0] += lensShift.x;
        projection[3][1] += lensShift.y;
    } else {
        projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
        // Clip w is the view depth, so a shift of the centre scales with it.
        projection[2][0] += lensShift.x;
        projection[2][1] += lensShift.y;
    }
    return projection;
}

Vec3 Camera::WorldToScreen(const Vec3& world, Vec2 screen) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // Perspective w is 0 at the camera's own depth, which must not be divided by.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Screen y runs down: clip.y / w of 1 gives 0, and -1 gives screen.y.
    return {(clip.x / w * 0.5f + 0.5f) * screen.x, (0.5f - clip.y / w * 0.5f) * screen.y, view.z};
}

}  // namespace engine
