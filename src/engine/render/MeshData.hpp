#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// Which material colour a vertex takes. A vertex blends the four by weight, so a
// rounded edge can fade from the top colour into the side colour.
enum class ColorSlot : int { Top = 0, Front = 1, Right = 2, Rim = 3 };

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 slotWeights;  // weights of Top, Front, Right, Rim
    float occlusion;        // 1 = open, lower = tucked into a corner near the floor
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    void Append(const MeshData& other);
};

// Mesh generation for the board pieces; all meshes are centred on their origin.
namespace meshes {
// A box of the given size. Faces take their slot by normal: up = Top, towards the viewer
// (-z) = Front, left/right = Right, down and away = Rim. Side faces darken towards
// the bottom, which reads as contact shadow on the floor.
MeshData Box(const glm::vec3& size);
// A box whose edges are rounded with the given radius and segments per quarter circle.
MeshData RoundedBox(const glm::vec3& size, float radius, int segments);
// A flat quad in the xz plane facing up, for shadows and decals.
MeshData FloorQuad(const glm::vec2& size);
}  // namespace meshes

}  // namespace engine
