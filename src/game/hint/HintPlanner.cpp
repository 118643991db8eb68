/*
 * Keeps a whole way to finish and answers with its first roll. Begin finds the request on that way
 * or plans a greedy one, and opens a proof only where a shorter way may still exist. Work steps
 * the proof until it ends or its budget is gone, then answers from the way now kept. Begin comes
 * before Work, and at_ must be set before SetPlan, which replays the moves from it.
 */
#include "game/hint/HintPlanner.hpp"

#include <algorithm>
#include <chrono>

#include "game/hint/GreedyTour.hpp"

namespace game {

namespace {
using Clock = std::chrono::steady_clock;
// Expansions between looks at the clock.
constexpr std::size_t SLICE = 16;
}  // namespace

HintPlanner::HintPlanner(const ChunkConfig& config, const HintOptions& options)
    : options_(options), graph_(config), distances_(graph_), bound_(graph_, distances_) {}

PaintSet HintPlanner::PaintedOf(std::span<const std::uint8_t> paintedCells) const {
    PaintSet s;
    const ChunkConfig& cfg = graph_.Config();
    for (int r = 0; r < cfg.rows; ++r)
        for (int c = 0; c < cfg.columns; ++c) {
            // Row 2, column 3 of a 5-column board is index 13. Cells past the end of the span
            // count as unpainted.
            const auto i = static_cast<std::size_t>(r * cfg.columns + c);
            const int floor = graph_.FloorIndex(r, c);
            if (i < paintedCells.size() && paintedCells[i] && floor >= 0 && floor < MAX_FLOOR_CELLS) s.Set(floor);
        }
    return s;
}

int HintPlanner::Unpainted(const PaintSet& painted) const {
    return std::min(graph_.FloorCount(), MAX_FLOOR_CELLS) - painted.Count();
}

bool HintPlanner::Begin(std::span<const CurrentTile> footprint, const Extents& extents, const PaintSet& painted) {
    const int position = graph_.Find(footprint, extents);
    if (position < 0) {
        proof_.reset();
        ready_ = true;
        answer_.reset();
        return false;
    }
    return Begin(position, painted);
}

bool HintPlanner::Begin(int position, const PaintSet& painted) {
    proof_.reset();
    spent_ = 0.0;
    ready_ = false;
    answer_.reset();
    if (position < 0 || position >= graph_.PositionCount() || graph_.FloorCount() > MAX_FLOOR_CELLS) {
        ready_ = true;
        return false;
    }
    at_ = {position, bound_.After(painted, position)};
    if (bound_.Complete(at_.painted)) {
        plan_.clear();
        planStates_.clear();
        ready_ = true;
        return true;
    }

    // Still on the kept way: a proven way needs no new search, nor does a fallback way
    // until much less is left than when its proof gave up.
    const auto on = std::find(planStates_.begin(), planStates_.end(), at_);
    if (on != planStates_.end()) {
        // The rolls already made leave both lists, so plan_[i] stays the roll made from
        // planStates_[i].
        const auto skip = static_cast<std::size_t>(on - planStates_.begin());
        plan_.erase(0, skip);
        planStates_.erase(planStates_.begin(), on);
        // With failedWith_ at 40, 25 cells left keeps the way (50 > 40), but 20 left tries a new
        // proof (40 is not more). A fresh way sets the largest int, so its first proof is not held
        // back.
        if (planProven_ || Unpainted(at_.painted) * 2 > failedWith_) {
            AnswerFromPlan();
            return true;
        }
    } else {
        SetPlan(GreedyTour::From(bound_, at_.position, at_.painted), false);
        failedWith_ = std::numeric_limits<int>::max();
        if (plan_.empty()) {  // nothing new is reachable: no hint
            ready_ = true;
            return true;
        }
        // No way is shorter than the bound, so a greedy way of that length needs no search.
        if (static_cast<int>(plan_.size()) <= bound_.Bound(at_.position, at_.painted)) {
            planProven_ = true;
            AnswerFromPlan();
            return true;
        }
    }
    ++proofsTried_;
    proof_.emplace(bound_, at_.position, at_.painted, 1.0, static_cast<int>(plan_.size()), options_.maxNodes);
    return true;
}

bool HintPlanner::Work(double seconds) {
    if (ready_) return true;
    if (!proof_) {
        ready_ = true;
        return true;
    }
    const auto t0 = Clock::now();
    for (;;) {
        // The min keeps the unsigned difference from wrapping. With 40 expansions allowed, full
        // steps are 16, 16 and 8, and the last one ends the proof below.
        const std::size_t left = options_.proofExpansions - std::min(options_.proofExpansions, proof_->Expanded());
        const auto status = proof_->Step(std::min(SLICE, left));
        const double now = std::chrono::duration<double>(Clock::now() - t0).count();
        if (status == CompletionSearch::Status::Found) {
            SetPlan(proof_->Moves(), true);
            break;
        }
        if (status == CompletionSearch::Status::Exhausted) {
            planProven_ = true;  // nothing is shorter than the kept way
            break;
        }
        if (status == CompletionSearch::Status::OutOfNodes || left <= SLICE || spent_ + now >= options_.proofSeconds) {
            failedWith_ = Unpainted(at_.painted);
            break;
        }
        if (now >= seconds) {
            // Earlier calls' time is carried here: with 0.030 s allowed and slices of 0.004 s, the
            // proof gives up in about the eighth call.
            spent_ += now;
            return false;
        }
    }
    proof_.reset();
    AnswerFromPlan();
    return true;
}

void HintPlanner::SetPlan(std::string moves, bool proven) {
    plan_ = std::move(moves);
    planProven_ = proven;
    planStates_.clear();
    planStates_.reserve(plan_.size());
    State s = at_;
    for (char letter : plan_) {
        planStates_.push_back(s);
        // Moves must be legal rolls from at_, as the letter is dereferenced and the next position
        // used as an index.
        const auto dir = DirectionFromLetter(letter);
        s.position = graph_.At(s.position).next[static_cast<std::size_t>(*dir)];
        s.painted = bound_.After(s.painted, s.position);
    }
}

void HintPlanner::AnswerFromPlan() {
    ready_ = true;
    answer_.reset();
    if (!plan_.empty()) answer_ = DirectionFromLetter(plan_[0]);
}

}  // namespace game
