#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/render/MeshLibrary.hpp"
#include "engine/render/SkinMeshes.hpp"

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
        EXPECT_TRUE(shapes.insert({m.vertices.size(), std::lround(volume * 1000.0)}).second)
            << "the same shape as another skin";
    }
}

// The renderer recolours a turned block by the way its faces look now. That holds only if
// every vertex splits into the normal's share and a kept detail colour (the Rim slot).
TEST(SkinMeshesTest, TurnedSkinsShowTheirFacesByDirectionAndKeepTheirDetails) {
    const glm::vec4 rim(0, 0, 0, 1);
    const struct {
        const char* name;
        glm::mat3 turn;
    } turns[] = {
        {"standing up", glm::mat3(glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0}))},
        {"upside down", glm::mat3(glm::rotate(glm::mat4(1), glm::radians(180.0f), {1, 0, 0}))},
        {"on its side", glm::mat3(glm::rotate(glm::mat4(1), glm::radians(-90.0f), {0, 0, 1}))},
    };
    for (const auto& [name, m] : SpongeSkins()) {
        SCOPED_TRACE(name);
        for (const auto& v : m.vertices) {
            ASSERT_GE(v.followsNormal, 0.0f);
            ASSERT_LE(v.followsNormal, 1.0f);
            const glm::vec4 split = v.followsNormal * SlotWeights(v.normal) + (1.0f - v.followsNormal) * rim;
            for (int k = 0; k < 4; ++k) ASSERT_NEAR(v.slotWeights[k], split[k], 1e-4f);
        }
        for (const auto& turn : turns) {
            SCOPED_TRACE(turn.name);
            for (const auto& v : m.vertices) {
                const glm::vec3 n = turn.turn * v.normal;
                const glm::vec4 w = WorldSlotWeights(v, n);
                ASSERT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f);
                ASSERT_GE(w.w, 1.0f - v.followsNormal - 1e-4f) << "a detail lost its colour";
                if (v.followsNormal < 0.999f) continue;
                // A face clearly looking one way wears that way's colour above all others.
                int expected = -1;
                if (n.y > 0.9f) expected = static_cast<int>(ColorSlot::Top);
                if (n.z < -0.9f) expected = static_cast<int>(ColorSlot::Front);
                if (std::abs(n.x) > 0.9f) expected = static_cast<int>(ColorSlot::Right);
                if (expected < 0) continue;
                for (int k = 0; k < 4; ++k) {
                    if (k != expected) {
                        ASSERT_GT(w[expected], w[k]) << "facing " << n.x << "," << n.y << "," << n.z;
                    }
                }
            }
        }
    }
}

// The game's library builds a skin only when it is first asked for, and builds the same
// mesh the skin list holds; the sponge names still find their skins before that.
TEST(SkinMeshesTest, TheLibraryBuildsEachSkinOnFirstUse) {
    MeshLibrary lib = MeshLibrary::Standard();
    const auto skins = SpongeSkins();
    for (const auto& skin : skins) {
        const int id = lib.Find(skin.name);
        ASSERT_GE(id, 0) << skin.name;
        EXPECT_FALSE(lib.IsBuilt(id)) << skin.name << " was built before it was drawn";
        const MeshData& built = lib.Build(id);
        EXPECT_TRUE(lib.IsBuilt(id));
        EXPECT_EQ(built.vertices.size(), skin.data.vertices.size()) << skin.name;
        EXPECT_EQ(built.indices, skin.data.indices) << skin.name;
        EXPECT_EQ(&lib.Build(id), &built) << skin.name << " was built twice";
    }
    EXPECT_TRUE(lib.IsBuilt(lib.Find("tile")));
}

}  // namespace
}  // namespace engine::meshes
