/*
 * Gives the view-projection matrix for drawing and passes the screen's aspect to the scene's
 * camera, both through one lookup by name that comes back null when the object or its camera
 * component is missing.
 */
#include "app/play/CameraProjection.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"

namespace app {

namespace {

constexpr float DESIGN_FOV_DEGREES = 62.0f;

engine::Camera* FindCamera(engine::Scene& scene, engine::GameObject*& object) {
    object = scene.FindRoot("MainCamera");
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

glm::mat4 CameraMatrix(engine::Scene& scene, float aspect) {
    engine::GameObject* object = nullptr;
    // The scene's camera has its lens fitted to the screen (CameraResize).
    if (const engine::Camera* camera = FindCamera(scene, object))
        return camera->ProjectionMatrix() * camera->ViewMatrix();
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0, 11, -7), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    return glm::perspectiveLH_NO(glm::radians(DESIGN_FOV_DEGREES), aspect, 0.3f, 200.0f) * view;
}

void SetCameraAspect(engine::Scene& scene, float aspect) {
    engine::GameObject* object = nullptr;
    if (engine::Camera* camera = FindCamera(scene, object)) camera->aspect = aspect;
}

}  // namespace app
