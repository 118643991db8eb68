#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "UiFixture.hpp"
#include "UiTree.hpp"
#include "engine/ui/UiEventSystem.hpp"

// The sanitizer runtime (the dev build) can report every allocation to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace engine::testing {
namespace {

std::atomic<long> allocations{0};

bool CountAllocations() {
    static const bool installed = [] {
        if (!__sanitizer_install_malloc_and_free_hooks) return false;
        return __sanitizer_install_malloc_and_free_hooks([](const volatile void*, std::size_t) { ++allocations; },
                                                         [](const volatile void*) {}) != 0;
    }();
    return installed;
}

TEST(UiSteadyFrameTest, LayoutDrawAndHitTestAllocateNothingOnceWarm) {
    if (!CountAllocations()) GTEST_SKIP() << "allocations are counted in the sanitizer build only";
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
        if (i % 20 == 0) events.PointerDown(0, p);
        events.PointerMove(0, p);
        if (i % 20 == 19) events.PointerUp(0, p);
        return events.IsPointerOverUi({10.0f, 10.0f});
    };
    for (int i = 0; i < 40; ++i) frame(i);
    const long before = allocations.load();
    for (int i = 40; i < 140; ++i) frame(i);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(batch.Vertices().size(), 400u);
}

}  // namespace
}  // namespace engine::testing
