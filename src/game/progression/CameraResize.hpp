#pragma once
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteBatch.hpp"

namespace game {

// Adapts a camera to the screen, and again whenever the screen changes shape (windows and
// browser pages do).
//
// An orthographic camera keeps its design width (or height) visible on any aspect ratio.
// A perspective camera with `fitFrame` keeps a box of the world, the frame (the board and
// the sponge standing on any of its cells), in sight: its lens is zoomed and shifted so the
// frame's picture fills the play area (the screen between the top interface and the
// bottom banner) up to a margin, centred in it. The camera keeps its place, unless the play
// area is too wide for the frame: then it may swing up over the frame (`maxElevation`).
class CameraResize : public engine::ComponentOf<CameraResize> {
public:
    CameraResize() { ReceiveUpdates(); }

    static engine::Event<engine::Camera&>& OnCameraResized();

    engine::ComponentHandle<engine::Camera> MainCamera;
    bool maintainWidth = true;
    int adaptPosition = 0;
    float defaultWidth = 0.75f;
    float defaultHeight = 1.0f;
    // The camera's own place (where the camera table put it); every adaptation starts there.
    engine::Vec3 CameraPos{0.0f};
    bool fitFrame = false;
    // Kept free around the frame on each side, as a fraction of the play area's shorter side.
    float frameMargin = 0.03f;
    // How high (degrees above the floor, seen from the frame's middle) the camera may swing
    // up when the play area is too wide for the frame; at or below the camera's own: never.
    float maxElevation = 0.0f;

    // The screen in pixels and the part of it the frame may fill. A new screen size adapts at
    // once; a new play area on the same screen (another screen of the interface) is glided to
    // over about `glideSeconds`, so the board moves smoothly between screens.
    void SetScreen(engine::Vec2 size, const engine::Rect& playArea);
    float glideSeconds = 0.35f;
    // The world box kept in sight; adapts at once.
    void SetFrame(const engine::Vec3& min, const engine::Vec3& max);
    void Adapt();

    engine::Vec2 ScreenSize() const { return screen; }
    // The play area the frame fills now (on its way to the last one given while it glides).
    const engine::Rect& PlayArea() const { return playArea; }
    bool Gliding() const { return gliding; }

protected:
    void Start() override;
    void Update(float dt) override;
    void RemapReferences(const engine::ObjectRemap& remap) override { MainCamera.Remap(remap); }

private:
    struct Slopes {
        engine::Vec2 lo, hi, span;
    };
    Slopes FrameSlopes(const engine::Camera& camera) const;
    void FitFrame(engine::Camera& camera);

    engine::Vec2 screen{0.0f};
    engine::Rect playArea;
    engine::Rect targetArea, glideFrom;
    float glided = 0.0f;
    bool gliding = false;
    engine::Vec3 frameMin{0.0f}, frameMax{0.0f};
    bool hasFrame = false;
    bool started = false;
    // The camera's placement and shape when it was last adapted, to see them changed by others.
    engine::Vec3 adaptedAt{0.0f};
    engine::Quat adaptedRotation = engine::IDENTITY_ROTATION;
    float adaptedAspect = 0.0f;
};

}  // namespace game
