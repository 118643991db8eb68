#include "app/play/CameraProjection.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"

namespace app {

namespace {

constexpr float DESIGN_ASPECT = 9.0f / 16.0f;
constexpr float DESIGN_FOV_DEGREES = 62.0f;

engine::Camera* FindCamera(engine::Scene& scene, engine::GameObject*& object) {
    object = scene.FindRoot("MainCamera");
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

glm::mat4 CameraMatrix(engine::Scene& scene, float aspect) {
    glm::mat4 view = glm::lookAtLH(glm::vec3(0, 11, -7), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    float fov = DESIGN_FOV_DEGREES, nearClip = 0.3f, farClip = 200.0f;
    engine::GameObject* object = nullptr;
    engine::Camera* camera = FindCamera(scene, object);
    if (object) view = glm::inverse(object->LocalToWorldMatrix());
    if (camera) {
        nearClip = camera->nearClip;
        farClip = camera->farClip;
        if (camera->orthographic) {
            const float h = camera->orthographicSize, w = h * aspect;
            return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip) * view;
        }
        fov = camera->fieldOfView;
    }
    const float designHalf = std::tan(glm::radians(fov) * 0.5f);
    const float half = aspect < DESIGN_ASPECT ? designHalf * DESIGN_ASPECT / aspect : designHalf;
    const glm::mat4 proj = glm::perspectiveLH_NO(2.0f * std::atan(half), aspect, nearClip, farClip);
    return proj * view;
}

void SetCameraAspect(engine::Scene& scene, float aspect) {
    engine::GameObject* object = nullptr;
    if (engine::Camera* camera = FindCamera(scene, object)) camera->aspect = aspect;
}

}  // namespace app
