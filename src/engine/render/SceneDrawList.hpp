#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/RenderQueue.hpp"

namespace engine {

class Animator;
class ParticleSystem;

// Turns the scene into draw instances: every visible mesh renderer of an active object,
// a soft shadow and a face for each sponge, and the particles of playing effects.
// Particles are simulated from the effect's start time, so a frame depends only on the
// scene and the clock. No allocation once the caches have seen every mesh name.
class SceneDrawList {
public:
    explicit SceneDrawList(const MeshLibrary& library);

    void Collect(const Scene& scene, double time, RenderQueue& queue);
    // The same, with every tree under a FrontLayer going to `front` instead.
    void Collect(const Scene& scene, double time, RenderQueue& world, RenderQueue& front);

    int UnknownMeshCount() const { return unknownMeshes_; }

private:
    int MeshId(const std::string& name);
    void Visit(const GameObject& object, double time, RenderQueue& queue);
    void AddFace(const GameObject& object, const glm::mat4& model, const Animator* animator, double time,
                 RenderQueue& queue);
    void AddParticles(const GameObject& object, const ParticleSystem& effect, double time, RenderQueue& queue);

    const MeshLibrary& library_;
    RenderQueue* front_ = nullptr;
    std::vector<std::pair<std::string, int>> names_;
    int unknownMeshes_ = 0;
    std::vector<bool> isSponge_;  // by mesh id: the block and every skin get a face and a shadow
    int shadow_, particle_, eye_, mouth_;
};

}  // namespace engine
