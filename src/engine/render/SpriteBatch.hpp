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

class Texture;

// A run of quads drawn from one texture (null: the interface atlas).
struct SpriteCommand {
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Screen-space quads, drawn in submission order: one draw call per run of quads that share
// a texture. Indices are 32-bit, so a frame holds every quad it is given (16-bit ones would
// end it at 65,535 vertices, dropping the rest of the interface without a word). Quads may be clipped to a rectangle
// (cut with their uv, all quads being axis-aligned), which keeps scroll views in one call.
class SpriteBatch {
public:
    void Reserve(std::size_t quads, std::size_t commands = 32);
    void Clear() {
        vertices_.clear();
        indices_.clear();
        commands_.clear();
        texture_ = nullptr;
        clipping_ = false;
    }
    // Quads added from now on sample this texture (null: the interface atlas).
    void SetTexture(const Texture* texture) { texture_ = texture; }
    const Texture* CurrentTexture() const { return texture_; }
    // Quads added from now on are cut to the rectangle.
    void SetClip(const Rect& clip) {
        clip_ = clip;
        clipping_ = true;
    }
    void ClearClip() { clipping_ = false; }
    bool Clipping() const { return clipping_; }
    const Rect& Clip() const { return clip_; }
    void AddQuad(const Rect& screen, const Rect& uv, const glm::vec4& color, bool distanceField = false);
    // A quad fading from `top` to `bottom` (backgrounds).
    void AddGradient(const Rect& screen, const Rect& uv, const glm::vec4& top, const glm::vec4& bottom);
    // Nine-slice: `border` pixels of the image stay unscaled at each edge (`uvBorder` the
    // same border in uv units). Borders shrink evenly when the rect is smaller than both.
    void AddSliced(const Rect& screen, const Rect& uv, float border, float uvBorderX, float uvBorderY,
                   const glm::vec4& color);

    const std::vector<SpriteVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<SpriteCommand>& Commands() const { return commands_; }

private:
    std::vector<SpriteVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SpriteCommand> commands_;
    const Texture* texture_ = nullptr;
    Rect clip_;
    bool clipping_ = false;
};

}  // namespace engine
