#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/framework/FreeBoardArea.hpp"

namespace game {
namespace {

struct AreaCase {
    const char* name;
    std::vector<engine::Rect> obstacles;
    engine::Rect expected;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.name;
}

class FreeBoardAreaTest : public ::testing::TestWithParam<AreaCase> {};

// A 1000 x 600 area (a landscape page) and what the interface leaves of it.
TEST_P(FreeBoardAreaTest, EachObstacleCutsTheCheapestSide) {
    const AreaCase& c = GetParam();
    const engine::Rect r = FreeBoardArea({0, 0, 1000, 600}, c.obstacles);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.w, c.expected.w);
    EXPECT_FLOAT_EQ(r.h, c.expected.h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeBoardAreaTest,
    ::testing::Values(
        AreaCase{"nothing_in_the_way", {}, {0, 0, 1000, 600}},
        AreaCase{"outside_or_empty", {{-50, 0, 40, 40}, {500, 300, 0, 0}}, {0, 0, 1000, 600}},
        // A bar along the top takes height, a button at the right edge width.
        AreaCase{"top_row", {{100, 0, 800, 80}}, {0, 80, 1000, 520}},
        AreaCase{"right_column", {{900, 200, 100, 100}}, {0, 0, 900, 600}},
        // Corners and a column: what is left is between them.
        AreaCase{"columns_and_a_row", {{0, 0, 150, 600}, {880, 500, 120, 100}, {150, 0, 300, 60}}, {150, 60, 730, 540}},
        // The chest beside the board: whatever lies in the middle cuts the smaller side.
        AreaCase{"chest_left_of_middle", {{200, 150, 250, 300}}, {450, 0, 550, 600}}),
    [](const ::testing::TestParamInfo<AreaCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game
