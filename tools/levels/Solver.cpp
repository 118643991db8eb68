/*
 * Finds a sequence of rolls that paints every floor cell, and tries to prove it shortest. Solve
 * rejects hopeless boards, builds a DistanceTable, takes a greedy tour, shortens it with two hasty
 * weighted searches and ends with an exact one. Each stage passes its tour length on as the limit
 * the next must beat. A search state is a block position plus the set of painted cells, and
 * Search::Bound underestimates the rolls still needed, which both orders and prunes the search.
 */
#include "levels/Solver.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <deque>
#include <limits>
#include <queue>
#include <unordered_map>

namespace levels {

namespace {

// Marks a pair with no known route; as the largest value it loses every min.
constexpr std::uint16_t FAR = std::numeric_limits<std::uint16_t>::max();

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

PaintSet Painted(const PaintSet& before, const BlockGraph::Position& p) {
    PaintSet s = before;
    // Negative entries in covers stand for no cell and are skipped.
    for (int c : p.covers)
        if (c >= 0) s.Set(c);
    return s;
}

// Both parts are needed: the same position with other cells painted has different work left.
struct Key {
    PaintSet painted;
    int position;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.position) * 0x9E3779B97F4A7C15ull;
        for (auto w : k.painted.words) {
            h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

class Search {
public:
    // Keeps references to the graph and the table, so both must outlive the search.
    Search(const BlockGraph& g, const DistanceTable& d, bool treeBound)
        : _g(g),
          _d(d),
          _all(AllCells(g)),
          _treeBound(treeBound),
          _scratch(static_cast<std::size_t>(g.FloorCount() + 1)),
          _reach(_scratch.size()),
          _inTree(_scratch.size()) {
        if (!treeBound) return;
        // Fewest rolls between a position over one cell and a position over another.
        const int f = g.FloorCount();
        std::vector<std::vector<int>> over(static_cast<std::size_t>(f));
        for (int p = 0; p < g.PositionCount(); ++p)
            for (int c : g.At(p).covers)
                if (c >= 0) over[static_cast<std::size_t>(c)].push_back(p);
        // Only filled for the tree bound, which is the one reader. The gap takes the closest pair
        // of positions, so it cannot overstate the rolls between two cells; cells covered by one
        // position have gap 0.
        _cellGap.assign(static_cast<std::size_t>(f * f), FAR);
        for (int a = 0; a < f; ++a)
            for (int b = 0; b < f; ++b) {
                auto& gap = _cellGap[static_cast<std::size_t>(a * f + b)];
                for (int p : over[static_cast<std::size_t>(a)])
                    for (int q : over[static_cast<std::size_t>(b)])
                        gap = std::min(gap, static_cast<std::uint16_t>(d.Between(p, q)));
            }
    }

    // Admissible: one roll paints at most two new cells; the farthest unpainted cell must
    // still be reached; and the rolls still to come visit a position over every unpainted
    // cell, one after another, so they are at least a spanning tree of the unpainted
    // cells with the fewest rolls between their positions as edge lengths.
    int Bound(int position, const PaintSet& painted) const {
        int far = 0;
        int left = 0;
        int* cells = _scratch.data();
        for (int w = 0; w < 4; ++w) {
            std::uint64_t bits = _all.words[static_cast<std::size_t>(w)] & ~painted.words[static_cast<std::size_t>(w)];
            while (bits) {
                // countr_zero finds the lowest set bit and the next line clears it, so the loop
                // runs once per unpainted cell. Bit 3 of word 1 is cell 67.
                const int cell = w * 64 + std::countr_zero(bits);
                bits &= bits - 1;
                cells[left++] = cell;
                far = std::max(far, static_cast<int>(_d.ToCover(position, cell)));
            }
        }
        // Half the cells, rounded up: 5 left need at least 3 rolls, and a farthest cell 4 rolls
        // away raises that to 4. With nothing left both parts are 0.
        int bound = std::max(far, (left + 1) / 2);
        // For a single cell the tree equals far, so it is skipped.
        if (_treeBound && left > 1 && left <= MST_CELLS) bound = std::max(bound, SpanningTree(position, cells, left));
        return bound;
    }

    // Above this many unpainted cells only the cheaper bounds are used. The tree takes about n * n
    // steps, 9,216 at 96 cells, and Bound runs for every successor in Run.
    static constexpr int MST_CELLS = 96;

    int SpanningTree(int position, const int* cells, int n) const {
        // Prim's algorithm from the block's position over the unpainted cells.
        int* reach = _reach.data();
        char* inTree = _inTree.data();
        for (int i = 0; i < n; ++i) {
            reach[i] = _d.ToCover(position, cells[i]);
            inTree[i] = false;
        }
        int total = 0;
        for (int added = 0; added < n; ++added) {
            int pick = -1;
            for (int i = 0; i < n; ++i)
                if (!inTree[i] && (pick < 0 || reach[i] < reach[pick])) pick = i;
            inTree[pick] = true;
            total += reach[pick];
            const std::uint16_t* row = &_cellGap[static_cast<std::size_t>(cells[pick] * _g.FloorCount())];
            for (int i = 0; i < n; ++i)
                if (!inTree[i]) reach[i] = std::min(reach[i], static_cast<int>(row[cells[i]]));
        }
        return total;
    }

    bool Complete(const PaintSet& painted) const { return painted == _all; }

    // Best-first search with f = g + weight * h. weight 1 with a bound is the proof.
    // Returns true with the moves of a solution shorter than `below`, or false.
    // exhausted tells whether the search space below the bound was fully explored.
    bool Run(double weight, int below, double deadline, Clock::time_point t0, std::size_t maxNodes, std::string& moves,
             bool& exhausted, std::size_t& expanded) {
        // parent is an index into nodes and not a pointer, so it stays valid when the vector
        // grows.
        struct Node {
            PaintSet painted;
            std::uint32_t parent;
            std::uint16_t position;
            std::uint8_t dir;
            std::uint16_t g;
        };
        std::vector<Node> nodes;
        nodes.reserve(std::min<std::size_t>(maxNodes, 1 << 16));
        // The fewest rolls found so far to each state.
        std::unordered_map<Key, std::uint16_t, KeyHash> best;
        // Open list by f, then by larger g first (deeper nodes finish sooner).
        using Entry = std::pair<std::uint64_t, std::uint32_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        auto priority = [&](int g, int h) {
            // f sits in the high 32 bits and 0xFFFF - g below it, so one comparison orders by
            // both. With weight 1.6, g = 10 and h = 4, f is 16.9 cut to 16.
            const auto f = static_cast<std::uint64_t>(g + weight * h + 0.5);
            return (f << 32) | static_cast<std::uint64_t>(0xFFFF - g) << 16;
        };

        const PaintSet start = _g.StartPaint();
        nodes.push_back({start, 0xFFFFFFFFu, 0, 0, 0});
        best[{start, 0}] = 0;
        open.push({priority(0, Bound(0, start)), 0});
        exhausted = false;
        while (!open.empty()) {
            const auto [pri, id] = open.top();
            open.pop();
            // A copy, because push_back below may move the vector's storage.
            const Node n = nodes[id];
            auto it = best.find({n.painted, n.position});
            // The queue cannot lower an entry already in it, so an improved state is pushed again
            // and its older entry is dropped here.
            if (it != best.end() && it->second < n.g) continue;  // a shorter way here was found
            // Tested when a node is taken out and not when it is made: at weight 1 a shorter
            // solution could still be waiting in the queue.
            if (Complete(n.painted)) {
                moves.clear();
                // Follows the parents back to the start, which collects the letters in reverse.
                for (std::uint32_t at = id; nodes[at].parent != 0xFFFFFFFFu; at = nodes[at].parent)
                    moves.push_back(game::DirectionLetter(game::ALL_DIRECTIONS[nodes[at].dir]));
                std::reverse(moves.begin(), moves.end());
                return true;
            }
            ++expanded;
            // Reading the clock only once in 1024 expansions keeps it cheap. Stopping here or at
            // the node limit leaves exhausted false, so neither counts as proof.
            if ((expanded & 1023) == 0 && Since(t0) > deadline) return false;
            if (nodes.size() >= maxNodes) return false;
            const auto& here = _g.At(n.position);
            for (int d = 0; d < 4; ++d) {
                const int to = here.next[static_cast<std::size_t>(d)];
                if (to < 0) continue;
                const PaintSet painted = Painted(n.painted, _g.At(to));
                const int g = n.g + 1;
                const int h = Bound(to, painted);
                // Uses the plain bound, not the weighted one, so the cut holds at any weight: with
                // below = 30, a node at g = 20 and h = 10 cannot lead to fewer than 30 rolls. That
                // is why an empty queue proves no shorter solution exists.
                if (g + h >= below) continue;
                auto [slot, inserted] = best.try_emplace({painted, to}, static_cast<std::uint16_t>(g));
                if (!inserted) {
                    // An equally long way to a known state adds nothing; a shorter one replaces
                    // the count and gets its own node.
                    if (slot->second <= g) continue;
                    slot->second = static_cast<std::uint16_t>(g);
                }
                nodes.push_back({painted, id, static_cast<std::uint16_t>(to), static_cast<std::uint8_t>(d),
                                 static_cast<std::uint16_t>(g)});
                open.push({priority(g, h), static_cast<std::uint32_t>(nodes.size() - 1)});
            }
        }
        exhausted = true;
        return false;
    }

    // A tour that always rolls to the nearest position painting something new.
    std::string Greedy() const {
        std::string moves;
        PaintSet painted = _g.StartPaint();
        int at = 0;
        const int n = _g.PositionCount();
        std::vector<int> from(static_cast<std::size_t>(n));
        std::vector<int> via(static_cast<std::size_t>(n));
        while (!Complete(painted)) {
            // -2 means not visited in this round and -1 marks where the round starts.
            std::fill(from.begin(), from.end(), -2);
            std::deque<int> queue{at};
            from[static_cast<std::size_t>(at)] = -1;
            int goal = -1;
            while (!queue.empty() && goal < 0) {
                const int p = queue.front();
                queue.pop_front();
                for (int d = 0; d < 4; ++d) {
                    const int to = _g.At(p).next[static_cast<std::size_t>(d)];
                    if (to < 0 || from[static_cast<std::size_t>(to)] != -2) continue;
                    from[static_cast<std::size_t>(to)] = p;
                    via[static_cast<std::size_t>(to)] = d;
                    // The breadth-first order makes the first hit a nearest one. Each round paints
                    // at least one new cell, so the outer loop ends.
                    if (!(Painted(painted, _g.At(to)) == painted)) {
                        goal = to;
                        break;
                    }
                    queue.push_back(to);
                }
            }
            if (goal < 0) return {};  // nothing new is reachable
            std::string leg;
            for (int p = goal; p != at; p = from[static_cast<std::size_t>(p)]) {
                leg.push_back(game::DirectionLetter(
                    game::ALL_DIRECTIONS[static_cast<std::size_t>(via[static_cast<std::size_t>(p)])]));
                painted = Painted(painted, _g.At(p));
            }
            std::reverse(leg.begin(), leg.end());
            moves += leg;
            at = goal;
        }
        return moves;
    }

private:
    static PaintSet AllCells(const BlockGraph& g) {
        PaintSet s;
        for (int i = 0; i < g.FloorCount(); ++i) s.Set(i);
        return s;
    }

    const BlockGraph& _g;
    const DistanceTable& _d;
    PaintSet _all;
    bool _treeBound;
    std::vector<std::uint16_t> _cellGap;
    // Work space reused between calls, mutable because Bound is const; two threads must therefore
    // not share one Search. _scratch must stay declared before the other two, which take their
    // size from it.
    mutable std::vector<int> _scratch;
    mutable std::vector<int> _reach;
    mutable std::vector<char> _inTree;
};

}  // namespace

// Runs a breadth-first search from each position, then derives from those rows the fewest rolls
// that cover each cell.
DistanceTable::DistanceTable(const BlockGraph& graph) : _n(graph.PositionCount()), _cells(graph.FloorCount()) {
    _d.assign(static_cast<std::size_t>(_n) * static_cast<std::size_t>(_n), FAR);
    std::vector<int> queue;
    for (int s = 0; s < _n; ++s) {
        std::uint16_t* row = &_d[static_cast<std::size_t>(s * _n)];
        queue.assign(1, s);
        row[s] = 0;
        // The vector serves as the queue: entries are read by index while new ones are appended,
        // so size() is checked afresh each time.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int p = queue[i];
            for (int to : graph.At(p).next) {
                if (to < 0 || row[to] != FAR) continue;
                row[to] = static_cast<std::uint16_t>(row[p] + 1);
                queue.push_back(to);
            }
        }
    }
    _cover.assign(static_cast<std::size_t>(_n) * static_cast<std::size_t>(std::max(_cells, 1)), FAR);
    for (int s = 0; s < _n; ++s)
        for (int t = 0; t < _n; ++t)
            for (int c : graph.At(t).covers)
                if (c >= 0) {
                    // A cell counts as reached from the nearest position over it, so the minimum
                    // over all t is kept. Rows are _cells wide: start 2 and cell 5 with 30 cells
                    // is entry 65.
                    auto& v = _cover[static_cast<std::size_t>(s * _cells + c)];
                    v = std::min(v, _d[static_cast<std::size_t>(s * _n + t)]);
                }
}

SolveResult Solve(const BlockGraph& graph, const SolveOptions& options) {
    const auto t0 = Clock::now();
    SolveResult r;
    if (!graph.StartOnFloor()) return r;
    r.uncoverable = graph.UncoverableCells();
    // Returns before solvable is set: either a cell cannot be painted at all, or the floor is
    // larger than a PaintSet is meant to take.
    if (!r.uncoverable.empty() || graph.FloorCount() > MAX_FLOOR_CELLS) {
        r.seconds = Since(t0);
        return r;
    }
    r.solvable = true;
    const DistanceTable distances(graph);
    Search search(graph, distances, options.treeBound);
    r.lowerBound = search.Bound(0, graph.StartPaint());
    r.moves = search.Greedy();
    // No solution can be shorter than the bound, so a greedy tour of that length needs no search.
    if (static_cast<int>(r.moves.size()) == r.lowerBound) {
        r.proven = true;
        r.seconds = Since(t0);
        return r;
    }

    // Improve the tour quickly, then try to prove.
    bool exhausted = false;
    std::size_t ignored = 0;
    // A higher weight rushes towards any solution, a lower one looks for better ones. The second
    // pass has to beat what the first found.
    for (double weight : {3.0, 1.6}) {
        std::string better;
        // Each pass gets its own share, counted from when it starts: with a 10 second limit, 1.5
        // seconds when a proof follows and 5 otherwise.
        const double deadline = options.timeLimitSeconds * (options.prove ? 0.15 : 0.5);
        if (search.Run(weight, static_cast<int>(r.moves.size()), Since(t0) + deadline, t0,
                       std::min<std::size_t>(options.maxNodes, 1'500'000), better, exhausted, ignored))
            r.moves = better;
    }
    if (!options.prove) {
        r.seconds = Since(t0);
        return r;
    }
    std::string shorter;
    while (search.Run(1.0, static_cast<int>(r.moves.size()), options.timeLimitSeconds, t0, options.maxNodes, shorter,
                      exhausted, r.expanded)) {
        // A* pops the first complete node at the optimum, so one success is the proof.
        r.moves = shorter;
        r.proven = true;
        break;
    }
    if (!r.proven) {
        if (exhausted)
            r.proven = true;  // nothing shorter than the tour exists
        else
            r.gaveUp = true;
    }
    // A proven length is itself the tightest bound. Without a proof, the bound computed at the
    // start stays beside the best tour found.
    if (r.proven) r.lowerBound = static_cast<int>(r.moves.size());
    r.seconds = Since(t0);
    return r;
}

}  // namespace levels
