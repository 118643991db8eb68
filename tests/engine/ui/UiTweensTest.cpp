/*
 * Starts tweens on interface elements, advances the engine in fixed steps and compares the
 * elements' fields with where the tweens should have taken them. Time passes only through Step, so
 * the number of steps times their length is the clock of each test. The final loops run well past
 * the nominal duration, so that rounding in the summed steps cannot leave a tween just short of
 * its end.
 */
#include "UiFixture.hpp"
#include "engine/ui/UiTweens.hpp"

namespace engine::testing {
namespace {

using UiTweensTest = UiTest;

TEST_F(UiTweensTest, AnchoredMovesStartFromWhereTheElementIsWhenTheyStart) {
    RectTransform& item = Element("item", nullptr, {0.5f, 0.5f}, {0, -500, 3});
    UiTweens::MoveAnchored(item, {0, 0, 0}, 0.5f).SetDelay(0.2f);
    item.anchoredPosition = {0, -1000, 3};  // moved again before the tween starts
    // 0.4 s have passed, 0.2 of them as delay, so the move is under way but not done.
    for (int i = 0; i < 10; ++i) engine.Step(0.04f);
    EXPECT_GT(item.anchoredPosition.y, -1000.0f);
    // This bound tells the two starts apart: a move that had noted -500 when it was created would
    // already be above it.
    EXPECT_LT(item.anchoredPosition.y, -500.0f);
    for (int i = 0; i < 20; ++i) engine.Step(0.04f);
    EXPECT_EQ(item.anchoredPosition, Vec3(0.0f));
}

TEST_F(UiTweensTest, RealTimeMovesIgnoreTheTimeScaleAndCancellingStopsEverything) {
    RectTransform& real = Element("real", nullptr, {0.5f, 0.5f}, Vec3(0));
    RectTransform& game = Element("game", nullptr, {0.5f, 0.5f}, Vec3(0));
    UiTweens::MoveAnchored(real, {100, 0, 0}, 0.2f).SetIgnoreTimeScale();
    UiTweens::MoveAnchored(game, {100, 0, 0}, 0.2f);
    engine.SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) engine.Step(0.02f);
    // 20 x 0.02 = 0.4 s of real time is twice the duration, while scaled time has stood still.
    EXPECT_FLOAT_EQ(real.anchoredPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(game.anchoredPosition.x, 0.0f);
    // Without this the tweens below would never advance, and cancelling them would prove nothing.
    engine.SetTimeScale(1.0f);

    // Every kind of interface tween on one object stops with one cancel.
    Image& image = game.Owner().AddComponent<Image>();
    Text& text = game.Owner().AddComponent<Text>("x");
    auto& group = game.Owner().AddComponent<CanvasGroup>();
    UiTweens::ImageColor(image, {1, 0, 0, 1}, 1.0f);
    UiTweens::TextAlpha(text, 0.0f, 1.0f);
    UiTweens::GroupAlpha(group, 0.0f, 1.0f);
    UiTweens::FillAmount(image, 0.0f, 1.0f);
    // A quarter of a second into tweens of one second, so each is caught midway.
    for (int i = 0; i < 5; ++i) engine.Step(0.05f);
    engine.GetTweens().Cancel(game.Owner());
    const Color stopped = image.color;
    // Two more seconds would carry any surviving tween to its end, where the alphas and the fill
    // amount are zero.
    for (int i = 0; i < 40; ++i) engine.Step(0.05f);
    EXPECT_EQ(image.color, stopped);
    EXPECT_GT(text.color.a, 0.0f);
    EXPECT_GT(group.alpha, 0.0f);
    EXPECT_GT(image.FillAmount(), 0.0f);
    EXPECT_FALSE(engine.GetTweens().IsTweening(game.Owner()));
}

TEST_F(UiTweensTest, ColoursAlphasAndPunchesReachTheirEnds) {
    RectTransform& e = Element("e", nullptr, {0.5f, 0.5f}, {10, 10, 0});
    Image& image = e.Owner().AddComponent<Image>();
    Text& text = e.Owner().AddComponent<Text>("x");
    auto& group = e.Owner().AddComponent<CanvasGroup>();
    UiTweens::ImageColor(image, {0, 1, 0, 0.5f}, 0.3f);
    UiTweens::TextColor(text, {0, 0, 1, 1}, 0.3f);
    UiTweens::GroupAlpha(group, 0.25f, 0.3f);
    // It runs from 0.5 to 0.8 s, while the colour tween ends at 0.3. Were they to overlap, both
    // would write the alpha.
    UiTweens::ImageAlpha(image, 0.0f, 0.3f).SetDelay(0.5f);  // after the colour tween
    // A punch goes out towards the target and comes back to where it started.
    float farthest = 0.0f;
    UiTweens::MoveAnchored(e, {10, 110, 0}, 0.4f).SetEase(Ease::Punch);
    UiTweens::Scale(e, {1.15f, 1.15f, 1.15f}, 0.3f).SetEase(Ease::Punch);
    // 60 steps make one second, past the last end at 0.8 s.
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0f / 60.0f);
        // A punch ends where it began, so the final position cannot show that it moved at all; the
        // peak has to be caught on the way.
        farthest = std::max(farthest, e.anchoredPosition.y);
    }
    // Green comes from the first tween and the zero alpha from the second, which must leave the
    // other channels alone.
    EXPECT_EQ(image.color, Color(0, 1, 0, 0.0f));
    EXPECT_EQ(text.color, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    EXPECT_GT(farthest, 50.0f);
    EXPECT_NEAR(e.anchoredPosition.y, 10.0f, 1e-3f);
    EXPECT_NEAR(e.Owner().LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(UiTweensTest, ACoinFliesToAnotherElementsScreenPosition) {
    RectTransform& panel = Element("panel", nullptr, {0.5f, 0.5f}, {0, 300, 0}, {600, 600});
    // Inside the half-size panel one local unit is half a unit outside, so a move that ignored the
    // parent's scale would miss the counter.
    panel.Owner().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform& coin = Element("coin", &panel.Owner(), {0.5f, 0.5f}, Vec3(0), {40, 40});
    RectTransform& counter = Element("counter", nullptr, {0, 0}, {100, 100, 0}, {80, 80});
    UiTweens::MoveWorld(coin, counter.WorldPosition(), 0.5f).SetEase(Ease::OutCubic);
    // 40 steps are about 0.67 s, beyond the 0.5 s flight.
    for (int i = 0; i < 40; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(coin.WorldPosition().x, counter.WorldPosition().x, 1e-2f);
    EXPECT_NEAR(coin.WorldPosition().y, counter.WorldPosition().y, 1e-2f);
}

}  // namespace
}  // namespace engine::testing
