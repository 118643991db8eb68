#include "engine/render/SpriteBatch.hpp"

#include <algorithm>

namespace engine {

void SpriteBatch::Reserve(std::size_t quads) {
    vertices_.reserve(quads * 4);
    indices_.reserve(quads * 6);
}

void SpriteBatch::AddQuad(const Rect& s, const Rect& uv, const glm::vec4& color, bool distanceField) {
    const float df = distanceField ? 1.0f : 0.0f;
    if (vertices_.size() + 4 > 65535) return;  // 16-bit indices: the frame is full
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.push_back({{s.x, s.y}, {uv.x, uv.y}, color, df});
    vertices_.push_back({{s.x + s.w, s.y}, {uv.x + uv.w, uv.y}, color, df});
    vertices_.push_back({{s.x, s.y + s.h}, {uv.x, uv.y + uv.h}, color, df});
    vertices_.push_back({{s.x + s.w, s.y + s.h}, {uv.x + uv.w, uv.y + uv.h}, color, df});
    for (int i : {0, 2, 1, 1, 2, 3}) indices_.push_back(static_cast<std::uint16_t>(base + i));
}

void SpriteBatch::AddGradient(const Rect& s, const Rect& uv, const glm::vec4& top, const glm::vec4& bottom) {
    AddQuad(s, uv, top);
    if (vertices_.size() < 4) return;
    vertices_[vertices_.size() - 2].color = bottom;
    vertices_[vertices_.size() - 1].color = bottom;
}

void SpriteBatch::AddSliced(const Rect& s, const Rect& uv, float border, float ubx, float uby, const glm::vec4& color) {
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
