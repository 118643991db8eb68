#include "engine/render/RenderQueue.hpp"

#include <algorithm>

namespace engine {

void RenderQueue::Reserve(std::size_t instances) {
    pending_.reserve(instances);
    entries_.reserve(instances);
    sorted_.reserve(instances);
    batches_.reserve(64);
}

void RenderQueue::Clear() {
    pending_.clear();
    entries_.clear();
    sorted_.clear();
    batches_.clear();
}

void RenderQueue::Add(int mesh, const MeshInstance& instance, bool transparent) {
    entries_.push_back({mesh, transparent, static_cast<std::uint32_t>(pending_.size())});
    pending_.push_back(instance);
}

void RenderQueue::Finish() {
    // Ties keep their submission order (transparent overlap); std::sort with the index as
    // the last key does that without the buffer a stable sort would allocate every frame.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.index < b.index;
    });
    sorted_.clear();
    batches_.clear();
    for (const Entry& e : entries_) {
        if (batches_.empty() || batches_.back().mesh != e.mesh || batches_.back().transparent != e.transparent) {
            batches_.push_back({e.mesh, e.transparent, static_cast<std::uint32_t>(sorted_.size()), 0});
        }
        ++batches_.back().count;
        sorted_.push_back(pending_[e.index]);
    }
}

}  // namespace engine
