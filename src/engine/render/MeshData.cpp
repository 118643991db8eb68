/*
 * Builds the vertices and triangles of boxes, rounded boxes and floor quads, and works out how
 * each vertex mixes four colour slots and how dark it is near the base. BuildBox lays a grid over
 * each of six faces: AddFace walks the grid and makeVertex turns each grid point into a position,
 * normal, weights and occlusion. Indices are 16-bit, so one mesh, appended parts included, can
 * address at most 65536 vertices.
 */
#include "engine/render/MeshData.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

// The added indices are shifted past the vertices already here: after 24 vertices, a triangle 0,
// 2, 1 becomes 24, 26, 25.
void MeshData::Append(const MeshData& other) {
    const auto base = static_cast<std::uint16_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint16_t i : other.indices) indices.push_back(static_cast<std::uint16_t>(base + i));
}

// The weights are, in order, for up, -z, either side along x, and down together with +z. They add
// up to 1: the normal (0, 0.8, -0.6) squares to 0.64 up and 0.36 for -z.
glm::vec4 SlotWeights(const glm::vec3& n) {
    glm::vec4 w(std::max(n.y, 0.0f), std::max(-n.z, 0.0f), std::abs(n.x), std::max(-n.y, 0.0f) + std::max(n.z, 0.0f));
    // Squaring sharpens the blend so flat faces stay one clean colour.
    w *= w;
    // A unit normal pointing both down and to +z has squares adding up to more than 1, hence the
    // division; a zero normal falls back to the first slot.
    const float sum = w.x + w.y + w.z + w.w;
    return sum > 0.0f ? w / sum : glm::vec4(1, 0, 0, 0);
}

// With followsNormal at 0 the stored weights stay as they are. Both SlotWeights results add up to
// 1, so their difference adds up to 0 and the total is kept.
glm::vec4 WorldSlotWeights(const MeshVertex& v, const glm::vec3& worldNormal) {
    // slotWeights = f * SlotWeights(normal) + (1 - f) * kept; swap the first part.
    return v.slotWeights + v.followsNormal * (SlotWeights(worldNormal) - SlotWeights(v.normal));
}

// Steep and downward faces rise smoothly from 0.62 at the base to 1 at height 0.45; at 0.225, t is
// 0.5 and the result is 0.81. Faces pointing mostly up stay at 1.
float Occlusion(float height, const glm::vec3& n) {
    if (n.y > 0.7f) return 1.0f;
    const float t = std::clamp(height / 0.45f, 0.0f, 1.0f);
    return 0.62f + 0.38f * t * t * (3.0f - 2.0f * t);
}

namespace {

float Occlusion(float y, float bottom, const glm::vec3& n) {
    return engine::Occlusion(y - bottom, n);
}

// One face of a box as a grid over the coordinates `u` x `v`, mapped through `place`.
template <class Place>
void AddFace(MeshData& mesh, const std::vector<float>& coords, Place place, bool flip) {
    const auto n = static_cast<int>(coords.size());
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) mesh.vertices.push_back(place(coords[i], coords[j]));
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            // The cell's corners: b is one step from a along the first coordinate, c one step
            // along the second. With n = 2 and base 0 they are 0, 1, 2, 3.
            const auto a = static_cast<std::uint16_t>(base + j * n + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + n);
            const auto d = static_cast<std::uint16_t>(c + 1);
            // Unflipped triangles face along first axis x second axis. The caller flips the faces
            // where that points into the box, so all six wind the same way seen from outside.
            if (flip)
                mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
            else
                mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
}

MeshData BuildBox(const glm::vec3& size, float radius, int segments) {
    const glm::vec3 half = size * 0.5f;
    // A radius beyond half the shortest side would make inner negative: for size (1, 0.4, 1), a
    // radius of 0.5 becomes 0.2.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const glm::vec3 inner = half - glm::vec3(radius);
    // Grid coordinates in -1..1 of each face; the rounded bands get `segments` steps.
    std::vector<float> coords;
    if (radius <= 0.0f || segments <= 0) {
        coords = {-1.0f, 1.0f};
    } else {
        // Two segments give -1, -0.75, -0.5, 0.5, 0.75, 1, the wide middle step being the flat
        // part. A box has 24 * (segments + 1)^2 vertices, so 51 segments is the most that 16-bit
        // indices can address.
        for (int i = 0; i <= segments; ++i)
            coords.push_back(-1.0f + static_cast<float>(i) / static_cast<float>(segments) * 0.5f);
        for (int i = 0; i <= segments; ++i)
            coords.push_back(0.5f + static_cast<float>(i) / static_cast<float>(segments) * 0.5f);
    }
    auto makeVertex = [&](glm::vec3 unit, glm::vec3 faceNormal) {
        // unit is a point on the -1..1 cube; map the bands onto the rounded edges.
        glm::vec3 p;
        for (int k = 0; k < 3; ++k) {
            const float u = unit[k];
            const float a = std::abs(u);
            const float s = u < 0 ? -1.0f : 1.0f;
            // Both mappings give inner at 0.5, so the flat part meets the band without a gap. With
            // inner 0.4 and radius 0.1, u = 0.75 lands on 0.45.
            if (radius <= 0.0f)
                p[k] = u * half[k];
            else if (a <= 0.5f)
                p[k] = u * 2.0f * inner[k];
            else
                p[k] = s * (inner[k] + (a - 0.5f) * 2.0f * radius);
        }
        // The nearest point of the inner box is the centre of the rounding: pushing out from it by
        // radius rounds edges and corners and leaves flat parts in place. Neighbouring faces get
        // the same position and normal along a shared edge, so the shading has no seam.
        glm::vec3 clamped = glm::clamp(p, -inner, inner);
        glm::vec3 offset = p - clamped;
        glm::vec3 normal;
        if (radius > 0.0f && glm::length(offset) > 1e-6f) {
            normal = glm::normalize(offset);
            p = clamped + normal * radius;
        } else {
            // Without rounding each face keeps its own normal, which gives hard edges.
            normal = faceNormal;
        }
        return MeshVertex{p, normal, SlotWeights(normal), Occlusion(p.y, -half.y, normal)};
    };
    MeshData mesh;
    // Here x cross z points down, into the box, so the top is flipped and the bottom is not.
    AddFace(
        mesh, coords,
        [&](float u, float v) {
            return makeVertex({u, 1.0f, v}, {0, 1, 0});
        },
        true);
    AddFace(
        mesh, coords,
        [&](float u, float v) {
            return makeVertex({u, -1.0f, v}, {0, -1, 0});
        },
        false);
    AddFace(
        mesh, coords,
        [&](float u, float v) {
            return makeVertex({1.0f, u, v}, {1, 0, 0});
        },
        false);
    AddFace(
        mesh, coords,
        [&](float u, float v) {
            return makeVertex({-1.0f, u, v}, {-1, 0, 0});
        },
        true);
    AddFace(
        mesh, coords,
        [&](float u, float v) {
            return makeVertex({u, v, 1.0f}, {0, 0, 1});
        },
        false);
    AddFace(
        mesh, coords,
        [&](float u, float v) {
            return makeVertex({u, v, -1.0f}, {0, 0, -1});
        },
        true);
    return mesh;
}

}  // namespace

namespace meshes {

MeshData Box(const glm::vec3& size) {
    return BuildBox(size, 0.0f, 0);
}

MeshData RoundedBox(const glm::vec3& size, float radius, int segments) {
    return BuildBox(size, radius, segments);
}

// Lies at y = 0 facing up, centred on the origin; size.y runs along z.
MeshData FloorQuad(const glm::vec2& size) {
    MeshData mesh;
    const glm::vec3 n(0, 1, 0);
    const glm::vec4 w = SlotWeights(n);
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    mesh.vertices = {
        {{-x, 0, -z}, n, w, 1.0f}, {{x, 0, -z}, n, w, 1.0f}, {{-x, 0, z}, n, w, 1.0f}, {{x, 0, z}, n, w, 1.0f}};
    // The same winding as a flipped cell in AddFace, so the quad faces up like the top of a box.
    mesh.indices = {0, 2, 1, 1, 2, 3};
    return mesh;
}

}  // namespace meshes
}  // namespace engine
