/*
 * Checks the rule that decides where a rolling block lands, using hand-drawn floors and no running
 * game. NextExtents turns the block's size for a direction, and RollRule::Roll takes that turned
 * size with the current cells and either gives the new cells or refuses. LeadingCell, the furthest
 * cell in the direction, is tested on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/RollRule.hpp"

using namespace game;

namespace {

// Stores the floor row by row, so cell (r, c) is at r * columns + c. The lines must be of equal
// length and there must be at least one, as the first gives the column count.
struct Grid {
    explicit Grid(std::vector<std::string> lines) : rows(std::move(lines)) {
        for (const auto& r : rows)
            for (char c : r) cells.push_back(c == '.' ? 0 : 1);
    }
    // The view points into cells, so the Grid has to outlive it.
    FloorView View() const { return {static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), cells.data()}; }
    std::vector<std::string> rows;
    std::vector<std::uint8_t> cells;
};

// Extents are rows, columns and height: {1, 1, 2} stands, {1, 2, 1} lies along a row and {2, 1, 1}
// lies along a column.
struct Case {
    const char* name;
    std::vector<CurrentTile> footprint;
    Extents extents;
    MoveDirection direction;
    Extents next;
    std::vector<CurrentTile> expected;  // empty = refused
};

// The block on an all-floor 6 x 6 board, standing on (2, 2) unless said otherwise.
TEST(RollRuleTest, WorkedExamplesOnAnOpenBoard) {
    const Grid open({"######", "######", "######", "######", "######", "######"});
    const std::vector<Case> cases = {
        {"standing, right", {{2, 2}}, {1, 1, 2}, MoveDirection::Right, {1, 2, 1}, {{2, 3}, {2, 4}}},
        {"lying, right stands up", {{2, 3}, {2, 4}}, {1, 2, 1}, MoveDirection::Right, {1, 1, 2}, {{2, 5}}},
        {"standing, left", {{2, 2}}, {1, 1, 2}, MoveDirection::Left, {1, 2, 1}, {{2, 1}, {2, 0}}},
        {"lying, up moves a row", {{2, 3}, {2, 4}}, {1, 2, 1}, MoveDirection::Up, {1, 2, 1}, {{1, 3}, {1, 4}}},
        {"standing, down", {{2, 2}}, {1, 1, 2}, MoveDirection::Down, {2, 1, 1}, {{3, 2}, {4, 2}}},
        {"standing at the edge, right", {{2, 5}}, {1, 1, 2}, MoveDirection::Right, {1, 2, 1}, {}},
        {"standing, up", {{2, 2}}, {1, 1, 2}, MoveDirection::Up, {2, 1, 1}, {{1, 2}, {0, 2}}},
        {"lying along a column, down stands up", {{1, 2}, {0, 2}}, {2, 1, 1}, MoveDirection::Down, {1, 1, 2}, {{2, 2}}},
        {"one cell short of the far edge, up", {{1, 2}}, {1, 1, 2}, MoveDirection::Up, {2, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        // The turned size is checked first because Roll is then given c.next. Lying on (2, 3) and
        // (2, 4), a roll right turns {1, 2, 1} into {1, 1, 2}, leaving one cell beyond column 4:
        // (2, 5).
        EXPECT_EQ(NextExtents(c.extents, c.direction), c.next) << c.name;
        std::vector<CurrentTile> out;
        const bool accepted = RollRule::Roll(open.View(), c.footprint, c.next, c.direction, out);
        EXPECT_EQ(accepted, !c.expected.empty()) << c.name;
        // The order counts too: cells come nearest first, so a standing block rolled left gives
        // (2, 1) before (2, 0). A refusal must leave the list empty.
        EXPECT_EQ(out, c.expected) << c.name;
    }
    std::vector<CurrentTile> out;
    EXPECT_FALSE(RollRule::Roll(open.View(), std::vector<CurrentTile>{{2, 2}}, {0, 1, 1}, MoveDirection::Up, out))
        << "a block with no extent along the roll reaches nothing";
}

TEST(RollRuleTest, EveryCellTheBlockWillCoverMustBeFloor) {
    const Grid holes({"##.#", "###.", "####"});
    std::vector<CurrentTile> out;
    // Standing on (0, 0): right needs (0, 1) and (0, 2); (0, 2) is empty.
    EXPECT_FALSE(RollRule::Roll(holes.View(), std::vector<CurrentTile>{{0, 0}}, {1, 2, 1}, MoveDirection::Right, out));
    EXPECT_TRUE(out.empty());
    // Lying on (2, 2), (2, 3): up needs (1, 2) and (1, 3); one empty cell refuses the whole roll.
    EXPECT_FALSE(
        RollRule::Roll(holes.View(), std::vector<CurrentTile>{{2, 2}, {2, 3}}, {1, 2, 1}, MoveDirection::Up, out));
    // ... and lying on (2, 0), (2, 1) it may go up.
    EXPECT_TRUE(
        RollRule::Roll(holes.View(), std::vector<CurrentTile>{{2, 0}, {2, 1}}, {1, 2, 1}, MoveDirection::Up, out));
    // With one row of extent along the roll, both cells move up by just one row.
    EXPECT_EQ(out, (std::vector<CurrentTile>{{1, 0}, {1, 1}}));
}

TEST(RollRuleTest, TheLeadingCellIsTheFurthestInTheDirection) {
    const std::vector<CurrentTile> lying{{2, 3}, {2, 4}};
    EXPECT_EQ(RollRule::LeadingCell(lying, MoveDirection::Right), (CurrentTile{2, 4}));
    EXPECT_EQ(RollRule::LeadingCell(lying, MoveDirection::Left), (CurrentTile{2, 3}));
    // Both cells are in row 2, so neither is further up.
    EXPECT_EQ(RollRule::LeadingCell(lying, MoveDirection::Up), (CurrentTile{2, 3})) << "ties keep the earlier cell";
    const std::vector<CurrentTile> column{{3, 2}, {4, 2}};
    EXPECT_EQ(RollRule::LeadingCell(column, MoveDirection::Down), (CurrentTile{4, 2}));
    EXPECT_EQ(RollRule::LeadingCell(column, MoveDirection::Up), (CurrentTile{3, 2}));
}

}  // namespace
