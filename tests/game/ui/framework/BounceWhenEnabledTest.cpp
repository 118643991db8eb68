/*
 * Checks that the component pops its object up from scale zero each time it is enabled, and that
 * disabling it freezes the scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "game/ui/framework/BounceWhenEnabled.hpp"

namespace {

TEST(BounceWhenEnabledTest, PopsInOnEveryEnableAndStopsWhereItWasWhenDisabled) {
    engine::Engine engine;
    auto& object = engine.GetScene().CreateObject("badge");
    object.AddComponent<game::BounceWhenEnabled>();
    EXPECT_EQ(object.LocalScale(), engine::Vec3(0.0f));
    float highest = 0.0f;
    // Forty frames are about 0.67 s, long enough for the overshoot to settle at 1.
    for (int i = 0; i < 40; ++i) {
        engine.Step(1.0f / 60.0f);
        highest = std::max(highest, object.LocalScale().x);
    }
    EXPECT_GT(highest, 1.0f) << "ease-out-back overshoots";
    EXPECT_FLOAT_EQ(object.LocalScale().x, 1.0f);

    object.SetActive(false);
    object.SetActive(true);
    // Only 0.1 s, so the pop is cut midway; a scale below 1 also proves that enabling restarted
    // it.
    for (int i = 0; i < 6; ++i) engine.Step(1.0f / 60.0f);
    object.SetActive(false);
    const engine::Vec3 stopped = object.LocalScale();
    EXPECT_GT(stopped.x, 0.0f);
    EXPECT_LT(stopped.x, 1.0f);
    for (int i = 0; i < 40; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(object.LocalScale(), stopped);
}

}  // namespace
