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
// scene and the clock. World matrices are composed down the tree and kept per object:
// one is recomputed only when its object or a parent moved. No allocation once the caches
// have seen every mesh name and every object slot.
class SceneDrawList {
public:
    explicit SceneDrawList(const MeshLibrary& library);

    void Collect(const Scene& scene, double time, RenderQueue& queue);
    // The same, with every tree under a FrontLayer going to `front` instead.
    void Collect(const Scene& scene, double time, RenderQueue& world, RenderQueue& front);

    // Where a sponge placed by `model` (a 1 x 1 x 2 block along its local z) wears its face:
    // always on the side facing the viewer (world -z) and upright, however the block has
    // rolled. `frame` has the face on its -y side and its up along -z, as the standing
    // block's own axes; `tall` is 1 while the block stands and 0 while it lies.
    struct SpongeFace {
        glm::mat4 frame;
        float tall;
    };
    static SpongeFace FaceOf(const glm::mat4& model);

    int UnknownMeshCount() const { return unknownMeshes_; }
    // Whether the last Collect drew something that changes with the clock alone: particles
    // in flight, a face pulling an expression or blinking. The next frame then differs.
    bool Animating() const { return animating_; }
    // An idle face blinks for this long after its last expression, then rests with its eyes
    // open, so a game left alone draws nothing.
    static constexpr float BLINKING_SECONDS = 7.0f;

private:
    // An object's world matrix as last composed, and what it was composed from.
    struct Placement {
        ObjectId object;
        std::uint64_t stamp = 0;        // a fresh number each time the matrix is recomputed
        std::uint64_t parentStamp = 0;  // the parent's stamp it was composed with (0: a root)
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        glm::mat4 world{1.0f};
    };
    // The object's placement slot, its matrix up to date; `parent` is the parent's slot
    // (NO_PARENT for a root). Slots are indices: placements_ may grow during a walk.
    static constexpr std::uint32_t NO_PARENT = UINT32_MAX;
    std::uint32_t Place(const GameObject& object, std::uint32_t parent);
    int MeshId(const std::string& name);
    void Visit(const GameObject& object, std::uint32_t parent, double time, RenderQueue& queue);
    void AddFace(const GameObject& object, const glm::mat4& model, const Animator* animator, double time,
                 RenderQueue& queue);
    void AddParticles(const GameObject& object, const ParticleSystem& effect, double time, RenderQueue& queue);

    const MeshLibrary& library_;
    RenderQueue* front_ = nullptr;
    std::vector<std::pair<std::string, int>> names_;
    int unknownMeshes_ = 0;
    bool animating_ = false;
    std::vector<Placement> placements_;  // by object slot index
    std::uint64_t lastStamp_ = 0;
    std::vector<std::uint8_t> isSponge_;  // by mesh id: the block and every skin get a face and a shadow
    int shadow_, particle_, eye_, mouth_;
};

}  // namespace engine
