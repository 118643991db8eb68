#include "engine/render/RenderQueue.hpp"

#include <algorithm>

namespace engine {

namespace {
// Groups in drawing order: the opaque ones by mesh, then the transparent ones by mesh.
// Mesh ids start at -1 (none), so group 0 is the opaque "no mesh".
std::size_t GroupOf(int mesh, bool transparent, std::size_t meshes) {
    return (transparent ? meshes : 0) + static_cast<std::size_t>(mesh + 1);
}
}  // namespace

void RenderQueue::Reserve(std::size_t instances) {
    pending_.reserve(instances);
    entries_.reserve(instances);
    sorted_.reserve(instances);
    batches_.reserve(64);
    starts_.reserve(128);
}

void RenderQueue::Clear() {
    pending_.clear();
    entries_.clear();
    sorted_.clear();
    batches_.clear();
}

void RenderQueue::Add(int mesh, const MeshInstance& instance, bool transparent) {
    Add(mesh, transparent) = instance;
}

MeshInstance& RenderQueue::Add(int mesh, bool transparent) {
    entries_.push_back({std::max(mesh, -1), transparent});
    return pending_.emplace_back();
}

void RenderQueue::Finish() {
    // A counting sort: a pass to size each group, one to place the instances. It keeps the
    // order of submission inside a group (transparent overlap), takes linear time and
    // allocates nothing once the groups have been sized for the largest mesh id.
    int top = -1;
    for (const Entry& e : entries_) top = std::max(top, e.mesh);
    const std::size_t meshes = static_cast<std::size_t>(top + 2);
    starts_.assign(2 * meshes + 1, 0);
    for (const Entry& e : entries_) ++starts_[GroupOf(e.mesh, e.transparent, meshes) + 1];
    batches_.clear();
    for (std::size_t g = 0; g < 2 * meshes; ++g) {
        const std::uint32_t count = starts_[g + 1];
        starts_[g + 1] = starts_[g] + count;
        if (count > 0) batches_.push_back({static_cast<int>(g % meshes) - 1, g >= meshes, starts_[g], count});
    }
    sorted_.resize(pending_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        sorted_[starts_[GroupOf(e.mesh, e.transparent, meshes)]++] = pending_[i];
    }
}

}  // namespace engine
