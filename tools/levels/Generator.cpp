/*
 * Builds random boards, cuts them down to what the block can reach, solves them and keeps those
 * whose score comes near a target. A seeded stream picks one of six board makers, and PickFor
 * steers the floor size from one attempt to the next until the score fits. GenerateLevels runs
 * that search in parallel, then settles repeated shapes in index order on one thread, then solves
 * the kept levels again in parallel with a larger node budget. Sorting and naming come last,
 * because names are handed out in the final order. Randomness comes from streams derived from the
 * seed and the index, so thread timing does not change which board an index gets.
 */
#include "levels/Generator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "game/hint/Solver.hpp"
#include "levels/Difficulty.hpp"
#include "levels/Validator.hpp"

namespace levels {

namespace {

using Rng = std::mt19937_64;

// Both ends are included, so callers pass size - 1 for an index, and lo must not exceed hi.
int Uniform(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}
double Chance(Rng& rng) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng);
}

// Scratch board in row-major order, 1 for floor and 0 for empty. At does no bounds check, while
// Rect clips to the board, so the makers may draw shapes that stick out past an edge.
struct Grid {
    int rows;
    int columns;
    std::vector<int> cells;
    game::CurrentTile start;

    Grid(int r, int c) : rows(r), columns(c), cells(static_cast<std::size_t>(r * c), 0) {}
    int& At(int r, int c) { return cells[static_cast<std::size_t>(r * columns + c)]; }
    bool In(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < columns; }
    // Passing v = 0 carves floor away instead of adding it, which Frame and Blocks use for their
    // gaps.
    void Rect(int r0, int c0, int h, int w, int v = 1) {
        for (int r = r0; r < r0 + h; ++r)
            for (int c = c0; c < c0 + w; ++c)
                if (In(r, c)) At(r, c) = v;
    }
    int Count() const { return static_cast<int>(std::count(cells.begin(), cells.end(), 1)); }
    game::ChunkConfig Config() const {
        game::ChunkConfig cfg;
        cfg.rows = rows;
        cfg.columns = columns;
        cfg.chunkMatrix = cells;
        cfg.startTile = start;
        return cfg;
    }
    // Each floor cell is equally likely. A board without floor keeps the start it had, and PickFor
    // later drops such a board for having too few cells.
    void RandomStart(Rng& rng) {
        std::vector<game::CurrentTile> floor;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (At(r, c)) floor.push_back({r, c});
        if (!floor.empty())
            start = floor[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(floor.size()) - 1))];
    }
};

// Board sides for about `floor` cells at the given fill, within what a phone shows.
std::pair<int, int> Sides(Rng& rng, int floor, double fill) {
    // For 22 cells at fill 0.55 the area is 40. The random factor runs from 0.6 to 1.1, so columns
    // come from sqrt(24) to sqrt(44), about 5 to 7, and rows follow as 8 down to 6, before the
    // limits are applied.
    const double area = std::max(6.0, floor / fill);
    int columns =
        std::clamp(static_cast<int>(std::lround(std::sqrt(area * (0.6 + 0.5 * Chance(rng))))), 3, MAX_ORDINARY_COLUMNS);
    int rows = std::clamp(static_cast<int>(std::lround(area / columns)), 2, MAX_ORDINARY_ROWS);
    // Half of the boards are turned on their side, but only when both sides still fit the other
    // side's limit.
    if (Chance(rng) < 0.5 && rows <= MAX_ORDINARY_COLUMNS && columns <= MAX_ORDINARY_ROWS) std::swap(rows, columns);
    return {rows, columns};
}

// The block wanders over an open board; the floor is what it covered. Momentum gives
// corridors, turning gives rooms.
Grid Walk(Rng& rng, int floor) {
    auto [rows, columns] = Sides(rng, floor, 0.55);
    Grid open(rows, columns);
    open.Rect(0, 0, rows, columns);
    open.start = {Uniform(rng, 0, rows - 1), Uniform(rng, 0, columns - 1)};
    // The graph is built on the full open board, so the walk obeys the game's own roll rule and is
    // stopped only by the board edges.
    const game::BlockGraph graph(open.Config());
    Grid g(rows, columns);
    g.start = open.start;
    // Between 0.3 and 0.9. The other draws can also land on the last direction, so at 0.3 the
    // block still tries to go straight with chance 0.3 + 0.7 / 4, about 0.48.
    const double momentum = 0.3 + 0.6 * Chance(rng);
    // The walk takes position 0 of the graph as the start position; g.start matches the floor only
    // while that holds.
    int at = 0;
    int last = Uniform(rng, 0, 3);
    auto cover = [&](int p) {
        for (int c : graph.At(p).covers)
            if (c >= 0) {
                const auto t = graph.FloorCell(c);
                g.At(t.x, t.y) = 1;
            }
    };
    cover(at);
    // Refused rolls use up tries too, so the loop ends even when the target count cannot be met. A
    // roll can add two cells, so the floor may end one above the target.
    for (int guard = 0; guard < 4000 && g.Count() < floor; ++guard) {
        int d = Chance(rng) < momentum ? last : Uniform(rng, 0, 3);
        // A refused direction does not become the last one, so momentum keeps pointing along the
        // last roll that worked.
        if (graph.At(at).next[static_cast<std::size_t>(d)] < 0) continue;
        last = d;
        at = graph.At(at).next[static_cast<std::size_t>(d)];
        cover(at);
    }
    return g;
}

// A filled room with cells knocked out of it.
Grid Holes(Rng& rng, int floor) {
    const double fill = 0.65 + 0.2 * Chance(rng);
    auto [rows, columns] = Sides(rng, floor, fill);
    Grid g(rows, columns);
    g.Rect(0, 0, rows, columns);
    // An upper bound, since the same cell can be drawn twice: a 6 by 7 board at fill 0.75 gets 10
    // draws and loses at most 10 cells.
    const int holes = std::max(1, static_cast<int>(rows * columns * (1.0 - fill)));
    for (int i = 0; i < holes; ++i) g.At(Uniform(rng, 0, rows - 1), Uniform(rng, 0, columns - 1)) = 0;
    g.RandomStart(rng);
    return g;
}

// Small rooms joined by narrow bridges, one or two cells wide.
Grid Rooms(Rng& rng, int floor) {
    auto [rows, columns] = Sides(rng, floor, 0.5);
    Grid g(rows, columns);
    // A floor of 35 gives 3 or 4 rooms; the clamp keeps at least two, so there is a bridge to
    // draw.
    const int rooms = std::clamp(floor / 10 + Uniform(rng, 0, 1), 2, 6);
    std::vector<game::CurrentTile> centres;
    for (int i = 0; i < rooms; ++i) {
        const int h = Uniform(rng, 2, 4), w = Uniform(rng, 2, 4);
        // The max with 0 keeps the range valid when a room is larger than the board; Rect then
        // clips the room.
        const int r0 = Uniform(rng, 0, std::max(0, rows - h)), c0 = Uniform(rng, 0, std::max(0, columns - w));
        g.Rect(r0, c0, h, w);
        centres.push_back({r0 + h / 2, c0 + w / 2});
    }
    // Each room is joined to the one before it, which links the whole chain however the rooms
    // landed.
    for (std::size_t i = 1; i < centres.size(); ++i) {
        const auto a = centres[i - 1], b = centres[i];
        const int width = Chance(rng) < 0.6 ? 1 : 2;
        const bool rowFirst = Chance(rng) < 0.5;
        // The two strips of the L must share the bend cell. From (2,1) to (5,6) with the row
        // first, the bend is (2,6): row 2 spans columns 1 to 6 and column 6 spans rows 2 to 5.
        const int bendRow = rowFirst ? a.x : b.x;
        const int bendColumn = rowFirst ? b.y : a.y;
        g.Rect(std::min(a.x, b.x), bendColumn, std::abs(a.x - b.x) + 1, width);
        g.Rect(bendRow, std::min(a.y, b.y), width, std::abs(a.y - b.y) + 1);
    }
    g.RandomStart(rng);
    return g;
}

// A frame with bars across it: rings of corridor where the block must lie to turn.
Grid Frame(Rng& rng, int floor) {
    auto [rows, columns] = Sides(rng, floor, 0.55);
    rows = std::max(rows, 4);
    columns = std::max(columns, 4);
    Grid g(rows, columns);
    const int t = Chance(rng) < 0.6 ? 1 : 2;
    g.Rect(0, 0, rows, columns);
    // Hollows out the middle and leaves a border t cells thick; the bars are drawn afterwards so
    // that they cross the hollow.
    g.Rect(t, t, rows - 2 * t, columns - 2 * t, 0);
    const int bars = Uniform(rng, 0, 2);
    for (int i = 0; i < bars; ++i) {
        if (Chance(rng) < 0.5)
            g.Rect(Uniform(rng, t, rows - 1 - t), 0, 1 + (Chance(rng) < 0.3), columns);
        else
            g.Rect(0, Uniform(rng, t, columns - 1 - t), rows, 1 + (Chance(rng) < 0.3));
    }
    const int notches = Uniform(rng, 0, 3);
    for (int i = 0; i < notches; ++i) g.At(Uniform(rng, 0, rows - 1), Uniform(rng, 0, columns - 1)) = 0;
    g.RandomStart(rng);
    return g;
}

// Overlapping rectangles, some of them cut back out again.
Grid Blocks(Rng& rng, int floor) {
    auto [rows, columns] = Sides(rng, floor, 0.6);
    Grid g(rows, columns);
    // The count can fall when a rectangle is cut out, so the guard, not the count, is what ensures
    // an end.
    for (int guard = 0; guard < 200 && g.Count() < floor; ++guard) {
        const int h = Uniform(rng, 1, std::min(rows, 5)), w = Uniform(rng, 1, std::min(columns, 5));
        // The first three rectangles are always added, so there is floor to cut from before cuts
        // may begin.
        const int v = (guard > 2 && Chance(rng) < 0.25) ? 0 : 1;
        g.Rect(Uniform(rng, 0, rows - h), Uniform(rng, 0, columns - w), h, w, v);
    }
    g.RandomStart(rng);
    return g;
}

// A left-right mirrored shape: a wandering half reflected across the middle.
Grid Mirror(Rng& rng, int floor) {
    Grid half = Walk(rng, std::max(4, floor / 2));
    // A half of 4 columns becomes 8, or 7 when the two halves share their middle column: with 7,
    // column 3 maps to 6 - 3 = 3. When the limit cuts the width, the halves overlap more.
    const int columns = std::min(MAX_ORDINARY_COLUMNS, half.columns * 2 - (Chance(rng) < 0.5 ? 1 : 0));
    Grid g(half.rows, columns);
    for (int r = 0; r < half.rows; ++r)
        for (int c = 0; c < half.columns; ++c)
            if (half.At(r, c)) {
                if (c < columns) g.At(r, c) = 1;
                if (columns - 1 - c >= 0) g.At(r, columns - 1 - c) = 1;
            }
    // The walk painted its own start cell, and the unreflected half keeps its columns, so the
    // start is on floor here too.
    g.start = half.start;
    return g;
}

Grid Candidate(Rng& rng, int family, int floor) {
    switch (family % 6) {
        case 0:
            return Walk(rng, floor);
        case 1:
            return Holes(rng, floor);
        case 2:
            return Rooms(rng, floor);
        case 3:
            return Frame(rng, floor);
        case 4:
            return Blocks(rng, floor);
        default:
            return Mirror(rng, floor);
    }
}

// Names are drawn by index from this table and the next, so reordering or resizing either one
// changes the names a given seed produces.
constexpr std::array<const char*, 48> ADJECTIVES{
    "Quiet",   "Copper", "Amber",  "Mossy",  "Sunny",  "Hollow", "Crooked", "Gentle", "Windy",   "Silver",
    "Dusty",   "Rusty",  "Minty",  "Velvet", "Frosty", "Golden", "Sleepy",  "Lucky",  "Brisk",   "Misty",
    "Sandy",   "Rosy",   "Stony",  "Twisty", "Humble", "Tidy",   "Jolly",   "Narrow", "Wide",    "Crisp",
    "Dappled", "Lofty",  "Olive",  "Pebbly", "Plum",   "Salty",  "Shady",   "Snug",   "Sparkly", "Spicy",
    "Starry",  "Tawny",  "Breezy", "Cosy",   "Fuzzy",  "Lazy",   "Merry",   "Zesty"};
constexpr std::array<const char*, 48> NOUNS{
    "Harbor", "Step",    "Garden",  "Bridge", "Meadow",   "Corner",  "Lane",    "Court",  "Terrace",  "Loop",
    "Ridge",  "Yard",    "Pier",    "Market", "Orchard",  "Plaza",   "Quarry",  "Canal",  "Ladder",   "Maze",
    "Atrium", "Balcony", "Cellar",  "Dock",   "Fountain", "Gallery", "Hedge",   "Island", "Junction", "Kiosk",
    "Lagoon", "Mill",    "Nook",    "Oasis",  "Patio",    "Quay",    "Rampart", "Square", "Tower",    "Valley",
    "Wharf",  "Arcade",  "Bastion", "Cove",   "Dune",     "Field",   "Grove",   "Hill"};

}  // namespace

game::ChunkConfig ReachableFloor(const game::ChunkConfig& config) {
    const game::BlockGraph graph(config);
    game::ChunkConfig out = config;
    // Starts from an empty floor and paints back what reachable positions cover. When the start is
    // not on floor the graph has no positions and the result has no floor at all.
    std::fill(out.chunkMatrix.begin(), out.chunkMatrix.end(), 0);
    for (int p = 0; p < graph.PositionCount(); ++p)
        for (int c : graph.At(p).covers)
            if (c >= 0) {
                const auto t = graph.FloorCell(c);
                out.chunkMatrix[static_cast<std::size_t>(t.x * out.columns + t.y)] = 1;
            }
    return out;
}

// Names share one set with the shape keys, and the "name:" prefix keeps the two kinds apart; the
// returned name does not carry it. After 201 plain pairs are refused, the attempt number is
// appended, so the search still ends when the 2304 pairs run out.
std::string MakeLevelName(Rng& rng, std::set<std::string>& taken) {
    for (int attempt = 0;; ++attempt) {
        const char* adjective = ADJECTIVES[static_cast<std::size_t>(Uniform(rng, 0, ADJECTIVES.size() - 1))];
        const char* noun = NOUNS[static_cast<std::size_t>(Uniform(rng, 0, NOUNS.size() - 1))];
        const std::string name =
            attempt > 200 ? fmt::format("{} {} {}", adjective, noun, attempt) : fmt::format("{} {}", adjective, noun);
        if (taken.insert("name:" + name).second) return name;
    }
}

namespace {

// An empty key means that no usable candidate was found, and the level is then blank.
struct Pick {
    LevelFile level;
    std::string key;
};

// The best candidate for one target, from its own random stream, so every index can be
// worked on by any thread and still come out the same.
Pick PickFor(std::uint64_t stream, double target, const std::set<std::string>& taken) {
    Rng rng(stream);
    // The allowed miss is 8 percent of the target but at least 2: a target of 20 allows 2, a
    // target of 50 allows 4.
    const double tolerance = std::max(2.0, target * 0.08);
    double floorGuess = std::max(4.0, target * 0.9);
    Pick best;
    double bestGap = 1e9;
    for (int attempt = 0; attempt < 60 && bestGap > tolerance; ++attempt) {
        Grid g = Candidate(rng, Uniform(rng, 0, 5), static_cast<int>(std::lround(floorGuess)));
        // Cutting to the reachable floor can empty whole border rows, so trimming has to come
        // second. The size limits and the shape key below then see the final board.
        const auto cfg = Trimmed(ReachableFloor(g.Config()));
        const int floor = cfg.FloorCount();
        if (floor < 4 || cfg.columns > MAX_ORDINARY_COLUMNS || cfg.rows > MAX_ORDINARY_ROWS) continue;
        std::string key = ShapeKey(cfg);
        // Workers share this set without a lock, which holds up because it is only read while they
        // run; GenerateLevels adds to it between the parallel passes.
        if (taken.count(key)) continue;
        const game::BlockGraph graph(cfg);
        // Node limits, not time limits, keep the outcome the same on any machine.
        const auto solved = game::Solver::Solve(graph, {1e9, 150'000, false, false});
        if (!solved.solvable) continue;
        const double score = DifficultyScore(floor, static_cast<int>(solved.moves.size()));
        const double gap = std::abs(score - target);
        if (gap < bestGap) {
            bestGap = gap;
            best.level = {};
            best.level.config = cfg;
            best.level.solution = solved.moves;
            best.key = std::move(key);
        }
        // Moves the guess halfway towards the proportional correction, as score does not grow
        // evenly with floor. With target 20 and score 40 the factor is 0.5 + 0.25 = 0.75, so 18
        // cells become 13.5. Rejected candidates skip this and leave the guess alone.
        floorGuess = std::clamp(floorGuess * (0.5 + 0.5 * target / std::max(1.0, score)), 4.0, 120.0);
    }
    // After 60 attempts the closest candidate is returned even if it misses the tolerance.
    return best;
}

// Threads draw indexes from one atomic counter, so each index is worked once but in no fixed
// order. The join before returning keeps everything the work captures by reference alive. The
// clamp covers hardware_concurrency returning 0.
template <typename Work>
void InParallel(int count, Work work) {
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) work(i);
        });
    for (auto& th : pool) th.join();
}

}  // namespace

std::vector<LevelFile> GenerateLevels(GenerateOptions options) {
    const int n = options.count;
    // Five levels from 20 to 40 aim at 20, 25, 30, 35 and 40. A single level takes the lower end,
    // which avoids dividing by n - 1 = 0.
    auto target = [&](int i) {
        return n > 1 ? options.fromDifficulty + (options.toDifficulty - options.fromDifficulty) * i / (n - 1)
                     : options.fromDifficulty;
    };
    // Depends on nothing but the seed, index and round, with unsigned wraparound, so a retry gets
    // a new stream without touching those of other indexes.
    auto stream = [&](int i, int round) {
        return options.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(i) * 1'000'003ull +
               static_cast<std::uint64_t>(round) * 7'919ull;
    };
    std::vector<Pick> picks(static_cast<std::size_t>(n));
    std::mutex lock;
    int done = 0;
    // Counts up to two steps per level, one for the pick and one for the proof. The lock covers
    // the callback too, so calls do not overlap.
    auto report = [&] {
        std::lock_guard<std::mutex> guard(lock);
        ++done;
        if (options.progress) options.progress(done, 2 * n);
    };
    // The vector already has its full size and each worker writes its own slot, so the picks need
    // no lock.
    InParallel(n, [&](int i) {
        picks[static_cast<std::size_t>(i)] = PickFor(stream(i, 0), target(i), options.taken);
        report();
    });
    // In index order: a shape met before (or nothing found) is made again from a new stream.
    std::vector<LevelFile> out;
    for (int i = 0; i < n; ++i) {
        Pick& p = picks[static_cast<std::size_t>(i)];
        // Parallel picks cannot see each other's shapes, so two may share a key; the lower index
        // keeps it. After 49 failed retries the index is dropped, and fewer than n levels come
        // back.
        for (int round = 1; (p.key.empty() || options.taken.count(p.key)) && round < 50; ++round)
            p = PickFor(stream(i, round), target(i), options.taken);
        if (p.key.empty() || options.taken.count(p.key)) continue;
        options.taken.insert(p.key);
        out.push_back(std::move(p.level));
    }
    InParallel(static_cast<int>(out.size()), [&](int i) {
        LevelFile& level = out[static_cast<std::size_t>(i)];
        const auto proof = game::Solver::Solve(game::BlockGraph(level.config), {1e9, options.proveNodes, true});
        // A proven result is taken even at equal length, so the stored solution and shortest come
        // from the same search.
        if (proof.moves.size() < level.solution.size() || proof.proven) level.solution = proof.moves;
        if (proof.proven) level.shortest = static_cast<int>(proof.moves.size());
        // Scored again because the solution may have become shorter. The sort below dereferences
        // this value, so it must be set for every level first.
        level.difficulty = DifficultyScore(level.config.FloorCount(), static_cast<int>(level.solution.size()));
        report();
    });
    std::stable_sort(out.begin(), out.end(),
                     [](const LevelFile& a, const LevelFile& b) { return *a.difficulty < *b.difficulty; });
    Rng names(options.seed);
    for (auto& level : out) level.name = MakeLevelName(names, options.taken);
    return out;
}

}  // namespace levels
