#include <gtest/gtest.h>

#include "frame/FrameLoop.hpp"
#include "support/AllocationCounter.hpp"

namespace {

// The whole frame of the played game but its GL calls (the step, the draw list, the
// interface) on a large board with the sponge rolling, standing and lying, allocates
// nothing once every roll direction has been seen and the main screen's skip offer has
// been asked for (after 12 seconds).
TEST(FrameLoop, RollingFramesAllocateNothingOnceWarm) {
    bench::FrameLoop loop;
    loop.Frames(bench::FrameLoop::WARM_FRAMES);
    const testing_support::AllocationCounter allocations;
    loop.Frames(50 * bench::FrameLoop::SWIPE_EVERY);  // 20 seconds of play
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(loop.LevelChanges(), 0) << "the sponge left the board";
    // The board is drawn: every tile, the sponge, its face and shadow.
    const std::size_t tiles = bench::FrameLoop::SIDE * bench::FrameLoop::SIDE;
    EXPECT_GE(loop.World().Instances().size(), tiles + 4);
    EXPECT_GT(loop.Sprites().Vertices().size(), 0u);
}

}  // namespace
