/*
 * Checks how the camera adapts to the screen, in two modes. An orthographic camera keeps a design
 * width or height and may shift to hold an edge in place; a perspective camera changes its field
 * of view until a box in the world fills the free part of the screen. The tests set screen and
 * frame, step the engine, then read the camera or project the box's corners back to pixels.
 * Several also check the moment of the change: at once, on the next frame, or gliding over
 * several.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/progression/CameraResize.hpp"

namespace game {
namespace {

struct ResizeCase {
    // True keeps the visible width and changes the size; false keeps the height.
    bool maintainWidth;
    // 0 leaves the camera where it is; 1 moves it so that the top or right edge stays in place.
    int adaptPosition;
    float aspect;
    // Size before the start; the rows that keep the width begin at 5 to show that it gets
    // replaced.
    float startSize;
    float size;       // orthographic size after start
    engine::Vec3 at;  // camera position after start, from (0, 10, -5)
};

// The design view is 1 high and 0.75 wide, measured from the centre. At aspect 0.5 keeping the
// width needs a size of 0.75 / 0.5 = 1.5, and holding the top edge lowers the camera by 0.5 to
// 9.5. Keeping the height shows only 0.5 to each side, so holding the right edge moves it by 0.25.
TEST(CameraResizeTest, KeepsTheDesignWidthOrHeight) {
    const ResizeCase cases[] = {
        {true, 0, 0.5f, 5.0f, 1.5f, {0, 10, -5}},      {true, 0, 0.75f, 5.0f, 1.0f, {0, 10, -5}},
        {true, 1, 0.5f, 5.0f, 1.5f, {0, 9.5f, -5}},     // the top edge stays at 10 + 1
        {false, 1, 0.5f, 1.0f, 1.0f, {0.25f, 10, -5}},  // the right edge stays at 0.75
        {false, 0, 0.5f, 1.0f, 1.0f, {0, 10, -5}},
    };
    for (const ResizeCase& c : cases) {
        engine::Engine engine;
        auto& object = engine.GetScene().CreateObject("MainCamera");
        object.SetPosition({0, 10, -5});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.aspect = c.aspect;
        camera.orthographicSize = c.startSize;
        auto& resize = object.AddComponent<CameraResize>();
        resize.MainCamera = &camera;
        resize.maintainWidth = c.maintainWidth;
        resize.adaptPosition = c.adaptPosition;
        int raised = 0;
        auto token = CameraResize::OnCameraResized().Subscribe([&](engine::Camera& cam) {
            EXPECT_EQ(&cam, &camera);
            ++raised;
        });
        engine.Step(1.0f / 60.0f);
        engine.Step(1.0f / 60.0f);  // acts once, at start
        // The handler refers to locals of this pass, so it must be gone before they are.
        CameraResize::OnCameraResized().Unsubscribe(token);
        EXPECT_FLOAT_EQ(camera.orthographicSize, c.size) << c.aspect;
        EXPECT_NEAR(object.Position().x, c.at.x, 1e-5f);
        EXPECT_NEAR(object.Position().y, c.at.y, 1e-5f);
        EXPECT_NEAR(object.Position().z, c.at.z, 1e-5f);
        // Remembers the place before the shift, which later fits start from.
        EXPECT_EQ(resize.CameraPos, engine::Vec3(0, 10, -5));
        EXPECT_EQ(raised, 1);
    }
}

TEST(CameraResizeTest, AnOrthographicCameraFollowsEveryResizeFromItsOwnPlace) {
    engine::Engine engine;
    auto& object = engine.GetScene().CreateObject("MainCamera");
    object.SetPosition({0, 10, -5});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographic = true;
    auto& resize = object.AddComponent<CameraResize>();
    resize.MainCamera = &camera;
    resize.adaptPosition = 1;
    int raised = 0;
    auto token = CameraResize::OnCameraResized().Subscribe([&](engine::Camera&) { ++raised; });
    resize.SetScreen({500, 1000}, {0, 0, 500, 1000});
    engine.Step(1.0f / 60.0f);
    // The screen is half as wide as it is high, giving 0.75 / 0.5 = 1.5; the 750 by 1000 screen
    // below gives 1.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 1.5f);
    for (int i = 0; i < 3; ++i) {  // turning the screen back and forth does not creep
        resize.SetScreen({750, 1000}, {0, 0, 750, 1000});
        engine.Step(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(camera.orthographicSize, 1.0f);
        EXPECT_NEAR(object.Position().y, 10.0f, 1e-5f);
        resize.SetScreen({500, 1000}, {0, 0, 500, 1000});
        engine.Step(1.0f / 60.0f);
        EXPECT_NEAR(object.Position().y, 9.5f, 1e-5f);
    }
    // One event for the first screen and two for each of the three turns.
    EXPECT_EQ(raised, 7);
    object.SetPosition({0, 20, -5});  // moved by someone else: adapted from there
    engine.Step(1.0f / 60.0f);
    // The same half-unit shift as before, now counted from 20, so a place set from outside becomes
    // the new base.
    EXPECT_NEAR(object.Position().y, 19.5f, 1e-5f);
    CameraResize::OnCameraResized().Unsubscribe(token);
}

// The frame's eight corners on the screen.
struct ScreenBox {
    // Starts inside out, so the first corner replaces both bounds.
    engine::Vec2 lo{1e9f}, hi{-1e9f};
    ScreenBox(const engine::Camera& camera, engine::Vec3 min, engine::Vec3 max, engine::Vec2 screen) {
        // Each bit of i picks the low or high end of one axis: 5 is binary 101 and takes max x,
        // min y and max z.
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 p = camera.WorldToScreen(
                {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z}, screen);
            lo = glm::min(lo, engine::Vec2(p));
            hi = glm::max(hi, engine::Vec2(p));
        }
    }
    engine::Vec2 Centre() const { return (lo + hi) * 0.5f; }
};

// A perspective camera looking down on the board as the main scene's does, fitting its frame.
struct FittingCamera {
    // Declared before the parts because they are made from it and refer to objects in its scene.
    engine::Engine engine;
    struct Parts {
        engine::GameObject& object;
        engine::Camera& camera;
        CameraResize& resize;
    } parts;
    FittingCamera() : parts(Make(engine)) {}

private:
    // Static, as it runs while the rig is still being constructed. The parts it returns are
    // references and are valid only as long as the engine.
    static Parts Make(engine::Engine& engine) {
        auto& object = engine.GetScene().CreateObject("MainCamera");
        object.SetPosition({0, 15, -9});
        object.SetEulerAngles({58, 0, 0});
        auto& camera = object.AddComponent<engine::Camera>();
        auto& resize = object.AddComponent<CameraResize>();
        resize.MainCamera = &camera;
        resize.fitFrame = true;
        return {object, camera, resize};
    }
};

TEST(CameraResizeTest, APerspectiveCameraKeepsTheFrameFillingThePlayAreaOnEveryScreen) {
    struct Case {
        engine::Vec2 screen;
        engine::Rect area;
        engine::Vec3 min, max;
    };
    const Case cases[] = {
        {{390, 844}, {0, 120, 390, 650}, {-4, 0, -6}, {4, 2, 3}},     // portrait: the width is the limit
        {{844, 390}, {0, 60, 844, 300}, {-4, 0, -6}, {4, 2, 3}},      // landscape: the height is
        {{1280, 800}, {0, 100, 1280, 640}, {-7, 0, -10}, {5, 2, 1}},  // off the camera's axis
        {{360, 640}, {0, 80, 360, 500}, {-0.5f, 0, -1}, {0.5f, 2, 0}},
    };
    for (const Case& c : cases) {
        FittingCamera rig;
        // These names are references into the rig, so changes reach the real components.
        auto& [object, camera, resize] = rig.parts;
        resize.frameMargin = 0.05f;
        resize.SetFrame(c.min, c.max);
        resize.SetScreen(c.screen, c.area);
        rig.engine.Step(1.0f / 60.0f);
        const ScreenBox box(camera, c.min, c.max, c.screen);
        // The margin is a share of the area's shorter side: 5% of 390 is 19.5 pixels in the first
        // case.
        const float margin = 0.05f * std::min(c.area.w, c.area.h);
        // The gaps between the box and the edges of the play area, in pixels; screen y runs
        // downwards, so the low y is the top.
        const float left = box.lo.x - c.area.x, right = c.area.x + c.area.w - box.hi.x;
        const float top = box.lo.y - c.area.y, bottom = c.area.y + c.area.h - box.hi.y;
        // Centred, inside the margin, and touching it on one axis.
        EXPECT_NEAR(left, right, 0.01f) << c.screen.x;
        EXPECT_NEAR(top, bottom, 0.01f) << c.screen.x;
        EXPECT_GE(std::min(left, top), margin - 0.01f) << c.screen.x;
        // The smaller gap must equal the margin. Without this check a frame shown far too small
        // would pass as well.
        EXPECT_NEAR(std::min(left, top), margin, 0.01f) << c.screen.x;
        EXPECT_EQ(object.Position(), engine::Vec3(0, 15, -9)) << "the lens moves, not the camera";
    }
}

TEST(CameraResizeTest, TheFrameIsFittedAgainWhenTheScreenTheFrameOrTheCameraChanges) {
    FittingCamera rig;
    auto& [object, camera, resize] = rig.parts;
    const engine::Vec3 min{-3, 0, -4}, max{3, 2, 2};
    resize.SetFrame(min, max);
    resize.SetScreen({400, 800}, {0, 0, 400, 800});
    rig.engine.Step(1.0f / 60.0f);
    // Allows a hundredth of a pixel for rounding.
    auto inside = [&](engine::Vec2 screen) {
        const ScreenBox box(camera, min, max, screen);
        return box.lo.x >= -0.01f && box.lo.y >= -0.01f && box.hi.x <= screen.x + 0.01f && box.hi.y <= screen.y + 0.01f;
    };
    EXPECT_TRUE(inside({400, 800}));
    resize.SetScreen({1600, 500}, {0, 0, 1600, 500});
    // No frame has run since the new screen was set, so the fit must happen inside the call.
    EXPECT_TRUE(inside({1600, 500}));
    const float wide = camera.fieldOfView;
    object.SetPosition({0, 25, -15});  // the camera table moved the camera: fitted on the next frame
    rig.engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(inside({1600, 500}));
    // The camera is now farther from the frame, so a narrower view is enough to fill the screen.
    EXPECT_LT(camera.fieldOfView, wide);
    resize.SetFrame({-6, 0, -8}, {6, 2, 4});
    const ScreenBox bigger(camera, {-6, 0, -8}, {6, 2, 4}, {1600, 500});
    EXPECT_LE(bigger.hi.y, 500.01f);
    // On so wide a screen the height is the limit, and the box takes all of it but the two
    // margins; a margin of 0.05, for example, would leave 450 of 500 pixels.
    EXPECT_NEAR(bigger.hi.y - bigger.lo.y, 500.0f * (1.0f - 2.0f * resize.frameMargin), 0.05f);
}

// Another screen's free area on the same screen is glided to: part way after a few frames,
// there (and still) once the glide is over; a new screen size snaps at once.
TEST(CameraResizeTest, ANewPlayAreaIsGlidedToAndANewScreenSnaps) {
    FittingCamera rig;
    auto& [object, camera, resize] = rig.parts;
    const engine::Vec3 min{-3, 0, -4}, max{3, 2, 2};
    resize.SetFrame(min, max);
    const engine::Vec2 screen{400, 800};
    resize.SetScreen(screen, {0, 100, 400, 600});
    rig.engine.Step(1.0f / 60.0f);
    // The first area runs from 100 to 700, so its middle is at 400. It is reached after one frame,
    // with no glide at the start.
    const float centre = ScreenBox(camera, min, max, screen).Centre().y;
    EXPECT_NEAR(centre, 400.0f, 1.0f);
    resize.SetScreen(screen, {0, 0, 400, 400});  // the upper half: its middle is at 200
    // Six frames are a tenth of a second: the centre must have left 400 but not yet reached 200.
    for (int i = 0; i < 6; ++i) rig.engine.Step(1.0f / 60.0f);
    const float halfway = ScreenBox(camera, min, max, screen).Centre().y;
    EXPECT_TRUE(resize.Gliding());
    EXPECT_LT(halfway, 395.0f);
    EXPECT_GT(halfway, 205.0f);
    // 36 frames, or 0.6 seconds, after the change the glide must be over.
    for (int i = 0; i < 30; ++i) rig.engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(resize.Gliding());
    EXPECT_NEAR(ScreenBox(camera, min, max, screen).Centre().y, 200.0f, 1.0f);
    // The size differs from the last screen, so the view jumps inside the call; no frame is
    // stepped before the checks.
    resize.SetScreen({800, 400}, {0, 0, 800, 400});
    EXPECT_FALSE(resize.Gliding());
    EXPECT_NEAR(ScreenBox(camera, min, max, {800, 400}).Centre().y, 200.0f, 1.0f);
}

TEST(CameraResizeTest, AFrameTooShallowForAWideScreenIsSeenFromHigherUp) {
    const engine::Vec3 min{-4, 0, -2}, max{4, 2, 1};  // a shallow board with the sponge's height
    const engine::Vec3 centre = (min + max) * 0.5f;
    struct Case {
        engine::Vec2 screen;
        // The highest angle in degrees the camera may climb to; 0 forbids climbing.
        float maxElevation;
        bool raised;
    };
    const Case cases[] = {
        {{844, 390}, 80, true},   // landscape: the height is the limit
        {{844, 390}, 0, false},   // not allowed to
        {{390, 844}, 80, false},  // portrait: the width is the limit already
    };
    for (const Case& c : cases) {
        FittingCamera rig;
        auto& [object, camera, resize] = rig.parts;
        resize.maxElevation = c.maxElevation;
        resize.SetFrame(min, max);
        // Leaves out 40 pixels at the top and at the bottom.
        const engine::Rect area{0, 40, c.screen.x, c.screen.y - 80};
        resize.SetScreen(c.screen, area);
        rig.engine.Step(1.0f / 60.0f);
        rig.engine.Step(1.0f / 60.0f);  // its own move is not taken for somebody else's
        // Both places are measured from the frame's centre at (0, 1, -0.5), so the start becomes
        // (0, 14, -8.5), about 58.7 degrees up.
        const engine::Vec3 at = object.Position() - centre, start = engine::Vec3(0, 15, -9) - centre;
        // The camera stands on the negative z side, so z is negated to measure the angle from the
        // ground.
        const float elevation = glm::degrees(std::atan2(at.y, -at.z));
        EXPECT_NEAR(glm::length(at), glm::length(start), 1e-3f) << "the same distance from the frame";
        // The camera climbs without turning: its tilt stays at 58 degrees while its place changes.
        EXPECT_EQ(object.Rotation(), engine::QuatFromEuler({58, 0, 0}));
        // Half a degree of tolerance keeps rounding from counting as a climb.
        EXPECT_EQ(elevation > glm::degrees(std::atan2(start.y, -start.z)) + 0.5f, c.raised) << elevation;
        EXPECT_LE(elevation, 80.5f);
        EXPECT_EQ(resize.CameraPos, engine::Vec3(0, 15, -9)) << "the table's place stays the one to start from";
        const ScreenBox box(camera, min, max, c.screen);
        EXPECT_GE(box.lo.y, area.y - 0.01f);
        EXPECT_LE(box.hi.y, area.y + area.h + 0.01f);
        EXPECT_GE(box.lo.x, -0.01f);
        EXPECT_LE(box.hi.x, c.screen.x + 0.01f);
    }
}

}  // namespace
}  // namespace game
