#pragma once
#include <array>

#include "engine/render/ImageFile.hpp"
#include "engine/render/MeshData.hpp"

namespace skins {

// Colours of the four slots: Top, Front, Right, Rim.
using SlotColors = std::array<glm::vec4, 4>;

// Draws a mesh into a square RGBA picture on a clear background, seen from above the
// front right corner the way the board camera sees the sponge, shaded by its slot
// colours. With `silhouette` every covered pixel takes the first colour instead.
engine::Bitmap RenderMesh(const engine::MeshData& mesh, const SlotColors& colors, int size, bool silhouette = false);

}  // namespace skins
