#include "engine/ui/TextLayout.hpp"

#include <algorithm>
#include <bitset>
#include <vector>

#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/Utf8.hpp"

namespace engine {
namespace {

// Which characters have been drawn as a box, one bit each: counting never allocates.
struct Boxed {
    std::bitset<0x110000> seen;
    int count = 0;
    void Note(char32_t cp) {
        if (cp < seen.size() && !seen[cp]) {
            seen[cp] = true;
            ++count;
        }
    }
};

Boxed& BoxedCharacters() {
    static Boxed boxed;
    return boxed;
}

// How one character draws: a baked glyph, a run-time one (perhaps not made yet), or a box.
struct Resolved {
    const Glyph* glyph = nullptr;      // null: nothing to draw yet (or a box)
    const Texture* texture = nullptr;  // null: the interface atlas
    float advance = 0;
    bool box = false;
};

float BoxAdvance(const UiAtlas& atlas) {
    return atlas.FontSize() * 0.6f;
}

Resolved Resolve(const UiAtlas& atlas, char32_t cp) {
    if (const Glyph* g = atlas.FindGlyph(cp)) return {g, nullptr, g->advance, false};
    if (GlyphCache* cache = atlas.Glyphs()) {
        const GlyphCache::Face face = cache->Lookup(cp);
        if (face.font >= 0) {
            const CachedGlyph& c = cache->Request(face.font, face.glyph);
            if (!c.refused) return {c.ready ? &c.glyph : nullptr, cache->Image(), c.glyph.advance, false};
            return {nullptr, nullptr, BoxAdvance(atlas), true};  // the atlas is full: a box, not counted as missing
        }
        if (cache->WaitingForFonts())
            return {nullptr, nullptr, BoxAdvance(atlas), false};  // blank until the packs come
    }
    BoxedCharacters().Note(cp);
    return {nullptr, nullptr, BoxAdvance(atlas), true};
}

float LineHeight(const UiAtlas& atlas) {
    return atlas.Ascent() - atlas.Descent() + atlas.LineGap();
}

bool RightToLeft(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF && !(cp >= 0x0660 && cp <= 0x0669) && !(cp >= 0x06F0 && cp <= 0x06F9)) ||
           (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Letters and digits set a direction; spaces and punctuation take their neighbours'.
bool Neutral(char32_t cp) {
    if (cp < 0x80) return !((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
    return (cp >= 0xA0 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x2BFF) ||
           (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF0F) || cp == 0x060C || cp == 0x061B ||
           cp == 0x061F || cp == 0x066B || cp == 0x066C;
}

bool HasRightToLeft(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Every right-to-left letter is at least two bytes long, led by 0xD6 or above.
        if (static_cast<unsigned char>(s[i]) < 0xD6) {
            ++i;
            continue;
        }
        if (RightToLeft(NextCodepoint(s, i))) return true;
    }
    return false;
}

// A glyph of a line laid out in drawing order, left to right, at the baked size.
struct Placed {
    Resolved r;
    float dx = 0, dy = 0;  // the shaper's nudge (marks over letters)
};

// The line starting at `i` in drawing order: split into runs of one direction (neutrals
// join the runs around them when both agree, else the line's own direction, set by its
// first letter); right-to-left runs are shaped and mirrored, and in a right-to-left line
// the runs go right to left while each left-to-right run (numbers, Latin) keeps its order.
// Returns the line's width. The scratch vectors keep their room from line to line.
float LayOutMixedLine(const UiAtlas& atlas, std::string_view s, std::size_t i, std::vector<Placed>& out,
                      std::vector<ShapedRun>* report = nullptr) {
    static std::vector<char32_t> cps;
    static std::vector<unsigned char> rtl;
    struct Run {
        std::size_t begin, end;
        bool rtl;
        int font = -1;  // a right-to-left run's font for the shaper; -1: drawn unshaped
    };
    static std::vector<Run> runs;
    static std::vector<Run> pieces;
    static std::vector<GlyphCache::ShapedGlyph> shaped;
    cps.clear();
    rtl.clear();
    runs.clear();
    out.clear();
    while (i < s.size()) {
        const char32_t cp = NextCodepoint(s, i);
        if (cp == U'\n') break;
        cps.push_back(cp);
    }
    const std::size_t n = cps.size();
    bool lineRtl = false;
    for (char32_t cp : cps)
        if (!Neutral(cp)) {
            lineRtl = RightToLeft(cp);
            break;
        }
    rtl.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (!Neutral(cps[k])) {
            rtl[k] = RightToLeft(cps[k]);
            continue;
        }
        int before = -1, after = -1;
        for (std::size_t b = k; b-- > 0;)
            if (!Neutral(cps[b])) {
                before = RightToLeft(cps[b]);
                break;
            }
        for (std::size_t a = k + 1; a < n; ++a)
            if (!Neutral(cps[a])) {
                after = RightToLeft(cps[a]);
                break;
            }
        rtl[k] = (before == after && before >= 0) ? static_cast<unsigned char>(before) : lineRtl;
    }
    for (std::size_t k = 0; k < n;) {
        std::size_t e = k + 1;
        while (e < n && rtl[e] == rtl[k]) ++e;
        runs.push_back({k, e, rtl[k] != 0});
        k = e;
    }
    GlyphCache* cache = atlas.Glyphs();
    // A right-to-left run is shaped in the font of its first letter; characters that font
    // lacks (the "+" of "+50" beside Arabic) go in pieces of their own, drawn unshaped from
    // the fonts that have them. The pieces of a run keep its right-to-left order.
    if (cache) {
        pieces.clear();
        for (const Run& run : runs) {
            int font = -1;
            for (std::size_t k = run.begin; k < run.end && font < 0 && run.rtl; ++k)
                if (RightToLeft(cps[k])) font = cache->Lookup(cps[k]).font;
            if (font < 0) {
                pieces.push_back(run);
                continue;
            }
            const std::size_t first = pieces.size();
            for (std::size_t k = run.begin; k < run.end;) {
                const bool has = cache->HasGlyph(font, cps[k]);
                std::size_t e = k + 1;
                while (e < run.end && cache->HasGlyph(font, cps[e]) == has) ++e;
                pieces.push_back({k, e, true, has ? font : -1});
                k = e;
            }
            if (!lineRtl) std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end());
        }
        runs.swap(pieces);
    }
    if (lineRtl) std::reverse(runs.begin(), runs.end());
    float width = 0;
    for (const Run& run : runs) {
        if (run.rtl && run.font >= 0) {
            // The run in the font of its first letter, shaped: joined, right to left.
            const int font = run.font;
            const int count = static_cast<int>(run.end - run.begin);
            shaped.resize(static_cast<std::size_t>(count) * 2 + 8);
            const int made =
                cache->Shape(font, &cps[run.begin], count, true, shaped.data(), static_cast<int>(shaped.size()));
            if (made >= 0) {
                if (report) {
                    ShapedRun& r = report->emplace_back();
                    r.text.assign(&cps[run.begin], &cps[run.end - 1] + 1);
                    for (int g = 0; g < made; ++g) r.glyphs.push_back(shaped[static_cast<std::size_t>(g)].glyph);
                }
                for (int g = 0; g < made; ++g) {
                    const GlyphCache::ShapedGlyph& sg = shaped[static_cast<std::size_t>(g)];
                    Placed p;
                    if (sg.glyph == 0) {
                        p.r = Resolve(atlas, 0xFFFF);  // the font lacks it: a box, counted
                    } else {
                        const CachedGlyph& c = cache->Request(font, sg.glyph);
                        p.r = c.refused ? Resolved{nullptr, nullptr, BoxAdvance(atlas), true}
                                        : Resolved{c.ready ? &c.glyph : nullptr, cache->Image(), sg.advance, false};
                        if (!c.refused) p.r.advance = sg.advance;
                    }
                    p.dx = sg.xoff;
                    p.dy = sg.yoff;
                    width += p.r.advance;
                    out.push_back(p);
                }
                continue;
            }
        }
        // Unshaped: characters one by one (mirrored for a right-to-left run), kerned as baked.
        char32_t previous = 0;
        for (std::size_t k = 0; k < run.end - run.begin; ++k) {
            const char32_t cp = run.rtl ? cps[run.end - 1 - k] : cps[run.begin + k];
            Placed p;
            p.r = Resolve(atlas, cp);
            if (previous && !out.empty()) {
                const float kern = atlas.Kerning(previous, cp);
                out.back().r.advance += kern;
                width += kern;
            }
            previous = cp;
            width += p.r.advance;
            out.push_back(p);
        }
    }
    return width;
}

std::vector<Placed>& MixedScratch() {
    static std::vector<Placed> placed;
    return placed;
}

// Width of the line starting at `i` (up to "\n" or the end), at the baked size.
float LineWidth(const UiAtlas& atlas, std::string_view s, std::size_t i, bool mixed) {
    if (mixed) return LayOutMixedLine(atlas, s, i, MixedScratch());
    float width = 0;
    char32_t previous = 0;
    while (i < s.size()) {
        const char32_t cp = NextCodepoint(s, i);
        if (cp == U'\n') break;
        if (previous) width += atlas.Kerning(previous, cp);
        width += Resolve(atlas, cp).advance;
        previous = cp;
    }
    return width;
}

// An empty box of the white frame: plainly not a letter, and never mistaken for "?".
void DrawBox(const UiAtlas& atlas, float x, float baseline, float k, const glm::vec4& color, SpriteBatch& batch) {
    const float adv = BoxAdvance(atlas) * k;
    const float h = atlas.Ascent() * 0.75f * k;
    const float w = adv * 0.7f;
    const float left = x + adv * 0.15f, top = baseline - h;
    const float t = std::max(1.0f, atlas.FontSize() * 0.07f * k);
    const Rect& uv = atlas.White().uv;
    const Texture* before = batch.CurrentTexture();
    batch.SetTexture(nullptr);
    batch.AddQuad({left, top, w, t}, uv, color);
    batch.AddQuad({left, baseline - t, w, t}, uv, color);
    batch.AddQuad({left, top + t, t, h - 2 * t}, uv, color);
    batch.AddQuad({left + w - t, top + t, t, h - 2 * t}, uv, color);
    batch.SetTexture(before);
}

// Where a line `w` wide starts in the rect for the alignment.
float LineStart(const Rect& rect, float w, TextAlign align) {
    if (align == TextAlign::Center) return rect.x + (rect.w - w) * 0.5f;
    if (align == TextAlign::Right) return rect.x + rect.w - w;
    return rect.x;
}

}  // namespace

std::vector<ShapedRun> ShapedRuns(const UiAtlas& atlas, std::string_view s) {
    std::vector<ShapedRun> runs;
    if (!HasRightToLeft(s)) return runs;
    std::vector<Placed> line;
    for (std::size_t i = 0;;) {
        LayOutMixedLine(atlas, s, i, line, &runs);
        while (i < s.size() && NextCodepoint(s, i) != U'\n') {
        }
        if (i >= s.size()) return runs;
    }
}

int MissingGlyphs() {
    return BoxedCharacters().count;
}

glm::vec2 MeasureText(const UiAtlas& atlas, std::string_view s, float size) {
    const float k = size / LineHeight(atlas);
    float widest = 0;
    int lines = 1;
    std::size_t i = 0;
    const bool mixed = HasRightToLeft(s);
    widest = LineWidth(atlas, s, 0, mixed);
    while (i < s.size()) {
        if (NextCodepoint(s, i) == U'\n') {
            ++lines;
            widest = std::max(widest, LineWidth(atlas, s, i, mixed));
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
    const Texture* before = batch.CurrentTexture();
    const bool mixed = HasRightToLeft(s);
    auto place = [&](const Resolved& r, float dx, float dy) {
        if (r.box) {
            DrawBox(atlas, pen, baseline, k, style.color, batch);
        } else if (r.glyph && r.glyph->w > 0 && r.glyph->h > 0) {
            batch.SetTexture(r.texture ? r.texture : before);
            const Glyph* g = r.glyph;
            batch.AddQuad({pen + (g->xoff + dx) * k, baseline + (g->yoff + dy) * k, g->w * k, g->h * k}, g->uv,
                          style.color, true);
        }
        pen += r.advance * k;
    };
    while (mixed && i <= s.size()) {
        // Lines holding right-to-left text go through the run splitter and the shaper.
        std::vector<Placed>& line = MixedScratch();
        const float w = LayOutMixedLine(atlas, s, i, line) * k;
        pen = LineStart(rect, w, style.align);
        for (const Placed& p : line) place(p.r, p.dx, p.dy);
        while (i < s.size() && NextCodepoint(s, i) != U'\n') {
        }
        if (i >= s.size()) {
            batch.SetTexture(before);
            return;
        }
        baseline += size;
    }
    while (i <= s.size()) {
        if (lineStart) {
            const float w = LineWidth(atlas, s, i, false) * k;
            pen = LineStart(rect, w, style.align);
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
        place(Resolve(atlas, cp), 0, 0);
    }
    batch.SetTexture(before);
}

}  // namespace engine
