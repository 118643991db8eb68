/*
 * Turns rectangles into four vertices and six indices each, and grows the list of draw commands as
 * the texture changes. Gradients and nine-slices go through AddQuad, so clipping and batching
 * happen in one place. The texture and clip set beforehand apply to each quad as it is added, so
 * they must be set first.
 */
#include "engine/render/SpriteBatch.hpp"

#include <algorithm>

namespace engine {

void SpriteBatch::Reserve(std::size_t quads, std::size_t commands) {
    vertices_.reserve(quads * 4);
    indices_.reserve(quads * 6);
    commands_.reserve(commands);
}

void SpriteBatch::AddQuad(const Rect& screen, const Rect& uvIn, const glm::vec4& color, bool distanceField) {
    const float df = distanceField ? 1.0f : 0.0f;
    Rect s = screen, uv = uvIn;
    // The uv is cut in proportion: x 0 to 100 with uv 0 to 1, clipped from x = 25, keeps uv 0.25
    // to 1. A quad wholly outside adds nothing.
    if (clipping_) {
        const float x0 = std::max(s.x, clip_.x), y0 = std::max(s.y, clip_.y);
        const float x1 = std::min(s.x + s.w, clip_.x + clip_.w), y1 = std::min(s.y + s.h, clip_.y + clip_.h);
        if (x1 <= x0 || y1 <= y0) return;
        if (s.w > 0 && s.h > 0) {
            const float ku = uv.w / s.w, kv = uv.h / s.h;
            uv = {uv.x + (x0 - s.x) * ku, uv.y + (y0 - s.y) * kv, (x1 - x0) * ku, (y1 - y0) * kv};
        }
        s = {x0, y0, x1 - x0, y1 - y0};
    }
    // Must run before the indices are pushed, since their current count becomes the run's start.
    // Returning to an earlier texture opens a new run, which preserves the overlap order.
    if (commands_.empty() || commands_.back().texture != texture_)
        commands_.push_back({texture_, static_cast<std::uint32_t>(indices_.size()), 0});
    commands_.back().indexCount += 6;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({{s.x, s.y}, {uv.x, uv.y}, color, df});
    vertices_.push_back({{s.x + s.w, s.y}, {uv.x + uv.w, uv.y}, color, df});
    vertices_.push_back({{s.x, s.y + s.h}, {uv.x, uv.y + uv.h}, color, df});
    vertices_.push_back({{s.x + s.w, s.y + s.h}, {uv.x + uv.w, uv.y + uv.h}, color, df});
    for (std::uint32_t i : {0u, 2u, 1u, 1u, 2u, 3u}) indices_.push_back(base + i);
}

void SpriteBatch::AddGradient(const Rect& s, const Rect& uv, const glm::vec4& top, const glm::vec4& bottom) {
    const std::size_t before = vertices_.size();
    AddQuad(s, uv, top);
    // A quad clipped away adds no vertices, and recolouring would then hit the previous quad.
    // AddQuad pushes the bottom corners last.
    if (vertices_.size() != before + 4) return;
    vertices_[vertices_.size() - 2].color = bottom;
    vertices_[vertices_.size() - 1].color = bottom;
}

void SpriteBatch::AddSliced(const Rect& s, const Rect& uv, float border, float ubx, float uby, const glm::vec4& color) {
    // With border 20 and width 30, b is 15 and k 0.75, so the uv borders shrink too and the empty
    // middle column is skipped.
    const float b = std::min({border, s.w * 0.5f, s.h * 0.5f});
    const float k = border > 0 ? b / border : 0.0f;
    const float xs[4] = {s.x, s.x + b, s.x + s.w - b, s.x + s.w};
    const float ys[4] = {s.y, s.y + b, s.y + s.h - b, s.y + s.h};
    const float us[4] = {uv.x, uv.x + ubx * k, uv.x + uv.w - ubx * k, uv.x + uv.w};
    const float vs[4] = {uv.y, uv.y + uby * k, uv.y + uv.h - uby * k, uv.y + uv.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                    {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
        }
}

}  // namespace engine
