/*
 * Builds the sponge block's skins as triangle meshes in code. Most makers rely on Surface, which
 * rounds a box, moves its grid through a shape function and colours it through a detail function;
 * some also join smaller parts, posed by Placed with a matrix from At, and the crystal emits its
 * flat facets directly. SpongeSkinMakers pairs names with maker functions, so a caller can build
 * one skin when it needs it, while SpongeSkins runs them all. Scatter is hashed from fixed
 * numbers, so a skin comes out the same at each build.
 */
#include "engine/render/SkinMeshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::meshes {

namespace {

constexpr float PI = 3.14159265f;
// Just under the 1 x 1 x 2 cells it fills, 0.02 short on each side. The draw list centres the eyes
// and mouth 0.49 from the block's axis, so a change to the 0.48 half width buries them or leaves
// them floating.
const glm::vec3 BLOCK{0.96f, 0.96f, 1.96f};
const glm::vec4 RIM{0, 0, 0, 1};

// The renderer recomputes the normal's share of the weights in world space: the same rule.
glm::vec4 Slots(const glm::vec3& n) {
    return SlotWeights(n);
}

// Sides darken towards the floor, which reads as contact shadow.
float Occlusion(float y, float bottom, const glm::vec3& n) {
    // The qualifier is needed: this three-argument function hides the engine's two-argument one
    // from a plain call.
    return engine::Occlusion(y - bottom, n);
}

// A point of a box surface before shaping: where it is, its normal, which face it lies
// on and where on that face (-1..1 across both directions).
struct SurfacePoint {
    glm::vec3 p;
    glm::vec3 n;
    glm::vec3 face;
    // Taken from the grid before rounding, so it still reaches exactly -1 and 1 on a face's
    // border; Pillow depends on that.
    glm::vec2 uv;
};

using Shape = std::function<glm::vec3(const SurfacePoint&)>;
// How much of a point (unshaped) is detail: 0 = body, 1 = detail in the Rim slot, darkened.
using Detail = std::function<float(const SurfacePoint&)>;

// Details take the Rim colour and some shade, so they read under any preset.
constexpr float DETAIL_SHADE = 0.68f;

// Keeps a, b, c if their winding already faces `outward`, otherwise swaps the last two, so callers
// need not track which way a face's grid runs. Only the sign of the dot product counts; `outward`
// need not be unit length.
void AddTriangleOutward(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, const glm::vec3& outward) {
    const glm::vec3 n =
        glm::cross(m.vertices[b].position - m.vertices[a].position, m.vertices[c].position - m.vertices[a].position);
    if (glm::dot(n, outward) >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

// A closed surface: the six faces of a rounded box as n x n grids, moved by `shape`.
// Normals come from the shaped grid, so displaced surfaces shade as they look.
MeshData Surface(const glm::vec3& size, float radius, int n, const Shape& shape = {}, const Detail& detail = {}) {
    const glm::vec3 half = size * 0.5f;
    // A radius above the smallest half size would make `inner` negative and turn the clamp range
    // below inside out.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const glm::vec3 inner = half - glm::vec3(radius);
    MeshData mesh;
    float bottom = 1e9f;
    std::vector<SurfacePoint> points;
    std::vector<glm::vec3> shaped;
    const std::array<glm::vec3, 6> faces{{{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (const glm::vec3& face : faces) {
        const int k = face.x != 0 ? 0 : face.y != 0 ? 1 : 2;
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        // Both ends are included, giving n + 1 points a row. Neighbouring faces therefore repeat
        // their shared border points, and a shape must move both copies alike or the surface opens
        // there.
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                glm::vec3 unit(0.0f);
                unit[k] = face[k];
                unit[a] = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n);
                unit[b] = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(n);
                const glm::vec3 q = unit * half;
                // Rounding pulls the point to the nearest spot of the inner box, then goes out by
                // the radius. With half sizes 0.48, 0.48, 0.98 and radius 0.24, the corner has c =
                // (0.24, 0.24, 0.74) and ends near (0.38, 0.38, 0.88); on a flat part d is the
                // face direction times the radius, so the point stays put.
                const glm::vec3 c = glm::clamp(q, -inner, inner);
                const glm::vec3 d = q - c;
                SurfacePoint sp{q, face, face, {unit[a], unit[b]}};
                if (radius > 0.0f && glm::length(d) > 1e-6f) {
                    sp.n = glm::normalize(d);
                    sp.p = c + sp.n * radius;
                }
                points.push_back(sp);
                shaped.push_back(shape ? shape(sp) : sp.p);
                bottom = std::min(bottom, shaped.back().y);
            }
    }
    const int side = n + 1;
    // A second pass, because a normal needs its shaped neighbours and the occlusion needs the
    // lowest point of the whole surface.
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto base = static_cast<int>(f) * side * side;
        // Indices are clamped to this face, so border points use a one-sided difference instead of
        // reading another face's points.
        auto at = [&](int i, int j) {
            return shaped[static_cast<std::size_t>(base + std::clamp(j, 0, n) * side + std::clamp(i, 0, n))];
        };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const SurfacePoint& sp = points[static_cast<std::size_t>(base + j * side + i)];
                glm::vec3 normal = glm::cross(at(i + 1, j) - at(i - 1, j), at(i, j + 1) - at(i, j - 1));
                // A shape may collapse neighbouring points into one; the unshaped normal then
                // avoids normalising a zero vector.
                if (glm::length(normal) < 1e-9f) normal = sp.n;
                normal = glm::normalize(normal);
                // The grid's cross product points inwards on the three negative faces, so the
                // unshaped normal decides the sign.
                if (glm::dot(normal, sp.n) < 0.0f) normal = -normal;
                const glm::vec3 p = at(i, j);
                // At 1 the vertex is wholly Rim, ignores its normal and is shaded 0.68. At 0.45,
                // as in Waffle's pockets, it keeps 0.55 of the normal's colours and is shaded 1 -
                // 0.32 * 0.45 = 0.856.
                const float amount = detail ? detail(sp) : 0.0f;
                const glm::vec4 w = glm::mix(Slots(normal), RIM, amount);
                const float shade = 1.0f - (1.0f - DETAIL_SHADE) * amount;
                mesh.vertices.push_back({p, normal, w, Occlusion(p.y, bottom, normal) * shade, 1.0f - amount, shade});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Indices are 16 bits, so the six grids must stay within 65536 vertices: n can be
                // 103 at most. The finest skin, at n = 40, has 6 * 41 * 41 = 10086.
                const auto v0 = static_cast<std::uint16_t>(base + j * side + i);
                const auto v1 = static_cast<std::uint16_t>(v0 + 1);
                const auto v2 = static_cast<std::uint16_t>(v0 + side);
                const auto v3 = static_cast<std::uint16_t>(v2 + 1);
                AddTriangleOutward(mesh, v0, v1, v2, mesh.vertices[v0].normal + mesh.vertices[v3].normal);
                AddTriangleOutward(mesh, v1, v3, v2, mesh.vertices[v0].normal + mesh.vertices[v3].normal);
            }
    }
    return mesh;
}

// Moves a mesh (and turns its normals), recomputing slots and shading for the new pose.
MeshData Placed(MeshData m, const glm::mat4& transform, const glm::vec4* forced = nullptr) {
    // Turning normals with the plain 3 x 3 part is right for rotations and even scaling, not for
    // uneven scaling; the matrices from At only turn and move.
    const glm::mat3 turn(transform);
    float bottom = 1e9f;
    for (auto& v : m.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(turn * v.normal);
        bottom = std::min(bottom, v.position.y);
    }
    for (auto& v : m.vertices) {
        // This overwrites what Surface stored, so a part built with a detail function would lose
        // its detail here. `forced` makes the whole part a detail that keeps its colour in any
        // pose.
        v.slotWeights = forced ? *forced : Slots(v.normal);
        v.followsNormal = forced ? 0.0f : 1.0f;
        v.shade = forced ? DETAIL_SHADE : 1.0f;
        // Height is measured from the block's underside at y = -0.48, not from the part's own
        // lowest point, so a chip on top does not darken as if it lay on the floor.
        v.occlusion = Occlusion(v.position.y, -BLOCK.y * 0.5f, v.normal) * (forced ? DETAIL_SHADE : 1.0f);
    }
    return m;
}

// `normal` must be unit length, since its dot product with +y is used as a cosine. The spin is
// applied first, while the part's axis is still +y. For a normal of -y the cross product vanishes,
// so a half turn about x is used instead.
glm::mat4 At(const glm::vec3& position, const glm::vec3& normal = {0, 1, 0}, float spin = 0.0f) {
    // Turns local +y onto `normal`, spun about it.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 axis = glm::cross(up, normal);
    if (glm::length(axis) > 1e-5f)
        m = glm::rotate(m, std::acos(std::clamp(glm::dot(up, normal), -1.0f, 1.0f)), glm::normalize(axis));
    else if (normal.y < 0.0f)
        m = glm::rotate(m, PI, glm::vec3(1, 0, 0));
    return glm::rotate(m, spin, up);
}

// Deterministic scatter for chips and holes.
float Hash(int i, int salt) {
    std::uint32_t x =
        static_cast<std::uint32_t>(i) * 747796405u + static_cast<std::uint32_t>(salt) * 2891336453u + 12345u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffff) / 16777216.0f;
}

// Eases from 0 at e0 to 1 at e1, flat at both ends; e0 and e1 must differ, or the division is by
// zero.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A point on the flat part of one face of the block, `uv` in -1..1 of that face.
glm::vec3 OnFace(const glm::vec3& face, glm::vec2 uv, float margin) {
    const glm::vec3 half = BLOCK * 0.5f;
    const int k = face.x != 0 ? 0 : face.y != 0 ? 1 : 2;
    const int a = (k + 1) % 3, b = (k + 2) % 3;
    glm::vec3 p(0.0f);
    p[k] = face[k] * half[k];
    p[a] = uv.x * (half[a] - margin);
    p[b] = uv.y * (half[b] - margin);
    return p;
}

// The order matters: Cookie and Holes pick faces by index, so reordering moves their chips and
// holes.
const std::array<glm::vec3, 6> FACES{{{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}};

MeshData Default() {
    return Surface(BLOCK, 0.24f, 12);
}

MeshData Rounded() {
    return Surface(BLOCK, 0.46f, 16);
}

MeshData Cubic() {
    // Two crisp cubes with a dark joint between them.
    MeshData m = Placed(Surface({0.96f, 0.96f, 0.92f}, 0.06f, 8), At({0, 0, -0.51f}));
    m.Append(Placed(Surface({0.96f, 0.96f, 0.92f}, 0.06f, 8), At({0, 0, 0.51f})));
    // The cubes end at z = -0.05 and 0.05, so this box reaches 0.05 into both and leaves no gap;
    // its sides lie 0.06 below theirs.
    m.Append(Placed(Box({0.84f, 0.84f, 0.2f}), At({0, 0, 0}), &RIM));
    return m;
}

MeshData Cookie() {
    MeshData m = Surface(BLOCK, 0.34f, 18, [](const SurfacePoint& s) {
        return s.p + s.n * (0.014f * std::sin(s.p.x * 9.0f) * std::sin(s.p.y * 11.0f) * std::sin(s.p.z * 7.0f));
    });
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 face = FACES[static_cast<std::size_t>(i % 5)];  // no chips underneath
        const glm::vec2 uv(Hash(i, 1) * 1.6f - 0.8f, Hash(i, 2) * 1.6f - 0.8f);
        const float size = 0.13f + 0.07f * Hash(i, 3);
        // Sunk by 0.03. A chip is 0.091 to 0.14 high, so roughly 0.016 to 0.04 of it shows.
        const glm::vec3 p = OnFace(face, uv, 0.3f) - face * 0.03f;
        m.Append(Placed(RoundedBox(glm::vec3(size, size * 0.7f, size), size * 0.35f, 2), At(p, face, Hash(i, 4) * PI),
                        &RIM));
    }
    return m;
}

MeshData Striped() {
    auto band = [](float z) {
        // The added 4 keeps fmod's input positive for negative z. The period is a quarter of the
        // length: z = 0 gives t = 0.16, between stripes, and z = 0.25 gives t = 0.67, on one. The
        // band falls back to 0 by t = 1, so it has no jump where t wraps.
        const float t = std::fmod(z + 0.98f + 4.0f, 0.49f) / 0.49f;
        return Smooth(0.45f, 0.52f, t) * (1.0f - Smooth(0.93f, 1.0f, t));
    };
    return Surface(
        BLOCK, 0.22f, 28,
        [&](const SurfacePoint& s) { return s.p + s.n * (0.03f * band(s.p.z) * (1.0f - std::abs(s.n.z))); },
        [&](const SurfacePoint& s) { return band(s.p.z) * (1.0f - std::abs(s.n.z)); });
}

MeshData Dotted() {
    MeshData m = Surface(BLOCK, 0.26f, 12);
    // Thin along y, which At turns onto the face. Dots are centred on the face plane, so half
    // their 0.05 thickness stands out.
    const glm::vec3 dot(0.16f, 0.05f, 0.16f);
    const glm::vec3 half = BLOCK * 0.5f;
    for (const glm::vec3& face : FACES) {
        const int k = face.x != 0 ? 0 : face.y != 0 ? 1 : 2;
        // Four dots along the block on its long faces, two by two on its ends.
        const int across = k == 0 ? 1 : 0;
        const std::vector<float> along = k == 2 ? std::vector<float>{} : std::vector<float>{-0.6f, -0.2f, 0.2f, 0.6f};
        for (float a : {-0.2f, 0.2f}) {
            if (k == 2) {
                for (float b : {-0.2f, 0.2f})
                    m.Append(Placed(RoundedBox(dot, 0.025f, 2), At(glm::vec3(a, b, face.z * half.z), face), &RIM));
                continue;
            }
            for (float z : along) {
                glm::vec3 p(0.0f);
                p[k] = face[k] * half[k];
                p[across] = a;
                p.z = z;
                m.Append(Placed(RoundedBox(dot, 0.025f, 2), At(p, face), &RIM));
            }
        }
    }
    return m;
}

MeshData Jelly() {
    return Surface(BLOCK, 0.36f, 20, [](const SurfacePoint& s) {
        glm::vec3 p = s.p;
        const float wobble = 1.0f + 0.1f * std::sin(p.z * 6.2f + 0.6f);
        p.x *= wobble * 0.92f;
        p.y = p.y * 0.92f * (1.0f + 0.08f * std::sin(p.z * 6.2f + 2.2f));
        // Domes the top by up to 0.05 at the middle. After the squeeze x squared is at most about
        // 0.24 and z squared 0.96, so both factors stay positive.
        if (p.y > 0.0f) p.y += 0.05f * (1.0f - (p.x * p.x) / 0.3f) * (1.0f - (p.z * p.z) / 1.2f);
        return p;
    });
}

MeshData Waffle() {
    auto pocket = [](const SurfacePoint& s) {
        auto cell = [](float x) {
            const float t = std::fmod(x + 10.0f, 0.24f) / 0.24f;
            return Smooth(0.16f, 0.3f, t) * (1.0f - Smooth(0.7f, 0.84f, t));
        };
        const int k = s.face.x != 0 ? 0 : s.face.y != 0 ? 1 : 2;
        // Limits pockets to points whose normal is within about 11 degrees of the face, leaving
        // the rounded edges whole.
        const float flat = glm::dot(s.n, s.face) > 0.98f ? 1.0f : 0.0f;
        return flat * cell(s.p[(k + 1) % 3]) * cell(s.p[(k + 2) % 3]);
    };
    return Surface(
        BLOCK, 0.1f, 40, [&](const SurfacePoint& s) { return s.p - s.n * (0.05f * pocket(s)); },
        [&](const SurfacePoint& s) { return 0.45f * pocket(s); });
}

MeshData Pillow() {
    // A smaller core whose faces puff out to the block's size.
    return Surface(BLOCK - glm::vec3(0.2f), 0.08f, 20, [](const SurfacePoint& s) {
        // Falls to 0 on the face's border, so adjoining faces still meet although they puff in
        // different directions. The square root makes the rise steep near the edge.
        const float puff = (1.0f - s.uv.x * s.uv.x) * (1.0f - s.uv.y * s.uv.y);
        return s.p + s.face * (0.1f * std::sqrt(std::max(puff, 0.0f)));
    });
}

MeshData Ribbed() {
    return Surface(BLOCK, 0.3f, 32, [](const SurfacePoint& s) {
        // A whole number of ribs, here 12, keeps the cosine continuous where the angle jumps from
        // PI to -PI.
        const float angle = std::atan2(s.p.y, s.p.x);
        const float along = 1.0f - Smooth(0.78f, 0.95f, std::abs(s.p.z));
        // The tiny z keeps the vector from being zero on the flat ends, where the last factor
        // cancels the movement anyway.
        const glm::vec3 out = glm::normalize(glm::vec3(s.n.x, s.n.y, 0.0001f));
        return s.p + out * (0.035f * std::cos(angle * 12.0f) * along * (1.0f - std::abs(s.n.z)));
    });
}

MeshData Holes() {
    struct Hole {
        glm::vec3 centre;
        float radius;
    };
    std::vector<Hole> holes;
    for (int i = 0; i < 26; ++i) {
        const glm::vec3 face = FACES[static_cast<std::size_t>(i % 6)];
        holes.push_back(
            {OnFace(face, {Hash(i, 7) * 1.5f - 0.75f, Hash(i, 8) * 1.5f - 0.75f}, 0.3f), 0.07f + 0.06f * Hash(i, 9)});
    }
    auto depth = [holes](const SurfacePoint& s) {
        float d = 0.0f;
        // The deepest hole wins instead of the sum, so overlapping holes go no deeper than 0.07.
        // Distances use the unshaped point, so the dents and their colour line up.
        for (const auto& h : holes)
            d = std::max(d, 1.0f - Smooth(h.radius * 0.7f, h.radius, glm::distance(s.p, h.centre)));
        return d;
    };
    return Surface(
        BLOCK, 0.2f, 36, [&](const SurfacePoint& s) { return s.p - s.n * (0.07f * depth(s)); },
        [&](const SurfacePoint& s) { return depth(s); });
}

MeshData Stepped() {
    // Slabs of two widths stacked along the block, like a pile of biscuits.
    MeshData m;
    const float ends[] = {-0.98f, -0.6f, -0.2f, 0.2f, 0.6f, 0.98f};
    for (int i = 0; i < 5; ++i) {
        const float width = i % 2 == 0 ? 0.96f : 0.82f;
        // Narrow slabs are 0.02 longer, reaching 0.01 into the wide slab at either end, so the
        // stack has no open joints.
        const float length = ends[i + 1] - ends[i] + (i % 2 == 0 ? 0.0f : 0.02f);
        m.Append(Placed(Surface({width, width, length}, 0.07f, 6), At({0, 0, (ends[i] + ends[i + 1]) * 0.5f})));
    }
    return m;
}

MeshData Bubble() {
    // Each ball is 1.0 long and centred 0.48 out, so the two overlap by 0.04 at the middle.
    MeshData m = Placed(Surface({0.98f, 0.98f, 1.0f}, 0.49f, 12), At({0, 0, -0.48f}));
    m.Append(Placed(Surface({0.98f, 0.98f, 1.0f}, 0.49f, 12), At({0, 0, 0.48f})));
    m.Append(Placed(Surface({0.34f, 0.34f, 0.34f}, 0.17f, 8), At({0.22f, 0.36f, 0.0f})));
    return m;
}

MeshData Crystal() {
    // An eight-sided gem, flat shaded: each facet has its own vertices.
    const int sides = 8;
    // The corner radius that leaves the facets 0.48 from the axis. With the half step in `ring`,
    // corners fall at 22.5, 67.5 degrees and so on, so one facet lies flat at y = -0.48.
    const float outer = 0.48f / std::cos(PI / sides);
    const float rings[][2] = {{-0.98f, 0.5f}, {-0.7f, 1.0f}, {0.7f, 1.0f}, {0.98f, 0.5f}};
    auto ring = [&](int r, int i) {
        const float a = (static_cast<float>(i) + 0.5f) * 2.0f * PI / sides;
        return glm::vec3(std::cos(a) * outer * rings[r][1], std::sin(a) * outer * rings[r][1], rings[r][0]);
    };
    MeshData m;
    // Corners must be coplanar, convex and in order round the edge: the first three give the
    // normal and a fan from the first fills the facet. The gem surrounds the origin, so the centre
    // tells which way is out.
    auto facet = [&](std::vector<glm::vec3> corners) {
        glm::vec3 centre(0.0f);
        for (const auto& c : corners) centre += c;
        centre /= static_cast<float>(corners.size());
        glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
        if (glm::dot(n, centre) < 0.0f) n = -n;
        const auto base = static_cast<std::uint16_t>(m.vertices.size());
        for (const auto& c : corners) m.vertices.push_back({c, n, Slots(n), Occlusion(c.y, -0.48f, n)});
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            AddTriangleOutward(m, base, static_cast<std::uint16_t>(base + i), static_cast<std::uint16_t>(base + i + 1),
                               n);
    };
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < sides; ++i)
            facet({ring(r, i), ring(r, (i + 1) % sides), ring(r + 1, (i + 1) % sides), ring(r + 1, i)});
    for (int end : {0, 3}) {
        std::vector<glm::vec3> cap;
        for (int i = 0; i < sides; ++i) cap.push_back(ring(end, i));
        facet(cap);
    }
    return m;
}

}  // namespace

std::span<const SkinMaker> SpongeSkinMakers() {
    // Static, so the returned span stays valid. Names must begin with "sponge": the draw list
    // gives a face and shadow by that prefix.
    static constexpr SkinMaker MAKERS[] = {
        {"sponge_default", Default}, {"sponge_rounded", Rounded}, {"sponge_cubic", Cubic}, {"sponge_cookie", Cookie},
        {"sponge_striped", Striped}, {"sponge_dotted", Dotted},   {"sponge_jelly", Jelly}, {"sponge_waffle", Waffle},
        {"sponge_pillow", Pillow},   {"sponge_ribbed", Ribbed},   {"sponge_holes", Holes}, {"sponge_stepped", Stepped},
        {"sponge_bubble", Bubble},   {"sponge_crystal", Crystal},
    };
    return MAKERS;
}

std::vector<NamedMesh> SpongeSkins() {
    std::vector<NamedMesh> skins;
    for (const SkinMaker& m : SpongeSkinMakers()) skins.push_back({std::string(m.name), m.make()});
    return skins;
}

}  // namespace engine::meshes
