#include "engine/ui/TextLayout.hpp"

#include <algorithm>

#include "engine/ui/Utf8.hpp"

namespace engine {
namespace {

const Glyph* GlyphOrFallback(const UiAtlas& atlas, char32_t cp) {
    if (const Glyph* g = atlas.FindGlyph(cp)) return g;
    return atlas.FindGlyph(U'?');
}

float LineHeight(const UiAtlas& atlas) {
    return atlas.Ascent() - atlas.Descent() + atlas.LineGap();
}

// Width of the line starting at `i` (up to "\n" or the end), at the baked size.
float LineWidth(const UiAtlas& atlas, std::string_view s, std::size_t i) {
    float width = 0;
    char32_t previous = 0;
    while (i < s.size()) {
        const char32_t cp = NextCodepoint(s, i);
        if (cp == U'\n') break;
        if (previous) width += atlas.Kerning(previous, cp);
        if (const Glyph* g = GlyphOrFallback(atlas, cp)) width += g->advance;
        previous = cp;
    }
    return width;
}

}  // namespace

glm::vec2 MeasureText(const UiAtlas& atlas, std::string_view s, float size) {
    const float k = size / LineHeight(atlas);
    float widest = 0;
    int lines = 1;
    std::size_t i = 0;
    widest = LineWidth(atlas, s, 0);
    while (i < s.size()) {
        if (NextCodepoint(s, i) == U'\n') {
            ++lines;
            widest = std::max(widest, LineWidth(atlas, s, i));
        }
    }
    return {widest * k, static_cast<float>(lines) * size};
}

float FittedTextSize(const UiAtlas& atlas, std::string_view s, const Rect& rect, const TextStyle& style) {
    if (!style.shrinkToFit) return style.size;
    const glm::vec2 m = MeasureText(atlas, s, style.size);
    float size = style.size;
    if (m.x > rect.w && m.x > 0) size = std::min(size, style.size * rect.w / m.x);
    if (m.y > rect.h && m.y > 0) size = std::min(size, style.size * rect.h / m.y);
    // Never below the smallest size, and never above the style's own: shrinking never grows a label.
    return std::max(size, std::min(style.minSize, style.size));
}

void DrawText(const UiAtlas& atlas, std::string_view s, const Rect& rect, const TextStyle& style, SpriteBatch& batch) {
    const float size = FittedTextSize(atlas, s, rect, style);
    const float k = size / LineHeight(atlas);
    const glm::vec2 m = MeasureText(atlas, s, size);
    float top = rect.y;
    if (style.valign == TextVAlign::Middle)
        top = rect.y + (rect.h - m.y) * 0.5f;
    else if (style.valign == TextVAlign::Bottom)
        top = rect.y + rect.h - m.y;
    std::size_t i = 0;
    float baseline = top + atlas.Ascent() * k;
    bool lineStart = true;
    float pen = 0;
    char32_t previous = 0;
    while (i <= s.size()) {
        if (lineStart) {
            const float w = LineWidth(atlas, s, i) * k;
            pen = rect.x;
            if (style.align == TextAlign::Center)
                pen = rect.x + (rect.w - w) * 0.5f;
            else if (style.align == TextAlign::Right)
                pen = rect.x + rect.w - w;
            lineStart = false;
            previous = 0;
        }
        if (i == s.size()) break;
        const char32_t cp = NextCodepoint(s, i);
        if (cp == U'\n') {
            baseline += size;
            lineStart = true;
            continue;
        }
        if (previous) pen += atlas.Kerning(previous, cp) * k;
        previous = cp;
        const Glyph* g = GlyphOrFallback(atlas, cp);
        if (!g) continue;
        if (g->w > 0 && g->h > 0)
            batch.AddQuad({pen + g->xoff * k, baseline + g->yoff * k, g->w * k, g->h * k}, g->uv, style.color, true);
        pen += g->advance * k;
    }
}

}  // namespace engine
