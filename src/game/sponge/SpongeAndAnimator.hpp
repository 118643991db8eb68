#pragma once
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

// One sponge model: its object, particles, face animator and the bones reset on placing.
struct SpongeAndAnimator {
    engine::ObjectId spongeObject;
    engine::ComponentHandle<engine::ParticleSystem> particles;
    engine::ComponentHandle<engine::Animator> spongeAnimator;
    std::vector<engine::ObjectId> joints;
};

}  // namespace game
