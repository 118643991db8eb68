#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

namespace engine {

// Draws a named mesh with a shared material at its object's transform.
// Mesh names are resolved by the renderer ("tile", "wall", "sponge_default", ...).
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::string meshName, MaterialPtr sharedMaterial)
        : material(std::move(sharedMaterial)), mesh_(std::move(meshName)) {}

    const std::string& Mesh() const { return mesh_; }
    void SetMesh(std::string name) {
        mesh_ = std::move(name);
        resolvedBy_ = nullptr;
    }

    MaterialPtr material;
    bool visible = true;

private:
    friend class SceneDrawList;
    std::string mesh_;
    // The draw list's id for mesh_, resolved once in the library it names.
    mutable const void* resolvedBy_ = nullptr;
    mutable int resolvedMesh_ = -1;
};

}  // namespace engine
