/*
 * Draws the icon pixel by pixel, back to front: sky gradient, shadow, then the sponge picture
 * blended on top, with the rounded square's edge going into alpha. Sample reads the sponge at
 * fractional positions, so its size need not match the icon's.
 */
#include "AppIcon.hpp"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "Sdf.hpp"

namespace skins {

namespace {

// The page's sky, top and bottom (web/index.html paints the same gradient).
constexpr glm::vec3 SKY_TOP(0x78 / 255.0f, 0xbd / 255.0f, 0xf7 / 255.0f);
constexpr glm::vec3 SKY_BOTTOM(0xcc / 255.0f, 0xe8 / 255.0f, 0xfc / 255.0f);

// u and v run from 0 to 1 across the picture. The half-pixel shift puts whole numbers on pixel
// centres: u = 0.5 on a width of 4 gives x = 1.5, an even mix of pixels 1 and 2.
glm::vec4 Sample(const engine::Bitmap& img, float u, float v) {
    // Bilinear, premultiplied so transparent edges do not darken.
    const float x = u * static_cast<float>(img.width) - 0.5f, y = v * static_cast<float>(img.height) - 0.5f;
    // floor, not a plain cast: x = -0.5 must give x0 = -1 and fx = 0.5, where truncation would
    // give a negative weight.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    glm::vec4 sum(0.0f);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            // Neighbours beyond the border repeat the edge pixel. The picture must be at least one
            // pixel in each direction.
            const int sx = std::clamp(x0 + dx, 0, img.width - 1), sy = std::clamp(y0 + dy, 0, img.height - 1);
            const std::size_t i =
                (static_cast<std::size_t>(sy) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(sx)) * 4;
            const float a = img.rgba[i + 3] / 255.0f;
            const glm::vec4 c(img.rgba[i] / 255.0f * a, img.rgba[i + 1] / 255.0f * a, img.rgba[i + 2] / 255.0f * a, a);
            sum += c * (dx ? fx : 1.0f - fx) * (dy ? fy : 1.0f - fy);
        }
    return sum;
}

}  // namespace

engine::Bitmap AppIcon(const engine::Bitmap& sponge, int size) {
    engine::Bitmap out;
    out.width = out.height = size;
    out.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const float s = static_cast<float>(size);
    const float spongeSide = 0.8f * s, spongeTop = 0.08f * s;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / s - 0.5f, (static_cast<float>(y) + 0.5f) / s - 0.5f);
            // Inside the rounded square, with a one-pixel soft edge.
            const float coverage = std::clamp(0.5f - Box(p, glm::vec2(0.0f), glm::vec2(0.5f), 0.2f) * s, 0.0f, 1.0f);
            // Skipped pixels keep their initial zeros and stay fully transparent.
            if (coverage <= 0.0f) continue;
            glm::vec3 c = glm::mix(SKY_TOP, SKY_BOTTOM, p.y + 0.5f);
            // A soft oval shadow where the block stands.
            const glm::vec2 e = (p - glm::vec2(0.0f, 0.3f)) / glm::vec2(0.3f, 0.07f);
            // The darkening is 22% at the oval's centre and fades to none at its rim; the clamp
            // stops it from brightening pixels outside.
            c *= 1.0f - 0.22f * std::clamp(1.0f - glm::dot(e, e), 0.0f, 1.0f);
            const float u = (static_cast<float>(x) + 0.5f - (s - spongeSide) / 2) / spongeSide;
            const float v = (static_cast<float>(y) + 0.5f - spongeTop) / spongeSide;
            // Without this test, Sample's clamping would smear the sponge's edge pixels over the
            // rest of the icon.
            if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                const glm::vec4 b = Sample(sponge, u, v);
                // b is already multiplied by its alpha, so only the background is scaled.
                c = glm::vec3(b) + c * (1.0f - b.a);
            }
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k)
                out.rgba[i + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            // The colour is stored without multiplying by coverage, the same straight alpha that
            // Sample expects in its input.
            out.rgba[i + 3] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
        }
    return out;
}

}  // namespace skins
