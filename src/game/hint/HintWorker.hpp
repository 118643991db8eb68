#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game/board/ChunkConfig.hpp"
#include "game/board/CurrentTile.hpp"
#include "game/board/MoveDirection.hpp"
#include "game/hint/HintPlanner.hpp"

namespace game {

// Runs hint searches off the frame: on a worker thread where the build has threads, else
// a slice of each frame's Poll. One request at a time; a new request or Cancel() drops the
// one before. The frame thread calls every method.
class HintWorker {
public:
    enum class Mode { Thread, Sliced };
    static constexpr double SLICE_SECONDS = 0.004;  // of one frame, in sliced mode
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr Mode DEFAULT_MODE = Mode::Sliced;
#else
    static constexpr Mode DEFAULT_MODE = Mode::Thread;
#endif

    struct Request {
        std::uint64_t board = 0;  // the planner is kept while the board stays the same
        ChunkConfig config;
        std::vector<CurrentTile> footprint;
        Extents extents{};
        std::vector<std::uint8_t> painted;  // row-major, non-zero = painted
    };

    explicit HintWorker(Mode mode = DEFAULT_MODE, HintOptions options = {});
    ~HintWorker();
    HintWorker(const HintWorker&) = delete;
    HintWorker& operator=(const HintWorker&) = delete;

    void Start(Request request);
    void Cancel();
    bool Busy() const {
        return busy_;
    }
    // True once, when the request's answer is ready; `direction` is then the roll (none
    // when the board is complete or the state is unknown).
    bool Poll(std::optional<MoveDirection>& direction);

private:
    void Run();
    // Begins a request on the planner (building it for a new board).
    void Begin(const Request& request);

    Mode mode_;
    HintOptions options_;
    bool busy_ = false;

    // Owned by whichever thread works: the worker in thread mode, the frame in sliced mode.
    std::unique_ptr<HintPlanner> planner_;
    std::uint64_t plannerBoard_ = 0;
    std::optional<Request> slicedRequest_;  // sliced mode: waiting for its first Poll

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;           // guarded by mutex_
    std::uint64_t ticket_ = 0;                 // guarded by mutex_: the request wanted now
    std::uint64_t doneTicket_ = 0;             // guarded by mutex_
    std::optional<MoveDirection> doneAnswer_;  // guarded by mutex_
    std::atomic<std::uint64_t> wanted_{0};     // ticket_, read by the worker between slices
    bool stop_ = false;                        // guarded by mutex_
    std::thread thread_;
};

}  // namespace game
