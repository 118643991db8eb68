#include <gtest/gtest.h>

#include "support/AllocationCounter.hpp"
#include "support/GameFixture.hpp"

namespace {

using SwipeAllocationTest = testing_support::GameFixture;

// A roll, from the swipe report through the tumble to the painted tiles, allocates nothing
// once the board has rolled once in each direction.
TEST_F(SwipeAllocationTest, AcceptedAndRefusedSwipesAllocateNothingOnceWarm) {
    StartGame({testing_support::Level({"########", "S#######", "########", "########"})});
    Seconds(2.0f);
    Play("RDLU");  // warm: every direction, standing and lying
    // The last runs into the board's edge: refused swipes nod and allocate nothing either.
    for (const char* moves : {"RR", "DL", "U", "UU", "LLLLL"}) {
        const testing_support::AllocationCounter allocations;
        Play(moves);
        EXPECT_EQ(allocations.Count(), 0) << "while rolling " << moves;
    }
}

}  // namespace
