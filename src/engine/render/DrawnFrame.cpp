/*
 * Compares the frame about to be drawn with a copy of the last one kept, so that an identical
 * frame can be recognised. Keep copies the view's contents, because a View only refers to data
 * owned elsewhere, and Differs checks a new view against that copy. Both reduce batches and sprite
 * commands through BatchOf and RunOf, so the two sides always hold the same fields.
 */
#include "engine/render/DrawnFrame.hpp"

#include <cstring>

#include "engine/render/Texture.hpp"

namespace engine {

namespace {

// Byte for byte: a value that merely compares equal (-0 and 0) still counts as a change,
// which at worst draws one frame too many.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The size test comes first, so memcmp never reads past the shorter vector; empty vectors skip
    // it, as their data pointer may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

DrawnFrame::Run DrawnFrame::RunOf(const SpriteCommand& command) {
    Run run;
    // Without a texture the three fields stay 0. With one, its version and region serial make new
    // pixels count as a change even when the quads are the same.
    if (command.texture) {
        run.texture = command.texture->Id();
        run.version = command.texture->Version();
        run.regionSerial = command.texture->RegionSerial();
    }
    run.firstIndex = command.firstIndex;
    run.indexCount = command.indexCount;
    return run;
}

DrawnFrame::Batch DrawnFrame::BatchOf(const DrawBatch& batch) {
    return {batch.mesh, batch.transparent, batch.first, batch.count};
}

bool DrawnFrame::SameQueue(const RenderQueue& queue, const std::vector<MeshInstance>& instances,
                           const std::vector<Batch>& batches) {
    const auto& now = queue.Batches();
    if (now.size() != batches.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!(BatchOf(now[i]) == batches[i])) return false;
    return SameBytes(queue.Instances(), instances);
}

void DrawnFrame::KeepQueue(const RenderQueue& queue, std::vector<MeshInstance>& instances,
                           std::vector<Batch>& batches) {
    instances.assign(queue.Instances().begin(), queue.Instances().end());
    batches.clear();
    for (const DrawBatch& b : queue.Batches()) batches.push_back(BatchOf(b));
}

bool DrawnFrame::Differs(const View& view) const {
    // Until a frame is kept, or after Forget, the stored copy is not consulted at all. The cheap
    // comparisons run before those over whole vertex and instance arrays.
    if (!kept_ || view.width != width_ || view.height != height_ || view.camera != camera_) return true;
    const auto& commands = view.sprites.Commands();
    if (commands.size() != runs_.size()) return true;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!(RunOf(commands[i]) == runs_[i])) return true;
    return !SameBytes(view.sprites.Vertices(), vertices_) || !SameBytes(view.sprites.Indices(), indices_) ||
           !SameQueue(view.world, world_, worldBatches_) || !SameQueue(view.front, front_, frontBatches_);
}

void DrawnFrame::Keep(const View& view) {
    kept_ = true;
    width_ = view.width;
    height_ = view.height;
    camera_ = view.camera;
    KeepQueue(view.world, world_, worldBatches_);
    KeepQueue(view.front, front_, frontBatches_);
    vertices_.assign(view.sprites.Vertices().begin(), view.sprites.Vertices().end());
    indices_.assign(view.sprites.Indices().begin(), view.sprites.Indices().end());
    // Clearing keeps the vector's capacity, so refilling it allocates only when a frame has more
    // commands than any before.
    runs_.clear();
    for (const SpriteCommand& c : view.sprites.Commands()) runs_.push_back(RunOf(c));
}

}  // namespace engine
