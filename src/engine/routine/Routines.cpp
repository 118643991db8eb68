#include "engine/routine/Routines.hpp"

#include "engine/core/Component.hpp"

namespace engine {

RoutineHandle Routines::Start(Component& owner, Step step, std::function<void()> onStopped) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.owner = &owner;
    e.step = std::move(step);
    e.onStopped = std::move(onStopped);
    e.alive = true;
    e.startFrame = frame_;
    ++owner.routineCount_;
    ++running_;
    return {index, e.generation};
}

bool Routines::IsRunning(RoutineHandle h) const {
    return h.index < entries_.size() && entries_[h.index].alive && entries_[h.index].generation == h.generation;
}

void Routines::Stop(RoutineHandle h) {
    if (IsRunning(h)) Finish(h.index, true);
}

void Routines::StopOwnedBy(Component& owner) {
    for (std::uint32_t i = 0; i < entries_.size() && owner.routineCount_ > 0; ++i)
        if (entries_[i].alive && entries_[i].owner == &owner) Finish(i, true);
}

void Routines::Finish(std::uint32_t index, bool stopped) {
    Entry& e = entries_[index];
    e.alive = false;
    ++e.generation;
    --e.owner->routineCount_;
    --running_;
    auto onStopped = std::move(e.onStopped);
    e.onStopped = nullptr;
    e.owner = nullptr;
    if (index != executing_) {  // a running step is released once it returns
        e.step = nullptr;
        free_.push_back(index);
    }
    if (stopped && onStopped) onStopped();
}

void Routines::StepAll(float dt) {
    const std::size_t count = entries_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!entries_[i].alive || entries_[i].startFrame == frame_) continue;
        const std::uint32_t generation = entries_[i].generation;
        executing_ = i;
        const bool done = entries_[i].step(dt);
        executing_ = UINT32_MAX;
        if (done && entries_[i].alive && entries_[i].generation == generation)
            Finish(i, false);
        else if (!entries_[i].alive) {
            entries_[i].step = nullptr;
            free_.push_back(i);
        }
    }
    ++frame_;
}

RoutineHandle Routines::WaitSeconds(Component& owner, float seconds, std::function<void()> action) {
    return Start(owner, [t = 0.0f, seconds, action = std::move(action)](float dt) mutable {
        t += dt;
        if (t < seconds) return false;
        if (action) action();
        return true;
    });
}

RoutineHandle Routines::WaitFrames(Component& owner, int frames, std::function<void()> action) {
    return Start(owner, [n = 0, frames, action = std::move(action)](float) mutable {
        if (++n < frames) return false;
        if (action) action();
        return true;
    });
}

RoutineHandle Routines::WaitUntil(Component& owner, std::function<bool()> condition, std::function<void()> action) {
    return Start(owner, [condition = std::move(condition), action = std::move(action)](float) {
        if (!condition()) return false;
        if (action) action();
        return true;
    });
}

}  // namespace engine
