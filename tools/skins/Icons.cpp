/*
 * Paints small pictures by evaluating signed distance functions at pixel centres. A picture is a
 * list of layers, each a distance function with a colour, and Draw blends them from first to last
 * into an RGBA bitmap, so a later layer covers an earlier one. InterfaceIcons composes its layers
 * from the shape helpers and Box, joining shapes with min, clipping with max and turning outlines
 * into bands with abs. GridSilhouette gives Draw a single layer that looks up the grid cell under
 * each point. Positions and radii are in icon units, with y growing downwards.
 */
#include "Icons.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>

#include "Sdf.hpp"
#include "engine/core/HexColor.hpp"

namespace skins {

namespace {

constexpr float PI = 3.14159265f;
using Sdf = std::function<float(glm::vec2)>;  // in icon units: the icon spans -1..1

// The shape must be negative inside and positive outside. The colour is not premultiplied; its
// alpha scales the coverage in Draw.
struct Layer {
    Sdf shape;
    glm::vec4 color;
};

glm::vec4 Hex(unsigned v, float a = 1.0f) {
    return engine::RgbColor(v, a);
}

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    // h is how far along a to b the nearest point lies, clamped so that the ends become round caps
    // of radius r. The two ends must differ, since the squared length is the divisor.
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A convex or star polygon by its corners (even-odd inside test, distance to edges).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // d holds a squared distance until the return, so the loop needs no square root per edge. At
    // least one corner is required, and neighbouring corners must differ because each edge's
    // squared length is a divisor.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Each edge crossed by a ray from p towards +x flips the flag. The first test counts a
        // corner exactly level with p on one side only, so a ray through a shared corner is not
        // counted twice, and it also keeps the division from meeting a level edge.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<glm::vec2> StarCorners(float outer, float inner) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the two radii. Starting at -PI / 2 puts
        // the first tip at the top, as y points down.
        const float a = -PI / 2 + static_cast<float>(i) * PI / 5;
        const float r = i % 2 == 0 ? outer : inner;
        // The shift of 0.05 balances the star vertically: with an outer radius of 0.92 the tips
        // reach from -0.87 to about 0.79, instead of from -0.92 to 0.74. It is the same for every
        // radius, so two stars stay concentric.
        v.push_back({std::cos(a) * r, std::sin(a) * r + 0.05f});
    }
    return v;
}

float Gear(glm::vec2 p) {
    const float a = std::atan2(p.y, p.x);
    // The cosine peaks eight times round the circle, which gives eight teeth reaching 0.82 with
    // gaps at 0.66. The radius jumps at a tooth's sides, so there the result is not a true
    // distance and those sides get no smoothing.
    const float tooth = std::cos(a * 8.0f) > 0.2f ? 0.16f : 0.0f;
    const float ring = glm::length(p) - (0.66f + tooth);
    // Negating the inner circle and taking the max cuts a hole of radius 0.26 out of the middle.
    return std::max(ring, -(glm::length(p) - 0.26f));
}

engine::Bitmap Draw(const std::vector<Layer>& layers, int size) {
    engine::Bitmap img;
    img.width = img.height = size;
    img.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    const float pixel = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre: at size 96 a pixel is about 0.0208 units wide, so
            // column 0 sits at about -0.9896.
            const glm::vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                              (static_cast<float>(y) + 0.5f) * pixel - 1.0f);
            glm::vec4 out(0.0f);  // premultiplied
            for (const auto& l : layers) {
                // Turns distance into antialiased coverage over one pixel's width: half a pixel
                // inside gives 1, on the outline 0.5, half a pixel outside 0. This relies on
                // shapes measuring distance in icon units.
                const float cover = std::clamp(0.5f - l.shape(p) / pixel, 0.0f, 1.0f) * l.color.a;
                out = glm::vec4(glm::vec3(l.color) * cover, cover) + out * (1.0f - cover);
            }
            std::uint8_t* o = &img.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // The bitmap stores straight alpha, so the colour is divided by the alpha again;
            // untouched pixels become clear black without dividing by zero.
            const glm::vec3 rgb = out.a > 0.0f ? glm::vec3(out) / out.a : glm::vec3(0.0f);
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f + 0.5f);
            o[3] = static_cast<std::uint8_t>(std::clamp(out.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return img;
}

}  // namespace

std::vector<NamedImage> InterfaceIcons(int size) {
    const auto star = StarCorners(0.92f, 0.4f), starInner = StarCorners(0.72f, 0.3f);
    const glm::vec4 white = Hex(0xffffff), ink = Hex(0x3a3550), gold = Hex(0xffc83d), goldDark = Hex(0xe09a1a);
    std::vector<NamedImage> icons;
    // Draw runs before add returns, so layers may hold references to the local stars.
    auto add = [&](const char* name, std::vector<Layer> layers) { icons.push_back({name, Draw(layers, size)}); };
    add("UiStar", {{[&](glm::vec2 p) { return Polygon(p, star); }, goldDark},
                   {[&](glm::vec2 p) { return Polygon(p, starInner); }, gold}});
    add("UiStarEmpty", {{[&](glm::vec2 p) { return Polygon(p, star); }, Hex(0x9a96ad)},
                        {[&](glm::vec2 p) { return Polygon(p, starInner); }, Hex(0xdedbe8)}});
    add("UiTogglerOn", {{[](glm::vec2 p) {
                             // A corner radius equal to the half height makes the track a capsule.
                             // The knob at 0.44 with radius 0.38 ends at 0.82, which leaves the
                             // same 0.1 border at the side as above and below.
                             return Box(p, {0, 0}, {0.92f, 0.48f}, 0.48f);
                         },
                         Hex(0x3fc47a)},
                        {[](glm::vec2 p) {
                             return Circle(p, {0.44f, 0}, 0.38f);
                         },
                         white}});
    add("UiTogglerOff", {{[](glm::vec2 p) {
                              return Box(p, {0, 0}, {0.92f, 0.48f}, 0.48f);
                          },
                          Hex(0xb9b5c8)},
                         {[](glm::vec2 p) {
                              return Circle(p, {-0.44f, 0}, 0.38f);
                          },
                          white}});
    add("UiCoin", {{[](glm::vec2 p) {
                        return Circle(p, {0, 0}, 0.9f);
                    },
                    goldDark},
                   {[](glm::vec2 p) {
                        return Circle(p, {0, -0.04f}, 0.78f);
                    },
                    gold},
                   {[](glm::vec2 p) {
                        // The abs turns the circle's outline into a band reaching 0.07 to either
                        // side, from radius 0.43 to 0.57.
                        return std::abs(Circle(p, {0, -0.04f}, 0.5f)) - 0.07f;
                    },
                    goldDark}});
    add("UiGear", {{[](glm::vec2 p) { return Gear(p); }, ink}});
    add("UiShop", {{[](glm::vec2 p) {
                        // The handle is a full ring; the body starts at y = -0.3 and hides its
                        // lower half, both being the same ink.
                        return std::abs(Circle(p, {0, -0.28f}, 0.32f)) - 0.09f;
                    },
                    ink},
                   {[](glm::vec2 p) {
                        return Box(p, {0, 0.28f}, {0.72f, 0.58f}, 0.16f);
                    },
                    ink},
                   {[](glm::vec2 p) {
                        return Circle(p, {-0.3f, 0.05f}, 0.08f);
                    },
                    white},
                   {[](glm::vec2 p) {
                        return Circle(p, {0.3f, 0.05f}, 0.08f);
                    },
                    white}});
    add("UiGallery", {{[](glm::vec2 p) {
                           return Box(p, {0, 0}, {0.86f, 0.7f}, 0.14f);
                       },
                       ink},
                      {[](glm::vec2 p) {
                           return Box(p, {0, 0}, {0.7f, 0.54f}, 0.06f);
                       },
                       white},
                      {[](glm::vec2 p) {
                           // The max clips the hill to the white panel, so its corners cannot
                           // spill over the panel's rounded ones.
                           return std::max(Polygon(p, {{-0.7f, 0.54f}, {-0.2f, -0.1f}, {0.25f, 0.54f}}),
                                           Box(p, {0, 0}, {0.7f, 0.54f}, 0.06f));
                       },
                       ink},
                      {[](glm::vec2 p) {
                           return std::max(Polygon(p, {{0.0f, 0.54f}, {0.35f, 0.1f}, {0.7f, 0.54f}}),
                                           Box(p, {0, 0}, {0.7f, 0.54f}, 0.06f));
                       },
                       ink},
                      {[](glm::vec2 p) {
                           return Circle(p, {0.38f, -0.25f}, 0.13f);
                       },
                       gold}});
    add("UiVideo", {{[](glm::vec2 p) {
                         return Box(p, {0, 0}, {0.9f, 0.66f}, 0.22f);
                     },
                     Hex(0xff5a6e)},
                    {[](glm::vec2 p) {
                         return Polygon(p, {{-0.26f, -0.36f}, {0.42f, 0.0f}, {-0.26f, 0.36f}});
                     },
                     white}});
    add("UiClose", {{[](glm::vec2 p) {
                         return Circle(p, {0, 0}, 0.9f);
                     },
                     Hex(0xff5a6e)},
                    {[](glm::vec2 p) {
                         return std::min(Segment(p, {-0.38f, -0.38f}, {0.38f, 0.38f}, 0.11f),
                                         Segment(p, {-0.38f, 0.38f}, {0.38f, -0.38f}, 0.11f));
                     },
                     white}});
    add("UiChest", {{[](glm::vec2 p) {
                         return Box(p, {0, 0.18f}, {0.86f, 0.58f}, 0.12f);
                     },
                     Hex(0x9a5a2e)},
                    {[](glm::vec2 p) {
                         return Box(p, {0, -0.42f}, {0.86f, 0.3f}, 0.2f);
                     },
                     Hex(0xc27a3e)},
                    {[](glm::vec2 p) {
                         // This strip spans y from -0.17 to -0.03 and so covers the lid's lower
                         // edge at -0.12. It must come after both wooden parts.
                         return Box(p, {0, -0.1f}, {0.86f, 0.07f}, 0.0f);
                     },
                     gold},
                    {[](glm::vec2 p) {
                         return Box(p, {0, 0.02f}, {0.16f, 0.2f}, 0.06f);
                     },
                     gold},
                    {[](glm::vec2 p) {
                         return Circle(p, {0, 0.04f}, 0.05f);
                     },
                     Hex(0x5a3418)}});
    return icons;
}

engine::Bitmap GridSilhouette(const std::vector<std::vector<int>>& cells, int size) {
    const int rows = static_cast<int>(cells.size());
    int columns = 0;
    // Rows may differ in length; the longest sets the width and the missing cells count as empty.
    for (const auto& r : cells) columns = std::max(columns, static_cast<int>(r.size()));
    std::vector<Layer> layers;
    if (rows > 0 && columns > 0) {
        // The longer side fills 1.9 of the 2 units and the other is centred: 3 rows of 5 give
        // cells of 0.38 and an origin of (-0.95, -0.57).
        const float cell = 1.9f / static_cast<float>(std::max(rows, columns));
        const glm::vec2 origin(-cell * static_cast<float>(columns) * 0.5f, -cell * static_cast<float>(rows) * 0.5f);
        // Copies the grid, and the layer copies this lambda in turn, so the stored shape depends
        // on no reference to the argument.
        auto filled = [cells](int r, int c) {
            return r >= 0 && r < static_cast<int>(cells.size()) && c >= 0 &&
                   c < static_cast<int>(cells[static_cast<std::size_t>(r)].size()) &&
                   cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 0;
        };
        layers.push_back({[=](glm::vec2 p) {
                              const glm::vec2 q = (p - origin) / cell;
                              const int c = static_cast<int>(std::floor(q.x)), r = static_cast<int>(std::floor(q.y));
                              // Empty cells and points off the grid return a distance large enough
                              // for zero coverage.
                              if (!filled(r, c)) return 1.0f;
                              const glm::vec2 centre = origin + (glm::vec2(c, r) + 0.5f) * cell;
                              // A half size of 0.46 cells leaves a gap of 0.08 cells between
                              // neighbours.
                              return Box(p, centre, glm::vec2(cell * 0.46f), cell * 0.12f);
                          },
                          Hex(0x5b5f78, 0.9f)});
    }
    // With no rows or no columns the layer list is empty and the picture comes out fully
    // transparent.
    return Draw(layers, size);
}

}  // namespace skins
