#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/board/ChunkConfig.hpp"
#include "game/board/MoveDirection.hpp"
#include "game/hint/BlockGraph.hpp"
#include "game/hint/CompletionBound.hpp"
#include "game/hint/CompletionSearch.hpp"
#include "game/hint/DistanceTable.hpp"

namespace game {

struct HintOptions {
    double proofSeconds = 0.030;  // compute time a proof of the shortest way may take
    // A fixed number of expansions in place of the clock, so a run can be replayed exactly.
    std::size_t proofExpansions = std::numeric_limits<std::size_t>::max();
    std::size_t maxNodes = 1'000'000;  // memory of one proof
};

// The next roll from a state of one board: the first roll of a shortest way to finish when
// a proof of it fits the budget, else the first roll of the shortest way to the nearest
// position that paints something new (every roll can be undone, so no floor cell is ever
// cut off). The way it came from is kept, so following the hints costs a search only when
// the player leaves it. Work() can be spread over frames or run on a worker thread; one
// planner is used by one thread at a time.
class HintPlanner {
public:
    explicit HintPlanner(const ChunkConfig& config, const HintOptions& options = {});

    const BlockGraph& Graph() const { return graph_; }
    // The painted set of a board's tiles (row-major, non-zero = painted) in the graph's terms.
    PaintSet PaintedOf(std::span<const std::uint8_t> paintedCells) const;

    // Starts a request for the block at `position` with `painted` already painted (the cells
    // under the block count as painted). False, with no hint, when the position is unknown.
    bool Begin(int position, const PaintSet& painted);
    bool Begin(std::span<const CurrentTile> footprint, const Extents& extents, const PaintSet& painted);
    // Works on the request for up to `seconds`; true once the answer is ready.
    bool Work(double seconds);
    bool Ready() const { return ready_; }
    // The roll to make; none when the board is complete or no request was begun.
    std::optional<MoveDirection> Answer() const { return answer_; }
    // Whether the answer starts a proven shortest way to finish.
    bool Proven() const { return planProven_; }
    // The way the answer starts (the plan from the requested state).
    const std::string& Plan() const { return plan_; }
    std::size_t ProofsTried() const { return proofsTried_; }

private:
    struct State {
        int position;
        PaintSet painted;
        bool operator==(const State&) const = default;
    };

    void SetPlan(std::string moves, bool proven);
    void AnswerFromPlan();
    int Unpainted(const PaintSet& painted) const;

    HintOptions options_;
    BlockGraph graph_;
    DistanceTable distances_;
    CompletionBound bound_;

    State at_{};
    std::string plan_;
    bool planProven_ = false;
    std::vector<State> planStates_;  // the state before each roll of the plan
    // Unpainted cells when a proof last ran out of budget: the next one waits for far fewer.
    int failedWith_ = std::numeric_limits<int>::max();

    std::optional<CompletionSearch> proof_;
    double spent_ = 0.0;
    bool ready_ = false;
    std::optional<MoveDirection> answer_;
    std::size_t proofsTried_ = 0;
};

}  // namespace game
