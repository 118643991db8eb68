#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Which material colour a vertex takes. A vertex blends the four by weight, so a
// rounded edge can fade from the top colour into the side colour.
enum class ColorSlot : int { Top = 0, Front = 1, Right = 2, Rim = 3 };

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 slotWeights;  // weights of Top, Front, Right, Rim, in the mesh's own pose
    float occlusion;        // 1 = open, lower = tucked into a corner near the floor (own pose)
    // The share of slotWeights that comes from the normal (SlotWeights); the rest is a
    // colour the vertex keeps however the mesh turns (a painted detail).
    float followsNormal = 1.0f;
    // A painted detail's own darkening, kept in any pose (occlusion includes it).
    float shade = 1.0f;
};

// The slot weights of a surface facing `n`: up = Top, towards the viewer (-z) = Front,
// left/right = Right, down and away = Rim, blended sharply across rounded edges.
glm::vec4 SlotWeights(const glm::vec3& n);

// The weights a vertex is drawn with once its mesh is turned so that its normal faces
// `worldNormal`: a turned mesh shows the colours of the way each face now looks, so a
// block that has rolled over looks like one that never moved. The GL mesh shader does
// the same sum.
glm::vec4 WorldSlotWeights(const MeshVertex& v, const glm::vec3& worldNormal);

// Contact shadow: sides darken towards the floor over the lowest 0.45 units of a mesh,
// faces looking up stay open. `height` is above the mesh's lowest point, `normal` the way
// the surface faces; meshes bake it in their own pose, the GL mesh shader redoes it in the
// world, so a block that has rolled is dark at the floor and nowhere else.
float Occlusion(float height, const glm::vec3& normal);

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
