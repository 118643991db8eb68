#include "game/progression/CameraResize.hpp"

#include "engine/core/GameObject.hpp"

namespace game {

engine::Event<engine::Camera&>& CameraResize::OnCameraResized() {
    static engine::Event<engine::Camera&> event;
    return event;
}

void CameraResize::Start() {
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return;
    engine::GameObject& object = camera->Owner();
    CameraPos = object.Position();
    engine::Vec3 position = CameraPos;
    if (maintainWidth) {
        camera->orthographicSize = defaultWidth / camera->aspect;
        position.y = CameraPos.y + (defaultHeight - camera->orthographicSize) * static_cast<float>(adaptPosition);
    } else {
        position.x = CameraPos.x +
                     (defaultWidth - camera->orthographicSize * camera->aspect) * static_cast<float>(adaptPosition);
    }
    object.SetPosition(position);
    OnCameraResized().Raise(*camera);
}

}  // namespace game
