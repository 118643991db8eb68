#pragma once
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"

namespace game {

// Adapts a camera once, when it starts, so the design width (or height) stays visible
// on any aspect ratio.
class CameraResize : public engine::ComponentOf<CameraResize> {
public:
    static engine::Event<engine::Camera&>& OnCameraResized();

    engine::ComponentHandle<engine::Camera> MainCamera;
    bool maintainWidth = true;
    int adaptPosition = 0;
    float defaultWidth = 0.75f;
    float defaultHeight = 1.0f;
    engine::Vec3 CameraPos{0.0f};

protected:
    void Start() override;
    void RemapReferences(const engine::ObjectRemap& remap) override { MainCamera.Remap(remap); }
};

}  // namespace game
