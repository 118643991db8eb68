#pragma once
#include <span>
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

// The same skins as names and the functions that build them, in the same order, for
// building a skin only when it is first drawn.
struct SkinMaker {
    std::string_view name;
    MeshData (*make)();
};
std::span<const SkinMaker> SpongeSkinMakers();

}  // namespace engine::meshes
