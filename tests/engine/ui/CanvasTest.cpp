/*
 * Checks the path from layout to input: anchored rectangles resolve against their parent, the
 * canvas picks a scale for the screen, and pointer events are matched to the elements laid out
 * there. The button tests share one small canvas and count clicks through its callback.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"

namespace engine {
namespace {

TEST(CanvasTest, RectLayoutResolvesAnchorsAndPivots) {
    struct Case {
        const char* what;
        RectLayout t;
        float scale;
        Rect expected;
    };
    const Rect parent{0, 0, 1000, 2000};
    // Offsets and sizes are multiplied by the scale, anchors are not. In the second case the
    // anchor is at 500, the offset adds 5 and half the scaled width takes off 50, giving x 455.
    const Case cases[] = {
        {"centred fixed size", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, 1, {400, 950, 200, 100}},
        {"scaled offsets", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {200, 100}}, 0.5f, {455, 975, 100, 50}},
        {"top bar stretched, 40 margins", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120}}, 1, {40, 40, 920, 120}},
        {"top-right corner", {{1, 0}, {1, 0}, {1, 0}, {-30, 30}, {100, 100}}, 1, {870, 30, 100, 100}},
        {"full stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 3, {0, 0, 1000, 2000}},
    };
    for (const Case& c : cases) {
        const Rect r = c.t.Resolve(parent, c.scale);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.what;
        EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.what;
    }
}

TEST(CanvasTest, ScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int w, h;
        float scale;
    };
    // The expected scale is the geometric mean of width / 1080 and height / 1920: for 1080 x 2400
    // that is the root of 1 x 1.25, about 1.118, and for the landscape screen the two ratios
    // cancel out to 1.
    const Case cases[] = {
        {1080, 1920, 1.0f}, {540, 960, 0.5f}, {2160, 3840, 2.0f}, {1920, 1080, 1.0f}, {1080, 2400, 1.1180340f}};
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.Layout(c.w, c.h);
        EXPECT_NEAR(canvas.Scale(), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
}

struct ButtonFixture : ::testing::Test {
    Canvas canvas;
    EventDispatcher events{canvas};
    int clicks = 0;
    UiElement* button = nullptr;
    UiElement* label = nullptr;

    void SetUp() override {
        UiElement& panel = canvas.Root().AddChild("Panel");
        panel.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}};
        panel.hasImage = panel.raycastTarget = true;
        UiElement& b = panel.AddChild("Gear");
        b.rect = {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 100}};
        b.raycastTarget = true;
        b.onClick = [this] { ++clicks; };
        button = &b;
        label = &canvas.Root().AddChild("Label");
        label->rect = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}};
        // Laid out last, once every rectangle is set. At this size the scale is 1, so the button
        // covers x 960 to 1060 and y 20 to 120.
        canvas.Layout(1080, 1920);
    }
};

TEST_F(ButtonFixture, ReleaseOverThePressedButtonClicks) {
    EXPECT_TRUE(events.PointerDown(0, {1000, 60}));
    EXPECT_TRUE(button->pressed);
    // A different point on the same button: the release need not hit the spot that was pressed.
    events.PointerUp(0, {990, 70});
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, 1);
    // Sliding off before the release does not click.
    events.PointerDown(0, {1000, 60});
    events.PointerUp(0, {500, 900});
    EXPECT_EQ(clicks, 1);
    // A second finger's release does not click the first finger's press.
    events.PointerDown(0, {1000, 60});
    events.PointerUp(1, {1000, 60});
    EXPECT_EQ(clicks, 1);
    // The first finger's press is still held here, and cancelling must end it without a click.
    events.PointerCancel(0);
    EXPECT_FALSE(button->pressed);
}

TEST_F(ButtonFixture, OverUiFollowsActiveRaycastTargets) {
    EXPECT_EQ(canvas.Hit({1000, 60}), button);  // the child over its panel
    EXPECT_EQ(canvas.Hit({100, 60}), canvas.Root().Find("Panel"));
    EXPECT_FALSE(events.IsPointerOverUi({540, 960}));  // the label is no target
    // Only the panel is switched off; its button must stop taking hits along with it.
    canvas.Root().Find("Panel")->active = false;
    EXPECT_FALSE(events.IsPointerOverUi({1000, 60}));
    EXPECT_FALSE(events.PointerDown(0, {1000, 60}));
    events.PointerUp(0, {1000, 60});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine
