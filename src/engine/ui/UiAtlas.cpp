#include "engine/ui/UiAtlas.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"

namespace engine {

namespace {
std::uint64_t PairKey(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | b;
}
}  // namespace

bool UiAtlas::Load(const std::string& folder) {
    const std::string jsonPath = folder + "/ui_atlas.json";
    const std::string pngPath = folder + "/ui_atlas.png";
    std::string error;
    const auto text = Files().ReadFile(jsonPath, &error);
    if (!text) {
        Log::Errorf("{}: cannot open the interface atlas ({})", jsonPath, error);
        return false;
    }
    // The image has one channel: decoded as it is, then made the atlas's pixels in one pass.
    int width = 0, height = 0;
    const DecodedPixels coverage = ReadPngChannel(pngPath, width, height);
    if (!coverage) return false;
    return Load(*text, width, height, coverage.get(), 1, jsonPath);
}

bool UiAtlas::Load(std::string_view text, const Bitmap& image, const std::string& name) {
    if (image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        Log::Errorf("{}: the atlas image holds fewer pixels than its size", name);
        return false;
    }
    return Load(text, image.width, image.height, image.rgba.data(), 4, name);
}

bool UiAtlas::Load(std::string_view text, int width, int height, const std::uint8_t* coverage, std::size_t step,
                   const std::string& name) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("font") || !doc.contains("sprites")) {
        Log::Errorf("{}: not an interface atlas description", name);
        return false;
    }
    const float w = doc.value("width", 0.0f), h = doc.value("height", 0.0f);
    if (w != static_cast<float>(width) || h != static_cast<float>(height)) {
        Log::Errorf("{}: the atlas image is {}x{}, the description says {}x{}", name, width, height, w, h);
        return false;
    }
    auto uv = [&](float x, float y, float gw, float gh) { return Rect{x / w, y / h, gw / w, gh / h}; };
    const auto& font = doc["font"];
    fontSize_ = font.value("size", 44.0f);
    ascent_ = font.value("ascent", fontSize_ * 0.8f);
    descent_ = font.value("descent", -fontSize_ * 0.2f);
    lineGap_ = font.value("lineGap", 0.0f);
    glyphs_.clear();
    kerning_.clear();
    sprites_.clear();
    for (const auto& g : font.value("glyphs", nlohmann::json::array())) {
        if (!g.is_array() || g.size() != 8) continue;
        Glyph glyph;
        glyph.w = g[3].get<float>();
        glyph.h = g[4].get<float>();
        glyph.uv = uv(g[1].get<float>(), g[2].get<float>(), glyph.w, glyph.h);
        glyph.xoff = g[5].get<float>();
        glyph.yoff = g[6].get<float>();
        glyph.advance = g[7].get<float>();
        glyphs_[g[0].get<char32_t>()] = glyph;
    }
    for (const auto& k : font.value("kerning", nlohmann::json::array()))
        if (k.is_array() && k.size() == 3)
            kerning_[PairKey(k[0].get<char32_t>(), k[1].get<char32_t>())] = k[2].get<float>();
    for (const auto& [key, s] : doc["sprites"].items()) {
        SpriteFrame f;
        f.w = s.value("w", 0.0f);
        f.h = s.value("h", 0.0f);
        f.border = s.value("border", 0.0f);
        f.uv = uv(s.value("x", 0.0f), s.value("y", 0.0f), f.w, f.h);
        sprites_[key] = f;
    }
    if (auto it = sprites_.find("white"); it != sprites_.end()) {
        // Sample the middle of the white frame so filtering never reaches its edge.
        white_ = it->second;
        white_.uv = {it->second.uv.x + it->second.uv.w * 0.5f, it->second.uv.y + it->second.uv.h * 0.5f, 0, 0};
    }
    // The image holds one channel: coverage or distance becomes the alpha of white.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels_.width = width;
    pixels_.height = height;
    pixels_.rgba.resize(count * 4);
    std::uint8_t* out = pixels_.rgba.data();
    for (std::size_t i = 0; i < count; ++i, out += 4, coverage += step) {
        out[0] = out[1] = out[2] = 255;
        out[3] = *coverage;
    }
    return true;
}

const Glyph* UiAtlas::FindGlyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float UiAtlas::Kerning(char32_t a, char32_t b) const {
    auto it = kerning_.find(PairKey(a, b));
    return it == kerning_.end() ? 0.0f : it->second;
}

const SpriteFrame* UiAtlas::FindSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace engine
