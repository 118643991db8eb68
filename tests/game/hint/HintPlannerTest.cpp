/*
 * Plays hint-following games against HintPlanner and checks that its hints win. FollowHints is the
 * engine of most of it: it paints what the block covers, asks the planner for a direction, looks
 * up the roll in the planner's own BlockGraph and repeats, so a refused roll or a missing hint
 * ends the run and shows up in Followed. Small boards compare the number of rolls with a known
 * shortest length, while shipped levels only have to be won within a roll limit. Position 0 is the
 * start throughout, and a planner is always driven in the order Begin, Work, Answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/hint/HintPlanner.hpp"
#include "game/hint/Solver.hpp"
#include "support/LevelFixtures.hpp"

namespace game {
namespace {

using levels::testing::Board;

// As a proof budget or as the argument of Work, infinity means that time never stops the search,
// so the expansion count alone decides where it ends.
constexpr double NO_CLOCK = std::numeric_limits<double>::infinity();

// A fixed budget instead of the clock: the same hints on every machine and build.
HintOptions Replayable(std::size_t expansions) {
    HintOptions o;
    o.proofSeconds = NO_CLOCK;
    o.proofExpansions = expansions;
    return o;
}

// Takes the set by value and returns the enlarged copy, so the caller's own set is unchanged. A
// negative entry in covers is an unused slot and must be skipped before it reaches Set.
PaintSet After(const BlockGraph& g, PaintSet painted, int position) {
    for (int c : g.At(position).covers)
        if (c >= 0) painted.Set(c);
    return painted;
}

// How a run ended: won is set only for a complete board, and refused only for an illegal hint.
// When neither is set, the planner gave no answer or the roll limit was reached.
struct Followed {
    bool won = false;
    int rolls = 0;
    std::string refused;  // a hint the rule would refuse, as "at position P: D"
};

// Asks for a hint, rolls that way, and again, until the board is complete or `limit` rolls.
Followed FollowHints(HintPlanner& planner, int position, PaintSet painted, int limit) {
    Followed f;
    const BlockGraph& g = planner.Graph();
    for (;;) {
        // Painting comes before both exits, so a board completed by the very last allowed roll
        // still counts as won. Painting a cell again changes nothing, which lets callers pass a
        // set that already includes this position.
        painted = After(g, painted, position);
        if (painted.Count() == g.FloorCount()) {
            f.won = true;
            return f;
        }
        if (f.rolls >= limit) return f;
        planner.Begin(position, painted);
        planner.Work(NO_CLOCK);
        const auto dir = planner.Answer();
        if (!dir) return f;
        // The direction indexes the graph's table of neighbours, where a negative entry marks a
        // roll the rule does not allow.
        const int next = g.At(position).next[static_cast<std::size_t>(*dir)];
        if (next < 0) {
            f.refused = "at position " + std::to_string(position) + ": " + DirectionLetter(*dir);
            return f;
        }
        position = next;
        ++f.rolls;
    }
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    int shortest;
};

// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the same
// namespace as Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HintsOnSmallBoards : public ::testing::TestWithParam<Case> {};

TEST_P(HintsOnSmallBoards, FollowingProvenHintsFinishesInTheFewestRolls) {
    HintPlanner planner(Board(GetParam().rows), Replayable(200'000));
    // The limit of 100 is far above the longest case, 14 rolls, so a detour shows up as a wrong
    // roll count and not as a run cut short.
    const auto f = FollowHints(planner, 0, planner.Graph().StartPaint(), 100);
    EXPECT_TRUE(f.refused.empty()) << f.refused;
    EXPECT_TRUE(f.won);
    EXPECT_EQ(f.rolls, GetParam().shortest);
    // One proof at the start; following it needs no further search.
    EXPECT_LE(planner.ProofsTried(), 1u);
}

// TwoRows in three rolls: right lies the block on the last two cells of the first row, down moves
// it to the two cells below, and left stands it on the first cell of the second row, so all six
// are painted. The names become part of the test names and must stay unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Boards, HintsOnSmallBoards,
                         ::testing::Values(Case{"OneRoll", {"S##"}, 1}, Case{"TwoRows", {"S##", "###"}, 3},
                                           Case{"Square", {"###", "###", "#S#"}, 6},
                                           Case{"Ring", {"####", "#..#", "#..#", "S###"}, 7},
                                           Case{"Room", {"#####", "##.##", "#####", "S####"}, 14}),
                         [](const auto& p) { return std::string(p.param.name); });

const std::vector<std::string> WIDE = {"##########", "#..##..#.#", "##########",
                                       "#.##..##.#", "##########", "S#########"};

TEST(HintPlanner, WithoutAProofItRollsTowardsTheNearestUnpaintedCell) {
    // Fifty expansions, against 200'000 for the small boards, keep the search from proving a tour
    // on this wide board, so the answer has to come from the fallback.
    HintPlanner planner(Board(WIDE), Replayable(50));
    const BlockGraph& g = planner.Graph();
    const DistanceTable d(g);
    // Paint all but the far corner, then stand the block at the start.
    PaintSet painted;
    const int corner = g.FloorIndex(0, 9);
    for (int i = 0; i < g.FloorCount(); ++i)
        if (i != corner) painted.Set(i);
    planner.Begin(0, painted);
    ASSERT_TRUE(planner.Work(NO_CLOCK));
    ASSERT_TRUE(planner.Answer());
    const int next = g.At(0).next[static_cast<std::size_t>(*planner.Answer())];
    ASSERT_GE(next, 0);
    // Exactly one less means that the hinted roll lies on a shortest path to the one cell left. A
    // roll that merely keeps the distance would fail.
    EXPECT_EQ(d.ToCover(next, corner), d.ToCover(0, corner) - 1);
}

TEST(HintPlanner, GivesTheSameAnswerWorkedInSlicesOrAtOnce) {
    HintOptions sliced;
    // With time taken out of the proof budget, both planners stop after the same 3'000 expansions
    // however the work is divided. A limit in seconds would let the two runs end at different
    // points.
    sliced.proofSeconds = NO_CLOCK;
    sliced.proofExpansions = 3'000;
    HintPlanner whole(Board(WIDE), sliced);
    HintPlanner parts(Board(WIDE), sliced);
    whole.Begin(0, whole.Graph().StartPaint());
    ASSERT_TRUE(whole.Work(NO_CLOCK));
    parts.Begin(0, parts.Graph().StartPaint());
    // Counts calls to Work, starting at one for the call that finally returns true. A zero time
    // slice must still make some progress, or the loop below would never end.
    int slices = 1;
    while (!parts.Work(0.0)) ++slices;
    EXPECT_GT(slices, 1);
    EXPECT_EQ(parts.Answer(), whole.Answer());
    EXPECT_EQ(parts.Plan(), whole.Plan());
}

TEST(HintPlanner, NoHintOnACompleteBoardOrAnUnknownPosition) {
    HintPlanner planner(Board({"S##"}));
    PaintSet all;
    for (int i = 0; i < 3; ++i) all.Set(i);
    planner.Begin(0, all);
    EXPECT_TRUE(planner.Work(NO_CLOCK));
    EXPECT_FALSE(planner.Answer());
    const std::vector<CurrentTile> nowhere{{0, 1}};  // standing on the middle is never reached
    // The planner still holds the finished request from above. Begin has to return false for a
    // placement it cannot find, and afterwards Work must report that it is done and Answer must
    // stay empty.
    EXPECT_FALSE(planner.Begin(nowhere, STANDING_EXTENTS, {}));
    EXPECT_TRUE(planner.Work(NO_CLOCK));
    EXPECT_FALSE(planner.Answer());
}

// Every shipped level, from its start and from positions a wandering player reaches:
// following the hints alone wins, with no refused roll, in at most four times the shipped
// solution's length. The levels are dealt into a few shards, one process each.
constexpr int SHARDS = 8;

// Directory iteration has no fixed order, so each folder's files are sorted. Every shard builds
// this list for itself, and the lists must agree or a level could be run twice or left out.
std::vector<std::filesystem::path> ShippedLevelFiles() {
    std::vector<std::filesystem::path> out;
    const auto root = std::filesystem::path(TUMBLE_ASSETS_DIR) / "levels";
    for (const char* kind : {"ordinary", "picture"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(root / kind))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        out.insert(out.end(), files.begin(), files.end());
    }
    return out;
}

// Follows hints on one level from its start and 20 wandered positions; returns the faults.
std::string FollowOnLevel(const std::filesystem::path& file) {
    const std::string name = file.parent_path().filename().string() + "/" + file.filename().string();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    ChunkConfig config;
    std::string error;
    if (!ParseChunkConfig(text.str(), false, config, error)) return name + ": " + error + "\n";
    const auto solution = nlohmann::json::parse(text.str()).value("solution", std::string());
    if (solution.empty()) return name + ": no shipped solution\n";
    // A solution of 25 letters allows 100 rolls. The limit counts only the hinted rolls, not the
    // wandering before them.
    const int limit = 4 * static_cast<int>(solution.size());

    HintPlanner planner(config, Replayable(10));
    const BlockGraph& g = planner.Graph();
    // Seeded from the level's name and not from the time, so a level's wandering does not depend
    // on its shard or on the levels run before it. Another standard library may hash or distribute
    // differently and so wander elsewhere.
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(name)));
    std::string faults;
    for (int start = 0; start <= 20; ++start) {
        int position = 0;
        PaintSet painted = g.StartPaint();
        // Start 0 is the level's start; the others wander first, painting as they go.
        const int wander =
            start == 0 ? 0 : std::uniform_int_distribution<int>(1, static_cast<int>(solution.size()))(random);
        for (int i = 0; i < wander; ++i) {
            // Only legal rolls are gathered, and the pick below relies on there being at least
            // one, as its upper bound is size() - 1.
            std::vector<int> next;
            for (int to : g.At(position).next)
                if (to >= 0) next.push_back(to);
            position = next[std::uniform_int_distribution<std::size_t>(0, next.size() - 1)(random)];
            painted = After(g, painted, position);
        }
        // If the wandering has already painted everything, this returns a win with no rolls. The
        // same planner serves all 21 starts, so a plan left from one start must not disturb the
        // next.
        const auto f = FollowHints(planner, position, painted, limit);
        // A refused run is also an unwon one, so it adds both lines to the faults.
        if (!f.refused.empty()) faults += name + ", start " + std::to_string(start) + ": refused " + f.refused + "\n";
        if (!f.won)
            faults += name + ", start " + std::to_string(start) + " after " + std::to_string(wander) +
                      " random rolls: not won in " + std::to_string(f.rolls) + " rolls\n";
    }
    return faults;
}

class HintsOnShippedLevels : public ::testing::TestWithParam<int> {};

TEST_P(HintsOnShippedLevels, FollowingHintsAloneWinsFromTheStartAndFromWanderedPositions) {
    const auto files = ShippedLevelFiles();
    // With fewer files than shards, some shards would have nothing to do and pass without testing
    // anything.
    ASSERT_GT(files.size(), static_cast<std::size_t>(SHARDS));
    std::string faults;
    // Steps through the list by the number of shards: shard 3 takes files 3, 11, 19 and so on, so
    // each file falls to exactly one shard.
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < files.size(); i += SHARDS)
        faults += FollowOnLevel(files[i]);
    EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, HintsOnShippedLevels, ::testing::Range(0, SHARDS),
                         [](const auto& p) { return "Shard" + std::to_string(p.param); });

}  // namespace
}  // namespace game
