/*
 * Gives the interface tests an engine with one canvas and helpers that fill it with elements. The
 * helpers build on one another: Tappable adds a button to what Picture makes, and Picture adds an
 * image to what Element makes. What they return are references to components in the engine's
 * scene, so they are of use only while the fixture lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "UiTree.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiCanvas.hpp"

namespace engine::testing {

inline UiAtlas TinyAtlas() {
    UiAtlas atlas;
    // EXPECT and not ASSERT: a fatal gtest assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(LoadTinyAtlas(atlas));
    return atlas;
}

// An engine with one canvas on a 540 x 960 screen: half the 1080 x 1920 reference.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        canvasObject = &scene.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<UiCanvas>();
        canvas->SetScreenSize({540.0f, 960.0f});
    }

    // An element under `parent` (the canvas when null) with the given layout.
    RectTransform& Element(const std::string& name, GameObject* parent = nullptr, Vec2 anchor = {0.5f, 0.5f},
                           Vec3 position = Vec3(0.0f), Vec2 size = {100.0f, 100.0f}) {
        GameObject& o = scene.CreateObject(name, parent ? parent : canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        // One point serves as all three anchor arguments, so {0, 0} puts the element's top left
        // corner on its parent's, and {1, 1} joins the bottom right corners.
        rt.Set(anchor, anchor, anchor, position, size);
        return rt;
    }
    // An element with an image; raycastTarget as given.
    Image& Picture(const std::string& name, GameObject* parent, Vec2 anchor, Vec3 position, Vec2 size,
                   bool raycast = true) {
        auto& image = Element(name, parent, anchor, position, size).Owner().AddComponent<Image>();
        image.raycastTarget = raycast;
        return image;
    }
    // A button with an image that counts its clicks.
    Button& Tappable(const std::string& name, GameObject* parent, Vec2 anchor, Vec3 position, Vec2 size, int& clicks) {
        Image& image = Picture(name, parent, anchor, position, size);
        auto& button = image.Owner().AddComponent<Button>();
        // The listener keeps a reference to the caller's counter, which must therefore outlive
        // every click on the button.
        button.AddListener("count", [&clicks] { ++clicks; });
        return button;
    }

    Engine engine;
    // Members are initialised in the order of declaration, so the engine has to stay above the
    // scene reference taken from it.
    Scene& scene = engine.GetScene();
    GameObject* canvasObject = nullptr;
    UiCanvas* canvas = nullptr;
};

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what = "") {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.w, w, 1e-3f) << what;
    EXPECT_NEAR(r.h, h, 1e-3f) << what;
}

}  // namespace engine::testing
