/*
 * Keeps pixel rectangles by picture name and converts them to texture coordinates on lookup. Load
 * empties the table before checking the JSON, then fills it through Add. Find divides by the image
 * size Load stored, which starts as 1 x 1.
 */
#include "engine/render/SpriteAtlas.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace engine {

bool SpriteAtlas::Load(std::string_view json, const std::string& source) {
    sprites_.clear();
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // tests first.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    const bool shaped = !doc.is_discarded() && doc.is_object() && doc.contains("sprites") &&
                        doc["sprites"].is_object() && doc.value("width", 0) > 0 && doc.value("height", 0) > 0;
    if (!shaped) {
        Log::Errorf("{}: expected {{\"image\",\"width\",\"height\",\"sprites\":{{name:{{x,y,w,h}}}}}}", source);
        return false;
    }
    image_ = doc.value("image", std::string());
    width_ = static_cast<float>(doc["width"].get<int>());
    height_ = static_cast<float>(doc["height"].get<int>());
    for (const auto& [key, s] : doc["sprites"].items()) {
        if (!s.is_object()) continue;
        Add(key, {s.value("x", 0.0f), s.value("y", 0.0f), s.value("w", 0.0f), s.value("h", 0.0f)});
    }
    return true;
}

void SpriteAtlas::Add(const std::string& spriteName, const Rect& pixels) {
    sprites_[spriteName] = pixels;
}

std::optional<Sprite> SpriteAtlas::Find(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    if (it == sprites_.end()) return std::nullopt;
    const Rect& p = it->second;
    // In an image 256 wide, x 64 and w 32 give uv x 0.25 and uv w 0.125.
    return Sprite{it->first, name_, {p.x / width_, p.y / height_, p.w / width_, p.h / height_}, p.w, p.h};
}

}  // namespace engine
