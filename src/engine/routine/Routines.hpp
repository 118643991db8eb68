#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/SlotPool.hpp"

namespace engine {

class Component;

// Identifies a running routine; stale handles are harmless.
struct RoutineHandle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool IsNone() const { return index == UINT32_MAX; }
};

// Frame-stepped routines owned by a component. A routine is a step function called once
// per frame (after the components' Update) with the frame's duration, from the frame
// after the one it was started in; it returns true
// when it is finished. A routine stops for good when its owner is disabled, deactivated
// or destroyed; its onStopped callback then runs (it does not run on normal completion).
class Routines {
public:
    using Step = std::function<bool(float dt)>;

    RoutineHandle Start(Component& owner, Step step, std::function<void()> onStopped = {});
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopOwnedBy(Component& owner);
    std::size_t RunningCount() const { return running_; }

    // Waits a number of seconds of game time, then acts.
    RoutineHandle WaitSeconds(Component& owner, float seconds, std::function<void()> action);
    // Waits a number of frames, then acts.
    RoutineHandle WaitFrames(Component& owner, int frames, std::function<void()> action);
    // Checks the condition once per frame and acts as soon as it holds.
    RoutineHandle WaitUntil(Component& owner, std::function<bool()> condition, std::function<void()> action);

    void StepAll(float dt);

private:
    struct Entry {
        Component* owner = nullptr;
        Step step;
        std::function<void()> onStopped;
        bool alive = false;  // false once finished; a step that ends itself frees its slot on return
        std::uint64_t startFrame = 0;
    };
    void Finish(std::uint32_t index, bool stopped);

    SlotPool<Entry> entries_;  // stable addresses: a step may start routines
    std::uint32_t executing_ = UINT32_MAX;
    std::uint64_t frame_ = 0;
    std::size_t running_ = 0;
};

}  // namespace engine
