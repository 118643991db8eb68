#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "game/progression/CameraResize.hpp"

namespace game {
namespace {

struct ResizeCase {
    bool maintainWidth;
    int adaptPosition;
    float aspect;
    float startSize;
    float size;       // orthographic size after start
    engine::Vec3 at;  // camera position after start, from (0, 10, -5)
};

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
        CameraResize::OnCameraResized().Unsubscribe(token);
        EXPECT_FLOAT_EQ(camera.orthographicSize, c.size) << c.aspect;
        EXPECT_NEAR(object.Position().x, c.at.x, 1e-5f);
        EXPECT_NEAR(object.Position().y, c.at.y, 1e-5f);
        EXPECT_NEAR(object.Position().z, c.at.z, 1e-5f);
        EXPECT_EQ(resize.CameraPos, engine::Vec3(0, 10, -5));
        EXPECT_EQ(raised, 1);
    }
}

}  // namespace
}  // namespace game
