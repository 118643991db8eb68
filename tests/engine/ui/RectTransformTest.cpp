#include "UiFixture.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::testing {
namespace {

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizeResolveAgainstTheParent) {
    // The canvas is 1080 x 1920 reference units on a 540 x 960 screen (scale 0.5).
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot;
        Vec3 position;
        Vec2 size;
        Rect expected;  // screen pixels
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 40, 0}, {200, 100}, {10, 20, 100, 50}},
        {"bottom-right, y down", {1, 1}, {1, 1}, {1, 1}, {-20, -40, 0}, {200, 100}, {430, 890, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0, 0}, {-100, -200}, {25, 50, 490, 860}},
        {"top strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0, 0}, {0, 260}, {0, 0, 540, 130}},
        {"z is not drawn", {0, 0}, {0, 0}, {0, 0}, {0, 0, 500}, {10, 10}, {0, 0, 5, 5}},
    };
    RectTransform& rt = Element("e");
    for (const Case& c : cases) {
        rt.Set(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rt.ScreenRect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h, c.what);
        canvas->Layout();
        ExpectRect(rt.LaidOutRect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h, c.what);
    }
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotAndCarriesTheChildren) {
    RectTransform& panel = Element("panel", nullptr, {0, 0}, {100, 100, 0}, {400, 200});
    RectTransform& child = Element("child", &panel.Owner(), {1, 1}, {0, 0, 0}, {100, 100});
    ExpectRect(child.ScreenRect(), 200, 100, 50, 50);
    // Twice as big about the panel's top-left pivot: the panel grows right and down, and the
    // child keeps its place in the panel.
    panel.Owner().SetLocalScale({2, 2, 1});
    ExpectRect(panel.ScreenRect(), 50, 50, 400, 200);
    ExpectRect(child.ScreenRect(), 350, 150, 100, 100);
    // Scaled about a centre pivot it grows both ways.
    panel.pivot = {0.5f, 0.5f};
    panel.Owner().SetLocalScale({0.5f, 0.5f, 1});
    const Rect r = panel.ScreenRect();
    EXPECT_NEAR(r.x + r.w / 2, 50, 1e-3f);
    EXPECT_NEAR(r.w, 100, 1e-3f);
}

TEST_F(RectTransformTest, ChangesShowAtOnceWithoutWaitingForTheFrame) {
    RectTransform& panel = Element("panel", nullptr, {0, 0}, {0, 0, 0}, {400, 400});
    RectTransform& child = Element("child", &panel.Owner(), {0, 0}, {0, 0, 0}, {10, 10});
    canvas->Layout();
    panel.anchoredPosition = {200, 0, 0};
    ExpectRect(child.ScreenRect(), 100, 0, 5, 5);
    EXPECT_NEAR(child.Size().x, 10, 1e-4f);
    ExpectRect(child.LaidOutRect(), 0, 0, 5, 5);  // the frame's layout lags until it runs
}

TEST_F(RectTransformTest, WorldPositionsCarryAnElementToAnotherUnderADifferentParent) {
    // A coin under a scaled, shifted panel flies to a counter in another corner.
    RectTransform& panel = Element("panel", nullptr, {0.5f, 0.5f}, {100, -300, 0}, {600, 600});
    panel.Owner().SetLocalScale({1.5f, 1.5f, 1});
    RectTransform& coin = Element("coin", &panel.Owner(), {0.5f, 0.5f}, {10, 20, 7}, {50, 50});
    RectTransform& counter = Element("counter", nullptr, {1, 0}, {-80, 60, 0}, {120, 120});

    const Vec3 target = counter.WorldPosition();
    EXPECT_NEAR(target.x, 540 - 40, 1e-3f);
    EXPECT_NEAR(target.y, 30, 1e-3f);
    coin.SetWorldPosition(target);
    EXPECT_NEAR(coin.WorldPosition().x, target.x, 1e-3f);
    EXPECT_NEAR(coin.WorldPosition().y, target.y, 1e-3f);
    EXPECT_FLOAT_EQ(coin.anchoredPosition.z, 0.0f);  // z follows the given point

    // Screen <-> anchored are inverse to each other.
    const Vec3 anchored{33, -12, 4};
    const Vec3 back = coin.ScreenToAnchored(coin.AnchoredToScreen(anchored));
    EXPECT_NEAR(back.x, anchored.x, 1e-3f);
    EXPECT_NEAR(back.y, anchored.y, 1e-3f);
    EXPECT_FLOAT_EQ(back.z, anchored.z);
}

TEST_F(RectTransformTest, AnElementWithoutACanvasOrACopyResolvesSoundly) {
    // Under no canvas: the reference layout at scale 1.
    GameObject& loose = scene.CreateObject("Loose");
    auto& rt = loose.AddComponent<RectTransform>();
    rt.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, Vec3(0), {0, 0});
    ExpectRect(rt.ScreenRect(), 0, 0, 1080, 1920);
    EXPECT_EQ(rt.Canvas(), nullptr);

    // A copy of a template finds its own image, not the template's.
    Image& image = Picture("cell", nullptr, {0, 0}, Vec3(0), {10, 10});
    RectTransform& original = *image.Owner().GetComponent<RectTransform>();
    ASSERT_EQ(original.GetImage(), &image);
    GameObject& copy = scene.Instantiate(image.Owner(), canvasObject);
    auto* copied = copy.GetComponent<RectTransform>();
    EXPECT_EQ(copied->GetImage(), copy.GetComponent<Image>());
    EXPECT_EQ(copied->Canvas(), canvas);
    // A component added later is found too.
    EXPECT_EQ(copied->GetButton(), nullptr);
    auto& button = copy.AddComponent<Button>();
    EXPECT_EQ(copied->GetButton(), &button);
}

}  // namespace
}  // namespace engine::testing
