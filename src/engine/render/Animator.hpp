#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

// Plays named animation states when triggers fire ("Front", "Idle", ...). The renderer
// reads the current state and the time it began; tests read the fired triggers.
class Animator : public ComponentOf<Animator> {
public:
    void SetTrigger(std::string_view trigger);
    const std::string& State() const { return state_; }
    double StateStartedAt() const { return stateStartedAt_; }
    const std::vector<std::string>& FiredTriggers() const { return fired_; }
    void ClearHistory() { fired_.clear(); }

private:
    static constexpr std::size_t HISTORY = 64;
    std::string state_ = "Idle";
    double stateStartedAt_ = 0.0;
    std::vector<std::string> fired_;
};

}  // namespace engine
