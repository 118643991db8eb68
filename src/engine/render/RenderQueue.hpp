#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// What one drawn copy of a mesh needs: where it is and its four material colours.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 colors[4];  // indexed by ColorSlot
};

struct DrawBatch {
    int mesh;
    bool transparent;
    std::uint32_t first;  // into Instances()
    std::uint32_t count;
};

// Collects the instances of one frame and groups them into one batch per mesh, so a
// whole board costs one draw call per mesh kind. Storage is kept between frames.
class RenderQueue {
public:
    void Reserve(std::size_t instances);
    void Clear();
    void Add(int mesh, const MeshInstance& instance, bool transparent = false);
    // A new instance to fill in place; valid until the next Add.
    MeshInstance& Add(int mesh, bool transparent);
    // Groups by (transparent, mesh), keeping the order of submission inside each group, and
    // builds the batches; opaque batches come first.
    void Finish();

    const std::vector<MeshInstance>& Instances() const { return sorted_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }

private:
    struct Entry {
        int mesh;
        bool transparent;
    };
    std::vector<MeshInstance> pending_;
    std::vector<Entry> entries_;         // by pending instance
    std::vector<std::uint32_t> starts_;  // by group: where its instances begin in sorted_
    std::vector<MeshInstance> sorted_;
    std::vector<DrawBatch> batches_;
};

}  // namespace engine
