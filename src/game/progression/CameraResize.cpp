/*
 * Keeps the board's frame inside the play area by adjusting the camera's position, field of view
 * and lens shift; an orthographic camera, or one with the fit turned off, gets a fixed width or
 * height instead. SetScreen and SetFrame only store their values until Start has run, and from
 * then on they lead to Adapt. Update advances a glide between play areas and otherwise watches for
 * changes made to the camera elsewhere. Adapt records the state it leaves behind, so its own
 * changes do not set it off again, and then raises the resize event.
 */
#include "game/progression/CameraResize.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"

namespace game {

engine::Event<engine::Camera&>& CameraResize::OnCameraResized() {
    static engine::Event<engine::Camera&> event;
    return event;
}

namespace {

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void CameraResize::SetScreen(engine::Vec2 size, const engine::Rect& area) {
    if (size == screen && SameRect(area, targetArea)) return;
    // Only a new play area on an unchanged screen glides; a new screen size applies at once. An
    // area that changes during a glide starts a new one from wherever playArea has got to.
    const bool glide = started && size == screen && playArea.w > 0 && playArea.h > 0 && glideSeconds > 0;
    targetArea = area;
    if (glide) {
        glideFrom = playArea;
        glided = 0.0f;
        gliding = true;
        return;
    }
    gliding = false;
    screen = size;
    playArea = area;
    if (engine::Camera* camera = MainCamera.Get(); camera && size.x > 0 && size.y > 0) camera->aspect = size.x / size.y;
    if (started) Adapt();
}

void CameraResize::SetFrame(const engine::Vec3& min, const engine::Vec3& max) {
    frameMin = glm::min(min, max);
    frameMax = glm::max(min, max);
    hasFrame = true;
    if (started) Adapt();
}

void CameraResize::Start() {
    started = true;
    if (engine::Camera* camera = MainCamera.Get()) CameraPos = camera->Owner().Position();
    Adapt();
}

void CameraResize::Update(float dt) {
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return;
    if (gliding) {
        glided += dt;
        const float t = std::min(glided / glideSeconds, 1.0f);
        // Halfway through the time, t = 0.5 gives k = 0.875, so most of the way is covered early.
        const float k = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease out
        playArea = {glideFrom.x + (targetArea.x - glideFrom.x) * k, glideFrom.y + (targetArea.y - glideFrom.y) * k,
                    glideFrom.w + (targetArea.w - glideFrom.w) * k, glideFrom.h + (targetArea.h - glideFrom.h) * k};
        gliding = t < 1.0f;
        Adapt();
        return;
    }
    // Someone else moved the camera (the camera table) or changed its screen's shape.
    const engine::GameObject& object = camera->Owner();
    if (object.Position() != adaptedAt || object.Rotation() != adaptedRotation || camera->aspect != adaptedAspect)
        Adapt();
}

void CameraResize::Adapt() {
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return;
    engine::GameObject& object = camera->Owner();
    // CameraPos is the placement before fitting. It is taken again only when the position differs
    // from the one left here last time; otherwise the fitted position would become the base and
    // the camera would drift with each call.
    if (object.Position() != adaptedAt) CameraPos = object.Position();
    if (camera->orthographic || !fitFrame) {
        engine::Vec3 position = CameraPos;
        if (maintainWidth) {
            camera->orthographicSize = defaultWidth / camera->aspect;
            position.y = CameraPos.y + (defaultHeight - camera->orthographicSize) * static_cast<float>(adaptPosition);
        } else {
            position.x = CameraPos.x +
                         (defaultWidth - camera->orthographicSize * camera->aspect) * static_cast<float>(adaptPosition);
        }
        object.SetPosition(position);
    } else {
        FitFrame(*camera);
    }
    adaptedAt = object.Position();
    adaptedRotation = object.Rotation();
    adaptedAspect = camera->aspect;
    OnCameraResized().Raise(*camera);
}

CameraResize::Slopes CameraResize::FrameSlopes(const engine::Camera& camera) const {
    // The frame's corners as directions from the camera (x / depth, y / depth): a lens only
    // scales and moves these, so the fit is exact.
    const glm::mat4 view = camera.ViewMatrix();
    Slopes s{engine::Vec2{1e9f}, engine::Vec2{-1e9f}, engine::Vec2{0.0f}};
    // The three bits of i pick the low or high side of x, y and z: i = 5 is high x, low y, high z.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner{(i & 1) ? frameMax.x : frameMin.x, (i & 2) ? frameMax.y : frameMin.y,
                                  (i & 4) ? frameMax.z : frameMin.z};
        const glm::vec4 p = view * glm::vec4(corner, 1.0f);
        // A corner at or behind the camera would divide by zero or flip its sign, so depth stops
        // at the near plane.
        const float depth = std::max(p.z, camera.nearClip);
        const engine::Vec2 slope{p.x / depth, p.y / depth};
        s.lo = glm::min(s.lo, slope);
        s.hi = glm::max(s.hi, slope);
    }
    s.span = glm::max(s.hi - s.lo, engine::Vec2(1e-4f));
    return s;
}

void CameraResize::FitFrame(engine::Camera& camera) {
    if (!hasFrame || screen.x <= 0 || screen.y <= 0) return;
    const float margin = frameMargin * std::min(playArea.w, playArea.h);
    const float areaW = playArea.w - 2.0f * margin, areaH = playArea.h - 2.0f * margin;
    if (areaW <= 0 || areaH <= 0) return;
    engine::GameObject& object = camera.Owner();
    // Starts from the unfitted placement, so repeated fits do not add up their swings.
    object.SetPosition(CameraPos);
    Slopes s = FrameSlopes(camera);
    // A play area too wide for the frame: the frame is seen from higher up (the camera swung
    // up about the frame's middle, its rotation kept), which shortens the sponge's height on
    // the screen and lets the board take more of the area's height, until the width is used.
    const engine::Vec3 centre = (frameMin + frameMax) * 0.5f;
    const engine::Vec3 offset = CameraPos - centre;
    const float reach = glm::length(engine::Vec2(offset.y, offset.z));
    const float elevation = glm::degrees(std::atan2(offset.y, -offset.z));
    // The loop runs in steps of one degree while height is the tighter limit, and stops at
    // maxElevation even if width is left over. The sideways offset and the distance in the y-z
    // plane stay as they were.
    for (float e = elevation + 1.0f; e <= maxElevation && areaH / s.span.y < areaW / s.span.x; e += 1.0f) {
        const float a = glm::radians(e);
        object.SetPosition(centre + engine::Vec3{offset.x, reach * std::sin(a), -reach * std::cos(a)});
        s = FrameSlopes(camera);
    }
    // Pixels per unit of slope, the same across and up.
    const float k = std::min(areaW / s.span.x, areaH / s.span.y);
    const engine::Vec2 mid = (s.lo + s.hi) * 0.5f;
    const float centreX = playArea.x + playArea.w * 0.5f, centreY = playArea.y + playArea.h * 0.5f;
    camera.aspect = screen.x / screen.y;
    // Turns the scale back into an angle: a screen 2000 pixels high at k = 1000 shows slopes from
    // -1 to 1, which is 90 degrees.
    camera.fieldOfView = glm::degrees(2.0f * std::atan(screen.y / (2.0f * k)));
    // Puts the middle of the frame's slopes on the centre of the play area, in units of half a
    // screen. Screen y runs down, hence the opposite sign: with mid.y = 0, a centre at 800 of 2000
    // pixels gives a shift of 0.2.
    camera.lensShift = {2.0f * (centreX - k * mid.x) / screen.x - 1.0f, 1.0f - 2.0f * (centreY + k * mid.y) / screen.y};
}

}  // namespace game
