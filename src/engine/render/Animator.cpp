#include "engine/render/Animator.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

void Animator::SetTrigger(const std::string& trigger) {
    state_ = trigger;
    if (Engine* e = Engine::TryGet()) stateStartedAt_ = e->GetTime().time;
    if (fired_.size() < 256) fired_.push_back(trigger);  // a bounded history for tests
}

}  // namespace engine
