#pragma once
#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace app {

// The view-projection matrix of the scene's "MainCamera" for a screen of this aspect
// (width / height). The view is laid out for a 9:16 portrait screen: narrower screens keep
// its horizontal field, wider ones its height. With no camera: the design's default view.
glm::mat4 CameraMatrix(engine::Scene& scene, float aspect);

// Tells the scene's camera the screen's aspect, so a camera fitting itself at start
// (CameraResize) sees the real screen.
void SetCameraAspect(engine::Scene& scene, float aspect);

}  // namespace app
