#include "UiFixture.hpp"
#include "engine/ui/GridLayoutGroup.hpp"

namespace engine::testing {
namespace {

using GridLayoutGroupTest = UiTest;

TEST_F(GridLayoutGroupTest, CellsFillRowsOfThreeWithSpacingAndPadding) {
    RectTransform& content = Element("content", nullptr, {0, 0}, Vec3(0), {1000, 10});
    auto& grid = content.Owner().AddComponent<GridLayoutGroup>();
    grid.cellSize = {300, 240};
    grid.spacing = {20, 40};
    grid.padding = {10, 30, 10, 50};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&Element("cell" + std::to_string(i), &content.Owner()));
    cells[2]->Owner().SetActive(false);  // hidden cells leave no gap
    canvas->Layout();

    auto at = [&](int i) { return Vec2(cells[static_cast<std::size_t>(i)]->anchoredPosition); };
    EXPECT_EQ(at(0), Vec2(10, 30));
    EXPECT_EQ(at(1), Vec2(330, 30));
    EXPECT_EQ(at(3), Vec2(650, 30));
    EXPECT_EQ(at(4), Vec2(10, 310));
    EXPECT_EQ(at(6), Vec2(650, 310));
    EXPECT_EQ(cells[6]->sizeDelta, Vec2(300, 240));
    // Top-left placed: the fourth visible cell's rectangle starts its second row.
    ExpectRect(cells[4]->ScreenRect(), 5, 155, 150, 120);
    // The content grows to its rows: padding, two rows and one gap.
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 30 + 240 + 40 + 240 + 50);
    EXPECT_FLOAT_EQ(grid.HeightFor(0), 80);
}

}  // namespace
}  // namespace engine::testing
