#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/ImageFile.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/UiAtlasTable.hpp"

namespace engine {

struct Glyph {
    Rect uv;  // in the atlas, 0..1
    float w = 0, h = 0;
    float xoff = 0, yoff = 0;  // from the pen position on the baseline, at the baked size
    float advance = 0;
};

class GlyphCache;

struct SpriteFrame {
    Rect uv;
    float w = 0, h = 0;  // pixels in the atlas
    float border = 0;    // nine-slice border in pixels; 0 = not sliced
};

// The interface atlas made at build time: font glyphs (distance fields) and sprites.
// Characters it lacks come from the run-time glyph cache.
class UiAtlas {
public:
    // Reads ui_atlas.table and ui_atlas.png from the folder. On a missing or broken file
    // it logs one line naming the file and returns false; the atlas then stays empty,
    // sprites draw as plain quads and every character comes from the glyph cache.
    bool Load(const std::string& folder);
    // Takes the table; `image` is the one-channel atlas read as RGBA.
    bool Load(const UiAtlasTable& table, const Bitmap& image, const std::string& name);

    const Glyph* FindGlyph(char32_t cp) const;
    float Kerning(char32_t a, char32_t b) const;
    const SpriteFrame* FindSprite(std::string_view name) const;
    // Always present: a white frame for plain quads (the atlas's own, or the fallback).
    const SpriteFrame& White() const { return white_; }

    // Characters the baked glyphs lack come from this run-time cache (null: none; they
    // then draw as boxes). The cache must outlive the atlas's use.
    void SetGlyphCache(GlyphCache* cache) { cache_ = cache; }
    GlyphCache* Glyphs() const { return cache_; }

    float FontSize() const { return fontSize_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineGap() const { return lineGap_; }
    const Bitmap& Pixels() const { return pixels_; }
    // The image once the GPU holds it: its size stays known, its pixels are let go.
    void ReleasePixels() { pixels_.rgba = {}; }
    // Changes with every table taken, to a number no atlas had before: text laid out with
    // the glyphs of an earlier table is laid out again.
    std::uint64_t LoadSerial() const { return loadSerial_; }

private:
    // `coverage` holds width * height values, `step` bytes apart.
    bool Load(const UiAtlasTable& table, int width, int height, const std::uint8_t* coverage, std::size_t step,
              const std::string& name);

    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
    std::map<std::string, SpriteFrame, std::less<>> sprites_;
    SpriteFrame white_{{0, 0, 1, 1}, 1, 1, 0};
    float fontSize_ = 44, ascent_ = 36, descent_ = -10, lineGap_ = 0;
    Bitmap pixels_;
    GlyphCache* cache_ = nullptr;
    std::uint64_t loadSerial_ = 0;
};

}  // namespace engine
