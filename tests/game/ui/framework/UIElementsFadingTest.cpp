/*
 * Checks that fading changes only alpha, either at once or through tweens. FadeIn makes the
 * elements transparent and FadeOut brings them back; the first argument asks for the immediate
 * form.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/framework/UIElementsFading.hpp"

using game::UIElementsFading;

namespace {

TEST(UIElementsFadingTest, FadesImagesAndTextsByAlphaAtOnceOrOverTime) {
    engine::Engine engine;
    auto& scene = engine.GetScene();
    auto& image = scene.CreateObject("icon").AddComponent<engine::Image>("circle", engine::Color(1, 0, 0, 1));
    auto& text = scene.CreateObject("label").AddComponent<engine::Text>("7");
    UIElementsFading fading;
    fading.timer = 0.5f;
    fading.images = {&image};
    fading.texts = {&text};

    fading.FadeIn(true);
    EXPECT_TRUE(fading.IsFaded());
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    EXPECT_FLOAT_EQ(image.color.r, 1.0f) << "only the alpha changes";
    EXPECT_FLOAT_EQ(text.color.a, 0.0f);

    // The second argument brings images back to half alpha, 0.5, which is also where the next fade
    // starts.
    fading.FadeOut(true, true);
    EXPECT_FALSE(fading.IsFaded());
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f) << "texts always come back whole";

    fading.FadeIn(false);
    EXPECT_TRUE(fading.IsFaded()) << "at once, not when the tweens end";
    // Fifteen frames are 0.25 s, half of the 0.5 s timer, so alpha must lie strictly between 0.5
    // and 0.
    for (int i = 0; i < 15; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_GT(image.color.a, 0.05f);
    EXPECT_LT(image.color.a, 0.45f);
    fading.FadeOut(false);  // cancels the fade in on its way
    // Forty frames are about 0.67 s, past the timer. A fade in still running would pull alpha away
    // from 1.
    for (int i = 0; i < 40; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
}

}  // namespace
