#include "UiFixture.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiTweens.hpp"

namespace engine::testing {
namespace {

class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() {
        // A 400-unit view (200 px) over 1200 units of content: 800 units of scrolling.
        RectTransform& v = Element("view", nullptr, {0, 0}, Vec3(0), {400, 400});
        v.Owner().AddComponent<RectMask>();
        scroll = &v.Owner().AddComponent<ScrollRect>();
        content = &Element("content", &v.Owner(), {0, 0}, Vec3(0), {400, 1200});
        scroll->content = content->OwnerId();
        engine.Step(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Drags by `pixels` (negative: up) over `frames` frames and lets go.
    void Fling(float pixels, int frames) {
        scroll->BeginDrag({50, 100});
        for (int i = 1; i <= frames; ++i) {
            scroll->Drag({50, 100 + pixels * static_cast<float>(i) / static_cast<float>(frames)});
            engine.Step(dt);
        }
        scroll->EndDrag();
    }

    static constexpr float dt = 1.0f / 60.0f;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ScrollPositionAndBoundsFollowTheContent) {
    EXPECT_FLOAT_EQ(scroll->ScrollY(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->MaxScrollY(), 800.0f);
    content->anchoredPosition.y = -420.0f;  // moved up: scrolled towards the end
    EXPECT_FLOAT_EQ(scroll->ScrollY(), 420.0f);
}

TEST_F(ScrollRectTest, ALetGoFlingGlidesOnAndSlowsDown) {
    Fling(-60.0f, 6);  // 120 units up in a tenth of a second
    const float released = scroll->ScrollY();
    EXPECT_NEAR(released, 120.0f, 1e-3f);
    EXPECT_LT(scroll->Velocity(), -100.0f);
    Frames(1);
    const float v1 = scroll->Velocity();
    EXPECT_GT(scroll->ScrollY(), released);
    Frames(30);
    EXPECT_GT(scroll->Velocity(), v1);  // slowing (velocities are negative: upwards)
    Frames(600);
    EXPECT_FLOAT_EQ(scroll->Velocity(), 0.0f);
    EXPECT_GT(scroll->ScrollY(), released + 50.0f);
    EXPECT_LE(scroll->ScrollY(), scroll->MaxScrollY() + 1e-3f);
}

// Down, moved and lifted between two frames (a quick flick on a slow frame): it still glides.
TEST_F(ScrollRectTest, AFlickWithinOneFrameGlidesOn) {
    scroll->BeginDrag({50, 100});
    scroll->Drag({50, 60});
    scroll->EndDrag();
    const float released = scroll->ScrollY();
    Frames(1);
    EXPECT_LT(scroll->Velocity(), -100.0f);
    Frames(10);
    EXPECT_GT(scroll->ScrollY(), released + 10.0f);
}

TEST_F(ScrollRectTest, PastAnEndTheContentResistsAndSpringsBack) {
    // Pulled 100 px down from the top: it follows less than the finger.
    scroll->BeginDrag({50, 100});
    scroll->Drag({50, 200});
    const float over = -scroll->ScrollY();
    EXPECT_GT(over, 0.0f);
    EXPECT_LT(over, 200.0f);
    scroll->EndDrag();
    Frames(30);  // half a second
    EXPECT_NEAR(scroll->ScrollY(), 0.0f, 1e-3f);
    // The far end likewise.
    content->anchoredPosition.y = -1000.0f;
    Frames(30);
    EXPECT_NEAR(scroll->ScrollY(), 800.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ATweenMovesTheContentEvenPastTheEnd) {
    // Scrolling to a shop cell with an overshooting ease: the spring waits for the tween.
    UiTweens::MoveAnchored(*content, {0, -790, 0}, 0.5f).SetEase(Ease::OutBack);
    Frames(20);
    EXPECT_GT(scroll->ScrollY(), 800.0f);  // overshooting
    Frames(20);
    EXPECT_NEAR(scroll->ScrollY(), 790.0f, 1e-3f);
    // A drag cancels a running scroll tween.
    UiTweens::MoveAnchored(*content, {0, 0, 0}, 0.5f);
    Frames(2);
    scroll->BeginDrag({50, 100});
    EXPECT_FALSE(engine.GetTweens().IsTweening(content->Owner()));
    scroll->EndDrag();
}

}  // namespace
}  // namespace engine::testing
