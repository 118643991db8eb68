#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshData.hpp"

namespace engine {
namespace {

// Every triangle must face away from the mesh centre, or lighting and culling go wrong.
void ExpectClosedOutwardMesh(const MeshData& m, const glm::vec3& size) {
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // collapsed corner quads
        const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_NEAR(v.slotWeights.x + v.slotWeights.y + v.slotWeights.z + v.slotWeights.w, 1.0f, 1e-4f);
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(v.position[k]), size[k] * 0.5f + 1e-4f);
    }
}

TEST(MeshDataTest, BoxesAreClosedAndFaceOutwards) {
    ExpectClosedOutwardMesh(meshes::Box({1, 1, 1}), {1, 1, 1});
    ExpectClosedOutwardMesh(meshes::RoundedBox({1, 2, 1}, 0.2f, 3), {1, 2, 1});
}

TEST(MeshDataTest, FacesTakeTheirMaterialSlotByDirection) {
    const MeshData box = meshes::Box({1, 1, 1});
    for (const auto& v : box.vertices) {
        int slot = 0;
        for (int k = 1; k < 4; ++k)
            if (v.slotWeights[k] > v.slotWeights[slot]) slot = k;
        if (v.normal.y > 0.5f)
            EXPECT_EQ(slot, static_cast<int>(ColorSlot::Top));
        else if (v.normal.z < -0.5f)
            EXPECT_EQ(slot, static_cast<int>(ColorSlot::Front));
        else if (std::abs(v.normal.x) > 0.5f)
            EXPECT_EQ(slot, static_cast<int>(ColorSlot::Right));
        else
            EXPECT_EQ(slot, static_cast<int>(ColorSlot::Rim));
    }
}

TEST(MeshDataTest, AppendOffsetsIndices) {
    MeshData a = meshes::FloorQuad({1, 1});
    a.Append(meshes::FloorQuad({1, 1}));
    EXPECT_EQ(a.vertices.size(), 8u);
    EXPECT_EQ(a.indices[6], 4);
}

}  // namespace
}  // namespace engine
