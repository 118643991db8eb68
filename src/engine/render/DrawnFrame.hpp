#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RenderQueue.hpp"
#include "engine/render/SpriteBatch.hpp"

namespace engine {

// What the last drawn frame put on the screen: the mesh instances of the world and of the
// front layer, the interface's quads with the state of every texture they sample, the
// camera and the screen's size. A frame that would draw the same again can be skipped:
// the screen already shows it. Kept storage is reused, so keeping allocates nothing once
// it has seen the largest frame.
class DrawnFrame {
public:
    struct View {
        const RenderQueue& world;
        const RenderQueue& front;
        const SpriteBatch& sprites;
        const glm::mat4& camera;
        int width, height;
    };

    // Whether `view` would draw anything else than the frame kept last (always, before any).
    bool Differs(const View& view) const;
    void Keep(const View& view);
    void Forget() { kept_ = false; }

private:
    // A sprite run's texture as drawn: which one, and how far its pixels had changed.
    struct Run {
        std::uint64_t texture = 0;  // 0: the interface atlas
        std::uint32_t version = 0, regionSerial = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
        bool operator==(const Run&) const = default;
    };
    struct Batch {
        int mesh = 0;
        bool transparent = false;
        std::uint32_t first = 0, count = 0;
        bool operator==(const Batch&) const = default;
    };
    static Run RunOf(const SpriteCommand& command);
    static Batch BatchOf(const DrawBatch& batch);
    static bool SameQueue(const RenderQueue& queue, const std::vector<MeshInstance>& instances,
                          const std::vector<Batch>& batches);
    static void KeepQueue(const RenderQueue& queue, std::vector<MeshInstance>& instances, std::vector<Batch>& batches);

    bool kept_ = false;
    std::vector<MeshInstance> world_, front_;
    std::vector<Batch> worldBatches_, frontBatches_;
    std::vector<SpriteVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Run> runs_;
    glm::mat4 camera_{1.0f};
    int width_ = 0, height_ = 0;
};

}  // namespace engine
