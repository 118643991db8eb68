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
        : mesh(std::move(meshName)), material(std::move(sharedMaterial)) {}

    std::string mesh;
    MaterialPtr material;
    bool visible = true;
};

}  // namespace engine
