#include "engine/render/Animator.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

void Animator::SetTrigger(std::string_view trigger) {
    state_.assign(trigger);
    if (Engine* e = Engine::TryGet()) stateStartedAt_ = e->GetTime().time;
    // A bounded history for tests, sized once so a trigger never allocates in play.
    if (fired_.capacity() == 0) fired_.reserve(HISTORY);
    if (fired_.size() < HISTORY) fired_.emplace_back(trigger);
}

}  // namespace engine
