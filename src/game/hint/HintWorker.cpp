/*
 * Hands a request to the planner and brings its roll back to the frame thread. In thread mode
 * Start leaves the request in pending_, Run takes it and searches in slices, and Poll collects the
 * answer. Tickets tie these together: Start and Cancel raise the number, which stops the running
 * search and makes its answer stale.
 */
#include "game/hint/HintWorker.hpp"

namespace game {

HintWorker::HintWorker(Mode mode, HintOptions options) : mode_(mode), options_(options) {}

HintWorker::~HintWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // A new ticket ends the slice loop in Run, so join need not wait for a whole search.
        ++ticket_;
        wanted_ = ticket_;
    }
    wake_.notify_one();
    thread_.join();
}

void HintWorker::Begin(const Request& request) {
    if (!planner_ || plannerBoard_ != request.board) {
        planner_ = std::make_unique<HintPlanner>(request.config, options_);
        plannerBoard_ = request.board;
    }
    planner_->Begin(request.footprint, request.extents, planner_->PaintedOf(request.painted));
}

void HintWorker::Start(Request request) {
    busy_ = true;
    if (mode_ == Mode::Sliced) {
        // Begun on the next Poll, so the tables of a new board take a frame of their own.
        slicedRequest_ = std::move(request);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(request);
        ++ticket_;
        wanted_ = ticket_;
    }
    // Run tests pending_ before it sleeps, so a notify sent before the new thread waits is not
    // lost.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
}

void HintWorker::Cancel() {
    busy_ = false;
    slicedRequest_.reset();
    std::lock_guard lock(mutex_);
    pending_.reset();
    ++ticket_;
    wanted_ = ticket_;
}

bool HintWorker::Poll(std::optional<MoveDirection>& direction) {
    if (!busy_) return false;
    if (mode_ == Mode::Sliced) {
        if (slicedRequest_) {
            Begin(*slicedRequest_);
            slicedRequest_.reset();
            return false;
        }
        if (!planner_->Work(SLICE_SECONDS)) return false;
        direction = planner_->Answer();
        busy_ = false;
        return true;
    }
    std::lock_guard lock(mutex_);
    if (doneTicket_ != ticket_) return false;
    direction = doneAnswer_;
    busy_ = false;
    return true;
}

void HintWorker::Run() {
    for (;;) {
        Request request;
        std::uint64_t ticket = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
            if (stop_) return;
            request = std::move(*pending_);
            pending_.reset();
            ticket = ticket_;
        }
        // Done outside the lock, so Poll and Cancel do not wait while a new board's tables are
        // built.
        Begin(request);
        // Small slices, so a cancelled search stops soon.
        bool done = false;
        while (!done && wanted_.load() == ticket) done = planner_->Work(0.002);
        if (!done) continue;
        std::lock_guard lock(mutex_);
        // The ticket may have changed since the last slice: an answer for ticket 1 is dropped once
        // ticket_ is 2.
        if (ticket_ == ticket) {
            doneTicket_ = ticket;
            doneAnswer_ = planner_->Answer();
        }
    }
}

}  // namespace game
