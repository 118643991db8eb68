#pragma once
#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace app {

// The view-projection matrix of the scene's "MainCamera", whose lens its CameraResize fits to
// the screen. With no camera: the design's default view for a screen of this aspect
// (width / height).
glm::mat4 CameraMatrix(engine::Scene& scene, float aspect);

// Tells the scene's camera the screen's aspect, so a camera fitting itself at start
// (CameraResize) sees the real screen.
void SetCameraAspect(engine::Scene& scene, float aspect);

}  // namespace app
