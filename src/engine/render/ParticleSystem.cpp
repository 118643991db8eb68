/*
 * Restarts an effect; without an engine, the previous start time is kept.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    ++playCount_;
    if (Engine* e = Engine::TryGet()) startedAt_ = e->GetTime().time;
}

}  // namespace engine
