#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/SpriteBatch.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

// One named picture of an atlas: where it sits in the atlas image and its size.
struct Sprite {
    std::string name;
    std::string atlas;   // the atlas it belongs to
    Rect uv;             // 0..1 in the atlas image
    float w = 0, h = 0;  // pixels
};

// Named pictures packed into one image, as described by a JSON file made at build time:
// {"image":"skins.png","width":W,"height":H,"sprites":{"name":{"x":..,"y":..,"w":..,"h":..}}}
class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = {}) : name_(std::move(name)) {}

    // A broken description is named in one log line; the atlas then holds no pictures.
    bool Load(std::string_view json, const std::string& source);

    void Add(const std::string& spriteName, const Rect& pixels);
    // The picture of that name; none when the atlas has no such picture.
    std::optional<Sprite> Find(std::string_view spriteName) const;

    const std::string& Name() const { return name_; }
    const std::string& Image() const { return image_; }
    std::size_t Count() const { return sprites_.size(); }

    // The atlas image for drawing its pictures in the interface; null until it is read.
    TexturePtr texture;

private:
    std::string name_;
    std::string image_;
    float width_ = 1, height_ = 1;
    std::map<std::string, Rect, std::less<>> sprites_;  // in pixels
};

}  // namespace engine
