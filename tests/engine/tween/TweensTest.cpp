/*
 * Drives the engine's tweens frame by frame and checks positions, callbacks and live counts at
 * chosen times. The fixture owns one engine, and its tests start tweens on the shared object,
 * advance time through Run and then read the results. The ease and curve tests evaluate their
 * functions directly and need no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "support/AllocationCounter.hpp"
#include "support/Frame.hpp"

using namespace engine;

namespace {

using testing_support::FRAME;

class TweensTest : public ::testing::Test {
protected:
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient that lands just
    // under an integer does not lose a step.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) engine.Step(FRAME);
    }
    // Must stay above the two references, which are initialised from it in declaration order.
    Engine engine;
    GameObject& object = engine.GetScene().CreateObject("o");
    Tweens& tweens = engine.GetTweens();
};

TEST_F(TweensTest, MoveReachesItsTargetAndCallsBackOnce) {
    int started = 0, completed = 0;
    tweens.Move(object, {4, 0, 0}, 0.5f).SetEase(Ease::OutExpo).SetOnStart([&] { ++started; }).SetOnComplete([&] {
        ++completed;
    });
    Run(0.25f);
    EXPECT_GT(object.Position().x, 2.0f) << "out-expo is past half way at half time";
    EXPECT_LT(object.Position().x, 4.0f);
    // Brings the total to 0.75 s, past the 0.5 s end, so a callback fired again after completion
    // would raise the counts above 1.
    Run(0.5f);
    EXPECT_FLOAT_EQ(object.Position().x, 4.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, PingPongWithDelayGoesThereAndBack) {
    // The move starts at 0.26 s, tops out at 0.76 s and is back at 1.26 s; the checks fall at
    // 0.25, 0.75 and 1.35 s.
    tweens.MoveLocal(object, {0, 0.6f, 0}, 0.5f).SetDelay(0.26f).SetLoopPingPong(1);
    Run(0.25f);
    EXPECT_FLOAT_EQ(object.LocalPosition().y, 0.0f) << "still waiting";
    Run(0.5f);
    EXPECT_NEAR(object.LocalPosition().y, 0.6f, 0.05f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(object.LocalPosition().y, 0.0f);
}

// A still screen may stop drawing while tweens only wait: a delayed call or a tween in its
// delay is not moving; a tween past its delay is, until it ends.
TEST_F(TweensTest, OnlyTweensPastTheirDelayAreMoving) {
    tweens.DelayedCall(&object, 1.0f, [] {});
    // Moves from 0.3 s to 0.8 s, so the checks at 0.2, 0.4 and 0.9 s fall before, during and after
    // it, all ahead of the call due at 1 s.
    tweens.Move(object, {1, 0, 0}, 0.5f).SetDelay(0.3f);
    Run(0.2f);
    EXPECT_FALSE(tweens.AnyMoving());
    Run(0.2f);
    EXPECT_TRUE(tweens.AnyMoving());
    Run(0.5f);
    EXPECT_FALSE(tweens.AnyMoving());
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "the delayed call still waits";
}

TEST_F(TweensTest, CancellingAnObjectDropsItsTweensAndDelayedCalls) {
    int calls = 0;
    tweens.Scale(object, {2, 2, 2}, 0.2f).SetOnComplete([&] { ++calls; });
    tweens.DelayedCall(&object, 0.1f, [&] { ++calls; });
    // Has no owner, so cancelling the object must leave it alone; adding 10 rather than 1 lets the
    // final total show which callbacks ran.
    tweens.DelayedCall(nullptr, 0.1f, [&] { calls += 10; });
    Run(0.05f);
    tweens.Cancel(object);
    EXPECT_FALSE(tweens.IsTweening(object));
    tweens.Rotate(object, {0, 0, -90}, 0.1f);  // a new animation after the cancel runs
    Run(0.3f);
    EXPECT_EQ(calls, 10);
    EXPECT_NEAR(object.EulerAngles().z, -90.0f, 1e-3);
}

TEST_F(TweensTest, TweensOfADestroyedObjectEndSilently) {
    int calls = 0;
    tweens.Move(object, {1, 0, 0}, 0.1f).SetOnComplete([&] { ++calls; });
    engine.GetScene().Destroy(object);
    Run(0.3f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, RealTimeTweensIgnoreTheTimeScale) {
    float scaled = 0, real = 0;
    tweens.Value(nullptr, 0, 1, 1.0f, [&](float v) { scaled = v; });
    tweens.Value(nullptr, 0, 1, 1.0f, [&](float v) { real = v; }).SetIgnoreTimeScale();
    engine.SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 0.03f);
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneButPunchSwingsBack) {
    // Relies on Punch being the last ease: one placed after it in the enum would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::Punch); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 0.0f), 0.0f) << i;
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1.0f), e == Ease::Punch ? 0.0f : 1.0f) << i;
    }
    float peak = 0;
    for (int i = 1; i < 100; ++i) peak = std::max(peak, EvaluateEase(Ease::Punch, static_cast<float>(i) / 100.0f));
    EXPECT_NEAR(peak, 1.0f, 0.01f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f) << "out-back overshoots";
    EXPECT_LT(EvaluateEase(Ease::InQuad, 0.5f), 0.5f);
}

TEST(EaseTest, CurvesInterpolateBetweenKeys) {
    AnimationCurve linear = AnimationCurve::Linear();
    EXPECT_NEAR(linear.Evaluate(0.25f), 0.25f, 1e-5);
    AnimationCurve hill({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_NEAR(hill.Evaluate(0.5f), 1.0f, 1e-5);
    EXPECT_NEAR(hill.Evaluate(0.25f), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(hill.Evaluate(2.0f), 0.0f);
}

TEST_F(TweensTest, TenThousandLiveTweensAdvanceWithoutAllocating) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i) objects.push_back(&engine.GetScene().CreateObject("t"));
    // At 100 s each, none can finish during the 0.6 s run, so the final count must still be 10000.
    for (auto* o : objects) tweens.MoveLocal(*o, {0, 1, 0}, 100.0f).SetEase(Ease::OutExpo).SetLoopPingPong();
    Run(0.1f);  // warm up
    // Created after the setup and the first steps, so only allocations made by steady advancing
    // are counted.
    const testing_support::AllocationCounter allocations;
    Run(0.5f);
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(tweens.ActiveCount(), 10000u);
}

}  // namespace
