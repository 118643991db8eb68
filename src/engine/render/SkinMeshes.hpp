#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.hpp"

namespace engine::meshes {

struct NamedMesh {
    std::string name;
    MeshData data;
};

// The sponge skins, each its own shape or surface: a block 1 x 1 x 2 along local z,
// centred on its origin like the plain sponge. Details that should read as a second
// colour (stripes, dots, chips, holes) take the Rim slot.
std::vector<NamedMesh> SpongeSkins();

}  // namespace engine::meshes
