/*
 * Solves a level in stages that each start from the best tour so far. Levels that cannot be
 * painted leave first, then a greedy tour is compared with the lower bound, and two weighted
 * searches try to shorten it. A last search at weight 1.0 either finds a shortest way, shows that
 * the tour is one, or runs out of time or nodes.
 */
#include "game/hint/Solver.hpp"

#include <algorithm>
#include <chrono>

#include "game/hint/CompletionBound.hpp"
#include "game/hint/CompletionSearch.hpp"
#include "game/hint/DistanceTable.hpp"
#include "game/hint/GreedyTour.hpp"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs a search until it ends or the clock passes the deadline (seconds since t0).
CompletionSearch::Status RunUntil(CompletionSearch& search, double deadline, Clock::time_point t0) {
    // The clock is read after each batch, so at least one batch runs even past the deadline. A
    // result of Running means the time ran out.
    for (;;) {
        const auto status = search.Step(1024);
        if (status != CompletionSearch::Status::Running) return status;
        if (Since(t0) > deadline) return status;
    }
}

}  // namespace

SolveResult Solver::Solve(const BlockGraph& graph, const SolveOptions& options) {
    const auto t0 = Clock::now();
    SolveResult r;
    if (!graph.StartOnFloor()) return r;
    r.uncoverable = graph.UncoverableCells();
    // More than MAX_FLOOR_CELLS floor cells do not fit a PaintSet, so such a level also returns
    // with solvable false and an empty uncoverable list.
    if (!r.uncoverable.empty() || graph.FloorCount() > MAX_FLOOR_CELLS) {
        r.seconds = Since(t0);
        return r;
    }
    r.solvable = true;
    const DistanceTable distances(graph);
    const CompletionBound bound(graph, distances, options.treeBound);
    const PaintSet start = graph.StartPaint();
    r.lowerBound = bound.Bound(0, start);
    r.moves = GreedyTour::From(bound, 0, start);
    if (static_cast<int>(r.moves.size()) == r.lowerBound) {
        r.proven = true;
        r.seconds = Since(t0);
        return r;
    }

    // Improve the tour quickly, then try to prove.
    for (double weight : {3.0, 1.6}) {
        // A share for each weight, counted from its own start: with 10 s and a proof wanted, each
        // gets 1.5 s, leaving about 7 s, since the proof's deadline counts from t0.
        const double deadline = options.timeLimitSeconds * (options.prove ? 0.15 : 0.5);
        CompletionSearch search(bound, 0, start, weight, static_cast<int>(r.moves.size()),
                                std::min<std::size_t>(options.maxNodes, 1'500'000));
        if (RunUntil(search, Since(t0) + deadline, t0) == CompletionSearch::Status::Found) r.moves = search.Moves();
    }
    if (!options.prove) {
        r.seconds = Since(t0);
        return r;
    }
    CompletionSearch proof(bound, 0, start, 1.0, static_cast<int>(r.moves.size()), options.maxNodes);
    const auto status = RunUntil(proof, options.timeLimitSeconds, t0);
    r.expanded = proof.Expanded();
    if (status == CompletionSearch::Status::Found) {
        // The first complete node popped is at the optimum, so one success is the proof.
        r.moves = proof.Moves();
        r.proven = true;
    } else if (status == CompletionSearch::Status::Exhausted) {
        r.proven = true;  // nothing shorter than the tour exists
    } else {
        r.gaveUp = true;
    }
    // A proven length is itself the tightest lower bound; after giving up, the earlier bound
    // stands.
    if (r.proven) r.lowerBound = static_cast<int>(r.moves.size());
    r.seconds = Since(t0);
    return r;
}

}  // namespace game
