/*
 * Checks the block-rolling solver against known answers and an exhaustive search, and checks the
 * replay that plays a move string back on a board. Boards are drawn as text rows, turned into a
 * BlockGraph and given to Solver::Solve; the moves it returns are then replayed or compared in
 * length with the exhaustive search. Small boards must be solved with proof, while one large board
 * runs under a tight limit to show what a search cut short still promises.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <utility>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "game/hint/Solver.hpp"
#include "support/LevelFixtures.hpp"

namespace game {
namespace {

using levels::testing::Board;

// Plain breadth-first search over (position, painted set) with no bounds at all: slow,
// but obviously right, so it checks the solver's pruning on small boards.
int BruteForceShortest(const BlockGraph& g) {
    PaintSet all;
    // The goal is one set bit for each floor cell, so a board is done when the painted set equals
    // this one.
    for (int i = 0; i < g.FloorCount(); ++i) all.Set(i);
    using Node = std::pair<int, std::array<std::uint64_t, 4>>;
    // Holds the distance of each state already reached. The position alone would not do as a key,
    // because crossing the same cell again with more paint is real progress.
    std::map<Node, int> seen;
    std::deque<std::pair<int, PaintSet>> queue{{0, g.StartPaint()}};
    seen[{0, g.StartPaint().words}] = 0;
    while (!queue.empty()) {
        auto [p, painted] = queue.front();
        queue.pop_front();
        const int d = seen[{p, painted.words}];
        // The queue hands out states in order of distance, so the first fully painted one is a
        // shortest answer.
        if (painted == all) return d;
        for (int to : g.At(p).next) {
            // A negative neighbour marks a roll the board does not allow.
            if (to < 0) continue;
            PaintSet next = painted;
            // Negative entries are skipped, since a standing block covers one cell and a lying one
            // two.
            for (int c : g.At(to).covers)
                if (c >= 0) next.Set(c);
            // States are marked when queued, not when taken out, so none enters the queue twice
            // and its first distance stands.
            if (seen.emplace(Node{to, next.words}, d + 1).second) queue.push_back({to, next});
        }
    }
    // Reached when the states run out without a full painting, so -1 means unsolvable and can't be
    // mistaken for a length of 0.
    return -1;
}

struct SolveCase {
    const char* name;
    std::vector<std::string> rows;
    // Number of rolls in a shortest tour; 0 when the start cell is the whole board.
    int shortest;
};

// Failure messages name the board, not its bytes.
void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << c.name;
}

class KnownShortest : public ::testing::TestWithParam<SolveCase> {};

// Checks the expected length from two sides, so a wrong number in the table fails against the
// exhaustive search too. TwoRows needs 3: right lies on the last two cells of the top row, down
// moves onto the two below, left stands on the remaining cell.
TEST_P(KnownShortest, ProvesTheShortestLengthAndItsMovesPaintTheBoard) {
    const BlockGraph g(Board(GetParam().rows));
    const auto r = Solver::Solve(g);
    ASSERT_TRUE(r.solvable);
    EXPECT_TRUE(r.proven);
    EXPECT_FALSE(r.gaveUp);
    EXPECT_EQ(static_cast<int>(r.moves.size()), GetParam().shortest) << r.moves;
    EXPECT_EQ(BruteForceShortest(g), GetParam().shortest);
    EXPECT_TRUE(ReplayMoves(g, r.moves).complete) << r.moves;
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(SmallBoards, KnownShortest,
                         ::testing::Values(SolveCase{"StartCellOnly", {"S"}, 0}, SolveCase{"OneRoll", {"S##"}, 1},
                                           SolveCase{"LieThenStand", {"S###"}, 2},
                                           SolveCase{"TwoRows", {"S##", "###"}, 3},
                                           SolveCase{"Square", {"###", "###", "#S#"}, 6},
                                           SolveCase{"Ring", {"####", "#..#", "#..#", "S###"}, 7},
                                           SolveCase{"Towers", {"##...##", "##...##", "S######"}, 8},
                                           SolveCase{"Spur", {"...#...", "...#...", "S######"}, 6},
                                           SolveCase{"Room", {"#####", "##.##", "#####", "S####"}, 14}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Solver, RoomMatchesBruteForce) {
    // Where the bounds prune hardest: the heuristic must never cut a shortest tour.
    for (const auto& rows : std::vector<std::vector<std::string>>{{"#####", "##.##", "#####", "S####"},
                                                                  {"###....", "S######", "....###"},
                                                                  {"..#..", "..#..", "##S##", "..#..", "..#.."},
                                                                  {"######", "#S##.#", "######"}}) {
        const BlockGraph g(Board(rows));
        const auto r = Solver::Solve(g);
        ASSERT_TRUE(r.proven) << rows[0] << (r.solvable ? " gave up" : " is unsolvable");
        EXPECT_EQ(static_cast<int>(r.moves.size()), BruteForceShortest(g)) << rows[0];
    }
}

TEST(Solver, NamesTheCellsThatCanNeverBePainted) {
    // A 2x2 room: the standing block cannot tip anywhere without leaving the board.
    const BlockGraph square(Board({"S#", "##"}));
    const auto r = Solver::Solve(square);
    EXPECT_FALSE(r.solvable);
    EXPECT_TRUE(r.moves.empty());
    // Tipping over needs two free cells in a line and this room offers one, so everything but the
    // start cell is out of reach.
    EXPECT_EQ(r.uncoverable.size(), 3u);

    // Two rooms with a one-cell gap a lying block can never bridge from this side.
    const BlockGraph split(Board({"S##..###"}));
    // Rolling right lies on cells 1 and 2; the next roll would stand on cell 3, which is a gap, so
    // the far three cells stay unpainted.
    EXPECT_EQ(Solver::Solve(split).uncoverable.size(), 3u);
}

TEST(Solver, GivesUpAtTheLimitWithAValidTourAndAnHonestBound) {
    const BlockGraph g(Board({"##########", "#..##..#.#", "##########", "#.##..##.#", "##########", "S#########"}));
    const auto r = Solver::Solve(g, {30.0, 2'000, true});
    ASSERT_TRUE(r.solvable);
    EXPECT_TRUE(r.gaveUp);
    EXPECT_FALSE(r.proven);
    EXPECT_TRUE(ReplayMoves(g, r.moves).complete);
    EXPECT_LE(r.lowerBound, static_cast<int>(r.moves.size()));
    // The start cell is painted already and a roll paints at most two more, so the bound is half
    // the rest, rounded up. These 51 cells give (51 - 1 + 1) / 2 = 25.
    EXPECT_GE(r.lowerBound, (g.FloorCount() - 1 + 1) / 2);
}

TEST(Replay, ReportsTheFirstFaultyMoveAndWhatIsLeft) {
    const BlockGraph g(Board({"S###"}));
    struct Row {
        const char* moves;
        bool complete;
        int refusedAt;
        int badLetterAt;
        int unpainted;
    };
    // Indexes count from 0 and -1 means no such fault. RRR paints the whole board with two rolls,
    // yet its refused third roll at index 2 still makes it incomplete; lower-case letters count as
    // moves.
    for (const Row& row : {Row{"RR", true, -1, -1, 0}, Row{"R", false, -1, -1, 1}, Row{"L", false, 0, -1, 3},
                           Row{"RRR", false, 2, -1, 0}, Row{"RX", false, -1, 1, 1}, Row{"rr", true, -1, -1, 0}}) {
        const auto r = ReplayMoves(g, row.moves);
        EXPECT_EQ(r.complete, row.complete) << row.moves;
        EXPECT_EQ(r.refusedAt, row.refusedAt) << row.moves;
        EXPECT_EQ(r.badLetterAt, row.badLetterAt) << row.moves;
        EXPECT_EQ(r.unpainted, row.unpainted) << row.moves;
    }
}

}  // namespace
}  // namespace game
