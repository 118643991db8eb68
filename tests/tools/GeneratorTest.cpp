/*
 * Checks the level generator from its results: each level is replayed on a block graph, and levels
 * are compared by shape key or by JSON text. The last two tests cover the shape key and the floor
 * trimming on small drawn boards.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "levels/Difficulty.hpp"
#include "levels/Generator.hpp"
#include "levels/Validator.hpp"
#include "support/LevelFixtures.hpp"

namespace levels {
namespace {

using testing::Board;

// A small count, low difficulties and a capped proof keep each run short; tests vary the seed,
// since equal options must give equal levels.
GenerateOptions Small(std::uint64_t seed) {
    GenerateOptions o;
    o.count = 5;
    o.seed = seed;
    o.fromDifficulty = 8;
    o.toDifficulty = 20;
    o.proveNodes = 20'000;
    return o;
}

TEST(Generator, MakesSolvableDistinctLevelsRisingInDifficulty) {
    const auto made = GenerateLevels(Small(7));
    ASSERT_EQ(made.size(), 5u);
    std::set<std::string> shapes, names;
    double previous = 0;
    for (const auto& level : made) {
        const game::BlockGraph g(level.config);
        EXPECT_TRUE(game::ReplayMoves(g, level.solution).complete) << level.name;
        EXPECT_LE(level.config.columns, MAX_ORDINARY_COLUMNS);
        EXPECT_LE(level.config.rows, MAX_ORDINARY_ROWS);
        // insert().second is false for a key already present, so a repeated shape or name fails
        // here.
        EXPECT_TRUE(shapes.insert(ShapeKey(level.config)).second) << level.name;
        EXPECT_TRUE(names.insert(level.name).second) << level.name;
        ASSERT_TRUE(level.difficulty);
        // Equal difficulties pass; only a drop from one level to the next fails.
        EXPECT_GE(*level.difficulty, previous);
        previous = *level.difficulty;
    }
}

TEST(Generator, TheSameSeedGivesTheSameLevels) {
    const auto a = GenerateLevels(Small(11));
    const auto b = GenerateLevels(Small(11));
    const auto c = GenerateLevels(Small(12));
    // Must stop the test on a mismatch, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(LevelToJson(a[i]), LevelToJson(b[i]));
    EXPECT_NE(LevelToJson(a.back()), LevelToJson(c.back()));
}

TEST(Generator, RefusesShapesAlreadyTaken) {
    auto first = Small(5);
    first.count = 3;
    const auto made = GenerateLevels(first);
    auto again = first;
    std::set<std::string> before;
    for (const auto& level : made) before.insert(ShapeKey(level.config));
    // The seed stays the same, so without the taken shapes this run would make the very levels of
    // the first.
    again.taken = before;
    for (const auto& level : GenerateLevels(again)) EXPECT_FALSE(before.count(ShapeKey(level.config))) << level.name;
}

TEST(ShapeKey, MatchesRotationsAndMirrorsOnly) {
    const auto l = ShapeKey(Board({"S##", "#..", "#.."}));
    // The start moves from the corner of the L to the end of an arm, so the key has to ignore the
    // start cell as well.
    EXPECT_EQ(l, ShapeKey(Board({"S##", "..#", "..#"})));             // mirrored
    EXPECT_EQ(l, ShapeKey(Board({"..#", "..#", "S##"})));             // rotated
    EXPECT_EQ(l, ShapeKey(Board({"....", ".S##", ".#..", ".#.."})));  // empty margins
    // Six floor cells against five: a real change of shape must change the key.
    EXPECT_NE(l, ShapeKey(Board({"S##", "#..", "##."})));
}

TEST(ReachableFloor, DropsCellsTheBlockCanNeverCover) {
    // The right-hand room sits beyond a gap the block cannot cross from the left.
    const auto cut = ReachableFloor(Board({"S##..###"}));
    // Only the three cells on the left stay, and the block can cover each of them.
    EXPECT_EQ(cut.FloorCount(), 3);
    EXPECT_TRUE(game::BlockGraph(cut).UncoverableCells().empty());
}

}  // namespace
}  // namespace levels
