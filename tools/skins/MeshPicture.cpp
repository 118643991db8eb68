/*
 * Rasterises a mesh on the CPU into a small square picture. RenderMesh moves the vertices into
 * camera space and colours them, fits their bounds to the frame, fills the triangles into a depth
 * and a colour buffer at three times the size, then averages each block of samples into one pixel.
 * The projection is parallel: depth decides only which surface is in front and never changes its
 * size.
 */
#include "MeshPicture.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

namespace skins {

namespace {
// Samples per pixel along each side, so a pixel averages nine. A 128 pixel picture is rasterised
// at 384 by 384.
constexpr int SUPERSAMPLE = 3;

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

engine::Bitmap RenderMesh(const engine::MeshData& mesh, const SlotColors& colors, int size, bool silhouette) {
    const int big = size * SUPERSAMPLE;
    const glm::mat4 view = glm::lookAt(glm::vec3(4.2f, 5.0f, -6.0f), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    const glm::vec3 light = glm::normalize(glm::vec3(0.5f, 1.0f, -0.7f));

    struct Projected {
        glm::vec3 p;  // x, y in view units, z towards the viewer
        glm::vec4 color;
    };
    std::vector<Projected> points;
    points.reserve(mesh.vertices.size());
    // Starts inside out so that the first vertex sets both bounds.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = glm::vec3(view * glm::vec4(v.position, 1.0f));
        glm::vec4 base(0.0f);
        for (int s = 0; s < 4; ++s) base += colors[static_cast<std::size_t>(s)] * v.slotWeights[s];
        // Light adds to a floor of 0.74, and faces turned away from it stay at that floor.
        // Occlusion 1 leaves the result alone and 0 scales it by 0.55, so the darkest shade is
        // about 0.41.
        const float diffuse = 0.74f + 0.26f * std::max(0.0f, glm::dot(v.normal, light));
        const float shade = diffuse * (0.55f + 0.45f * v.occlusion);
        // Alpha stays 1 here even for a silhouette, whose opacity is applied once at the end.
        points.push_back({p, glm::vec4(silhouette ? glm::vec3(colors[0]) : glm::vec3(base) * shade, 1.0f)});
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    // Fit the mesh into the picture with a margin, keeping its proportions.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y) * 1.12f;
    const glm::vec2 centre = (lo + hi) * 0.5f;
    auto toPixel = [&](const glm::vec3& p) {
        const float side = static_cast<float>(big);
        // The y difference is reversed because view space points up while picture rows run down.
        return glm::vec3((p.x - centre.x) / extent * side + side * 0.5f, (centre.y - p.y) / extent * side + side * 0.5f,
                         p.z);
    };

    // The camera looks along -z, so a larger z is nearer; the buffer starts at the lowest value
    // for any surface to win.
    std::vector<float> depth(static_cast<std::size_t>(big * big), -std::numeric_limits<float>::max());
    std::vector<glm::vec4> color(static_cast<std::size_t>(big * big), glm::vec4(0.0f));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Projected& A = points[mesh.indices[t]];
        const Projected& B = points[mesh.indices[t + 1]];
        const Projected& C = points[mesh.indices[t + 2]];
        const glm::vec3 a = toPixel(A.p), b = toPixel(B.p), c = toPixel(C.p);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Skips triangles seen edge-on, whose area would be the divisor below.
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // The weights are signed areas divided by the triangle's own signed area, so they
                // are positive inside for either winding. Back faces are therefore drawn too, and
                // the depth test hides them behind nearer ones.
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                // A weight of exactly zero passes, so triangles sharing an edge leave no seam
                // between them.
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                const std::size_t i = static_cast<std::size_t>(y * big + x);
                if (z <= depth[i]) continue;
                depth[i] = z;
                color[i] = w0 * A.color + w1 * B.color + w2 * C.color;
            }
    }

    engine::Bitmap image;
    image.width = image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < SUPERSAMPLE; ++sy)
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    const glm::vec4& c =
                        color[static_cast<std::size_t>((y * SUPERSAMPLE + sy) * big + x * SUPERSAMPLE + sx)];
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);  // premultiplied while averaging
                }
            sum /= static_cast<float>(SUPERSAMPLE * SUPERSAMPLE);
            // Dividing by the alpha keeps edge pixels from darkening: with 3 of 9 samples covered
            // the colour stays whole and only the alpha drops to a third.
            const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            std::uint8_t* out = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            out[0] = Byte(rgb.r);
            out[1] = Byte(rgb.g);
            out[2] = Byte(rgb.b);
            // A silhouette's first colour also carries the opacity: 0.85 becomes 217 where all
            // samples are covered.
            out[3] = Byte(sum.a * (silhouette ? colors[0].a : 1.0f));
        }
    return image;
}

}  // namespace skins
