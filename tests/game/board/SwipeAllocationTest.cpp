#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "support/GameFixture.hpp"

namespace {

// The sanitizer runtime (the dev build) can report every allocation to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

std::atomic<long> allocations{0};

bool CountAllocations() {
    static const bool installed = [] {
        if (!__sanitizer_install_malloc_and_free_hooks) return false;
        return __sanitizer_install_malloc_and_free_hooks([](const volatile void*, std::size_t) { ++allocations; },
                                                         [](const volatile void*) {}) != 0;
    }();
    return installed;
}

using SwipeAllocationTest = testing_support::GameFixture;

// A roll, from the swipe report through the tumble to the painted tiles, allocates nothing
// once the board has rolled once in each direction.
TEST_F(SwipeAllocationTest, AcceptedAndRefusedSwipesAllocateNothingOnceWarm) {
    if (!CountAllocations()) GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    StartGame({testing_support::Level({"########", "S#######", "########", "########"})});
    Seconds(2.0f);
    Play("RDLU");  // warm: every direction, standing and lying
    // The last runs into the board's edge: refused swipes nod and allocate nothing either.
    for (const char* moves : {"RR", "DL", "U", "UU", "LLLLL"}) {
        const long before = allocations.load();
        Play(moves);
        EXPECT_EQ(allocations.load() - before, 0) << "while rolling " << moves;
    }
}

}  // namespace
