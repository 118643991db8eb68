/*
 * Checks divisibility for the periods that a plain remainder handles badly: zero, negative ones
 * and the ends of the int range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/progression/IsMultipleOf.hpp"

namespace {

TEST(IsMultipleOfTest, NegativeAndZeroPeriodsFollowTheLevelRules) {
    // The sign of the period is ignored, and a period of 0 divides only 0. INT_MIN has no positive
    // counterpart in int, so the values are held as long long.
    const struct {
        long long value;
        long long period;
        bool multiple;
    } cases[] = {
        {5, 5, true},
        {6, 5, false},
        {0, 5, true},
        {10, -5, true},
        {11, -5, false},
        {0, 0, true},
        {5, 0, false},
        {-5, 5, true},
        {5, INT_MIN, false},
        {0, INT_MIN, true},
        {INT_MIN, INT_MIN, true},
        {INT_MAX, INT_MIN, false},
        {INT_MAX, 1, true},
        {INT_MAX - 1LL, -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::IsMultipleOf(c.value, c.period), c.multiple) << c.value << " of " << c.period;
}

}  // namespace
