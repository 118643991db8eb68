/*
 * Repeats a whole interface frame (step, collect, draw, drag, hit test) and requires that, once
 * warm, it allocates nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.hpp"
#include "UiTree.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "support/AllocationCounter.hpp"

namespace engine::testing {
namespace {

TEST(UiSteadyFrameTest, LayoutDrawAndHitTestAllocateNothingOnceWarm) {
    Engine engine;
    Scene& scene = engine.GetScene();
    EXPECT_GE(BuildTypicalInterface(scene, {720, 1280}), 140);
    const UiAtlas atlas = TinyAtlas();
    UiEventSystem events(scene);
    SpriteBatch batch;
    batch.Reserve(4096);
    std::vector<UiCanvas*> canvases;
    canvases.reserve(16);
    auto frame = [&](int i) {
        engine.Step(1.0f / 60.0f);
        batch.Clear();
        UiCanvas::Collect(scene, canvases);
        for (UiCanvas* c : canvases) c->Draw(atlas, batch);
        // A finger dragging the shop's grid, and the swipe's over-interface test.
        const Vec2 p{360.0f, 700.0f + static_cast<float>(i % 20) * 10.0f};
        // Each drag lasts 20 frames: down at y = 700, ten pixels further per frame, up at 890.
        if (i % 20 == 0) events.PointerDown(0, p);
        events.PointerMove(0, p);
        if (i % 20 == 19) events.PointerUp(0, p);
        return events.IsPointerOverUi({10.0f, 10.0f});
    };
    // Two whole drags of warm-up let buffers grow to their working size; the counted part then
    // starts with a fresh press and covers five drags.
    for (int i = 0; i < 40; ++i) frame(i);
    const testing_support::AllocationCounter allocations;
    for (int i = 40; i < 140; ++i) frame(i);
    EXPECT_EQ(allocations.Count(), 0);
    // Guards against an empty pass: a frame that drew nothing would allocate nothing either.
    EXPECT_GT(batch.Vertices().size(), 400u);
}

}  // namespace
}  // namespace engine::testing
