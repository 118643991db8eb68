/*
 * Plays keyframe clips on a layout element and on a plain scene object, checking looping,
 * rewinding and the pose held at the end. Both tests build on the same one-second clip and step
 * the engine 0.02 s at a time.
 */
#include "UiFixture.hpp"
#include "engine/ui/Animation.hpp"

namespace engine::testing {
namespace {

using AnimationTest = UiTest;

AnimationClip Clip(std::string name, bool loop) {
    AnimationClip c;
    c.name = std::move(name);
    c.loop = loop;
    c.animatesPosition = true;
    c.animatesAlpha = true;
    // Each key holds time, position, scale and alpha. Half way, x is 50, scale 1.5 and alpha 0.5.
    c.keys = {{0.0f, {0, 0, 0}, {1, 1, 1}, 1.0f}, {1.0f, {100, 0, 0}, {2, 2, 2}, 0.0f}};
    return c;
}

TEST_F(AnimationTest, NamedClipsPlayLoopedOrOnce) {
    RectTransform& chest = Element("chest");
    chest.Owner().AddComponent<CanvasGroup>();
    auto& anim = chest.Owner().AddComponent<Animation>();
    anim.AddClip(Clip("Chest_Idle", true));
    anim.AddClip(Clip("Chest_Opening", false));
    EXPECT_FALSE(anim.Play("Chest_Missing"));

    ASSERT_TRUE(anim.Play("Chest_Idle"));
    for (int i = 0; i < 75; ++i) engine.Step(0.02f);  // 1.5 s: half way through its second loop
    EXPECT_TRUE(anim.IsPlaying("Chest_Idle"));
    // At 100 units a second, the tolerance of 2.5 allows for slightly more than one 0.02 s step.
    EXPECT_NEAR(chest.anchoredPosition.x, 50.0f, 2.5f);
    EXPECT_NEAR(chest.Owner().LocalScale().x, 1.5f, 0.03f);
    EXPECT_NEAR(chest.Owner().GetComponent<CanvasGroup>()->alpha, 0.5f, 0.03f);

    anim.Stop("Chest_Idle");
    ASSERT_TRUE(anim.Play("Chest_Opening"));
    // No step has run since Play, so Play itself must apply the first key.
    EXPECT_NEAR(chest.anchoredPosition.x, 0.0f, 1e-4f);  // rewound to its first key
    for (int i = 0; i < 100; ++i) engine.Step(0.02f);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(chest.anchoredPosition.x, 100.0f);  // stays on its last key
    EXPECT_FLOAT_EQ(chest.Owner().LocalScale().y, 2.0f);
}

TEST_F(AnimationTest, ASceneObjectWithoutALayoutRectangleMovesItsLocalPosition) {
    GameObject& chest = scene.CreateObject("Chest3D");
    auto& anim = chest.AddComponent<Animation>();
    AnimationClip open = Clip("Chest_Opening", false);
    open.animatesRotation = true;
    open.keys[1].rotation = {0, 30, 0};
    anim.AddClip(open);
    anim.Play("Chest_Opening");
    // 1.2 s, past the clip's one second, so the last key's pose is expected.
    for (int i = 0; i < 60; ++i) engine.Step(0.02f);
    EXPECT_FLOAT_EQ(chest.LocalPosition().x, 100.0f);
    EXPECT_NEAR(chest.LocalEulerAngles().y, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
