#include "engine/render/SkinMeshes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace engine::meshes {
namespace {

// Six times the enclosed volume: positive when every triangle faces outward.
double SignedVolume(const MeshData& m) {
    double v = 0.0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a(m.vertices[m.indices[t]].position), b(m.vertices[m.indices[t + 1]].position),
            c(m.vertices[m.indices[t + 2]].position);
        v += glm::dot(a, glm::cross(b, c));
    }
    return v / 6.0;
}

TEST(SkinMeshesTest, EverySkinIsASoundBlockOfItsOwn) {
    const auto skins = SpongeSkins();
    ASSERT_GE(skins.size(), 12u);
    EXPECT_EQ(skins.front().name, "sponge_default");
    std::set<std::string> names;
    std::set<std::pair<std::size_t, long>> shapes;  // vertex count and volume: a copied skin repeats both
    for (const auto& [name, m] : skins) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            const float weights = v.slotWeights.x + v.slotWeights.y + v.slotWeights.z + v.slotWeights.w;
            ASSERT_NEAR(weights, 1.0f, 1e-3f);
            ASSERT_GT(v.occlusion, 0.0f);
            ASSERT_LE(v.occlusion, 1.0f);
        }
        // Reads as the 1 x 1 x 2 block on its cells: no bigger, not much smaller, centred.
        const glm::vec3 size = hi - lo;
        EXPECT_LE(size.x, 1.08f);
        EXPECT_LE(size.y, 1.08f);
        EXPECT_LE(size.z, 2.02f);
        EXPECT_GE(size.x, 0.85f);
        EXPECT_GE(size.y, 0.85f);
        EXPECT_GE(size.z, 1.85f);
        EXPECT_NEAR((hi.z + lo.z) * 0.5f, 0.0f, 0.05f);
        const double volume = SignedVolume(m);
        EXPECT_GT(volume, 0.9) << "faces point inwards or the body is hollow";
        EXPECT_LT(volume, 2.1);
        EXPECT_TRUE(shapes.insert({m.vertices.size(), std::lround(volume * 1000.0)}).second) << "the same shape as another skin";
    }
}

}  // namespace
}  // namespace engine::meshes
