/*
 * Runs step functions once per frame from a pool of slots, and keeps a running count overall and
 * on each owner. Start fills a slot, StepAll calls the live ones, and Finish is the single way out
 * for both completion and stopping. The delicate case is a routine stopped during its own step:
 * Finish marks it dead but leaves the slot for StepAll to release. The Wait functions are ordinary
 * routines whose state lives in the lambda.
 */
#include "engine/routine/Routines.hpp"

#include "engine/core/Component.hpp"

namespace engine {

RoutineHandle Routines::Start(Component& owner, Step step, std::function<void()> onStopped) {
    const SlotId slot = entries_.Acquire();
    Entry& e = entries_[slot.index];
    e.owner = &owner;
    e.step = std::move(step);
    e.onStopped = std::move(onStopped);
    e.alive = true;
    e.startFrame = frame_;
    ++owner.routineCount_;
    ++running_;
    return {slot.index, slot.generation};
}

bool Routines::IsRunning(RoutineHandle h) const {
    const Entry* e = entries_.Get(h.index, h.generation);
    return e && e->alive;
}

void Routines::Stop(RoutineHandle h) {
    if (IsRunning(h)) Finish(h.index, true);
}

void Routines::StopOwnedBy(Component& owner) {
    // The owner's count lets the search end as soon as its last routine is stopped.
    for (std::uint32_t i = 0; i < entries_.Size() && owner.routineCount_ > 0; ++i)
        if (entries_[i].alive && entries_[i].owner == &owner) Finish(i, true);
}

void Routines::Finish(std::uint32_t index, bool stopped) {
    Entry& e = entries_[index];
    e.alive = false;
    --e.owner->routineCount_;
    --running_;
    // Taken out of the entry and called last, since the slot may already be released and the
    // callback may start routines.
    auto onStopped = std::move(e.onStopped);
    e.onStopped = nullptr;
    e.owner = nullptr;
    if (index != executing_) entries_.Release(index);  // a running step is released once it returns
    if (stopped && onStopped) onStopped();
}

void Routines::StepAll(float dt) {
    // Slots added during the loop lie past this count; a reused slot is caught by the start frame
    // check.
    const std::uint32_t count = entries_.Size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!entries_[i].alive || entries_[i].startFrame == frame_) continue;
        executing_ = i;
        const bool done = entries_[i].step(dt);
        // Reset before Finish, which would otherwise keep the slot of a completed routine.
        executing_ = UINT32_MAX;
        if (!entries_[i].alive)
            entries_.Release(i);  // it was stopped during its own step
        else if (done)
            Finish(i, false);
    }
    ++frame_;
}

RoutineHandle Routines::WaitSeconds(Component& owner, float seconds, std::function<void()> action) {
    return Start(owner, [t = 0.0f, seconds, action = std::move(action)](float dt) mutable {
        t += dt;
        // With 0.5 seconds and steps of 0.2, this acts on the third step; zero or less acts on the
        // first.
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
        // The condition must be callable, while an empty action is allowed.
        if (!condition()) return false;
        if (action) action();
        return true;
    });
}

}  // namespace engine
