#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct SpriteVertex {
    glm::vec2 position;  // pixels, origin top-left
    glm::vec2 uv;
    glm::vec4 color;
    float distanceField;  // 1: the atlas holds a distance field (text), 0: coverage
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size

    bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// Screen-space quads over one texture atlas; drawn in one call, in submission order.
class SpriteBatch {
public:
    void Reserve(std::size_t quads);
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    void AddQuad(const Rect& screen, const Rect& uv, const glm::vec4& color, bool distanceField = false);
    // A quad fading from `top` to `bottom` (backgrounds).
    void AddGradient(const Rect& screen, const Rect& uv, const glm::vec4& top, const glm::vec4& bottom);
    // Nine-slice: `border` pixels of the image stay unscaled at each edge (`uvBorder` the
    // same border in uv units). Borders shrink evenly when the rect is smaller than both.
    void AddSliced(const Rect& screen, const Rect& uv, float border, float uvBorderX, float uvBorderY,
                   const glm::vec4& color);

    const std::vector<SpriteVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& Indices() const { return indices_; }

private:
    std::vector<SpriteVertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

}  // namespace engine
