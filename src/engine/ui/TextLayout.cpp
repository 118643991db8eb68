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
using Resolved = TextLayoutCache::Piece;

float BoxAdvance(const UiAtlas& atlas) {
    return atlas.FontSize() * 0.6f;
}

Resolved BoxPiece(const UiAtlas& atlas) {
    Resolved r;
    r.advance = BoxAdvance(atlas);
    r.box = true;
    return r;
}

// A run-time glyph: its advance is known at once, its image once the cache has made it.
Resolved FromCache(const CachedGlyph& c, float advance) {
    Resolved r;
    r.cached = &c;
    r.advance = advance;
    return r;
}

Resolved Resolve(const UiAtlas& atlas, char32_t cp) {
    if (const Glyph* g = atlas.FindGlyph(cp)) {
        Resolved r;
        r.glyph = g;
        r.advance = g->advance;
        return r;
    }
    if (GlyphCache* cache = atlas.Glyphs()) {
        const GlyphCache::Face face = cache->Lookup(cp);
        if (face.font >= 0) {
            const CachedGlyph& c = cache->Request(face.font, face.glyph);
            if (!c.refused) return FromCache(c, c.glyph.advance);
            return BoxPiece(atlas);  // the atlas is full: a box, not counted as missing
        }
        if (cache->WaitingForFonts()) {
            Resolved blank;  // blank until the packs come
            blank.advance = BoxAdvance(atlas);
            return blank;
        }
    }
    BoxedCharacters().Note(cp);
    return BoxPiece(atlas);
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

// The line starting at `i` in drawing order: split into runs of one direction (neutrals
// join the runs around them when both agree, else the line's own direction, set by its
// first letter); right-to-left runs are shaped and mirrored, and in a right-to-left line
// the runs go right to left while each left-to-right run (numbers, Latin) keeps its order.
// Appends its glyphs to `out` and returns the line's width; `provisional` is set when a run
// was drawn unshaped because the shaper is still loading. The scratch vectors keep their
// room from line to line.
float LayOutMixedLine(const UiAtlas& atlas, std::string_view s, std::size_t i, std::vector<Resolved>& out,
                      bool& provisional, std::vector<ShapedRun>* report) {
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
            if (made < 0 && cache->WaitingForShaper(font)) provisional = true;
            if (made >= 0) {
                if (report) {
                    ShapedRun& r = report->emplace_back();
                    r.text.assign(&cps[run.begin], &cps[run.end - 1] + 1);
                    for (int g = 0; g < made; ++g) r.glyphs.push_back(shaped[static_cast<std::size_t>(g)].glyph);
                }
                for (int g = 0; g < made; ++g) {
                    const GlyphCache::ShapedGlyph& sg = shaped[static_cast<std::size_t>(g)];
                    Resolved p;
                    if (sg.glyph == 0) {
                        p = Resolve(atlas, 0xFFFF);  // the font lacks it: a box, counted
                    } else {
                        const CachedGlyph& c = cache->Request(font, sg.glyph);
                        p = c.refused ? BoxPiece(atlas) : FromCache(c, sg.advance);
                    }
                    p.dx = sg.xoff;
                    p.dy = sg.yoff;
                    width += p.advance;
                    out.push_back(p);
                }
                continue;
            }
        }
        // Unshaped: characters one by one (mirrored for a right-to-left run), kerned as baked.
        char32_t previous = 0;
        for (std::size_t k = 0; k < run.end - run.begin; ++k) {
            const char32_t cp = run.rtl ? cps[run.end - 1 - k] : cps[run.begin + k];
            const Resolved p = Resolve(atlas, cp);
            if (previous && !out.empty()) {
                const float kern = atlas.Kerning(previous, cp);
                out.back().advance += kern;
                width += kern;
            }
            previous = cp;
            width += p.advance;
            out.push_back(p);
        }
    }
    return width;
}

// Width of the line starting at `i` (up to "\n" or the end), at the baked size.
float LineWidth(const UiAtlas& atlas, std::string_view s, std::size_t i) {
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

// Lays right-to-left text out into a label's cache, or finds it laid out already.
struct TextLayoutWork {
    static bool Current(const TextLayoutCache& c, const UiAtlas& atlas, std::string_view s) {
        const GlyphCache* glyphs = atlas.Glyphs();
        return c.valid_ && c.atlas_ == &atlas && c.atlasSerial_ == atlas.LoadSerial() && c.glyphs_ == glyphs &&
               (!glyphs || c.fonts_ == glyphs->Generation()) && c.text_ == s;
    }

    static void LayOut(TextLayoutCache& c, const UiAtlas& atlas, std::string_view s,
                       std::vector<ShapedRun>* report = nullptr) {
        c.text_.assign(s);
        c.atlas_ = &atlas;
        c.atlasSerial_ = atlas.LoadSerial();
        c.glyphs_ = atlas.Glyphs();
        c.pieces_.clear();
        c.lines_.clear();
        c.provisional_ = false;
        for (std::size_t i = 0;;) {
            TextLayoutCache::Line& line = c.lines_.emplace_back();
            line.begin = c.pieces_.size();
            line.width = LayOutMixedLine(atlas, s, i, c.pieces_, c.provisional_, report);
            line.end = c.pieces_.size();
            while (i < s.size() && NextCodepoint(s, i) != U'\n') {
            }
            if (i >= s.size()) break;
        }
        // Read after laying out: reading a font on the way is no change to what it drew.
        c.fonts_ = c.glyphs_ ? c.glyphs_->Generation() : 0;
        c.valid_ = true;
        ++c.layouts_;
    }

    // The label's lines, laid out anew only when something they depend on changed.
    static const TextLayoutCache& Lines(TextLayoutCache& c, const UiAtlas& atlas, std::string_view s) {
        if (!Current(c, atlas, s)) LayOut(c, atlas, s);
        return c;
    }

    static const std::vector<TextLayoutCache::Line>& LinesOf(const TextLayoutCache& c) { return c.lines_; }
    static const std::vector<TextLayoutCache::Piece>& PiecesOf(const TextLayoutCache& c) { return c.pieces_; }

    // The layout a call works with: the caller's, or for a caller that keeps none a scratch
    // one laid out again. A layout made while the shaper was loading is made again once a
    // call, so the shaper is asked again.
    static TextLayoutCache& Begin(TextLayoutCache* layout) {
        static TextLayoutCache scratch;
        TextLayoutCache& c = layout ? *layout : scratch;
        if (!layout || c.provisional_) c.valid_ = false;
        return c;
    }
};

std::vector<ShapedRun> ShapedRuns(const UiAtlas& atlas, std::string_view s) {
    std::vector<ShapedRun> runs;
    if (!HasRightToLeft(s)) return runs;
    TextLayoutCache layout;
    TextLayoutWork::LayOut(layout, atlas, s, &runs);
    return runs;
}

int MissingGlyphs() {
    return BoxedCharacters().count;
}

namespace {

glm::vec2 Measure(const UiAtlas& atlas, std::string_view s, float size, TextLayoutCache& layout) {
    const float k = size / LineHeight(atlas);
    if (HasRightToLeft(s)) {
        const auto& lines = TextLayoutWork::LinesOf(TextLayoutWork::Lines(layout, atlas, s));
        float widest = 0;
        for (const TextLayoutCache::Line& line : lines) widest = std::max(widest, line.width);
        return {widest * k, static_cast<float>(lines.size()) * size};
    }
    int lines = 1;
    std::size_t i = 0;
    float widest = LineWidth(atlas, s, 0);
    while (i < s.size()) {
        if (NextCodepoint(s, i) == U'\n') {
            ++lines;
            widest = std::max(widest, LineWidth(atlas, s, i));
        }
    }
    return {widest * k, static_cast<float>(lines) * size};
}

float Fitted(const UiAtlas& atlas, std::string_view s, const Rect& rect, const TextStyle& style,
             TextLayoutCache& layout) {
    if (!style.shrinkToFit) return style.size;
    const glm::vec2 m = Measure(atlas, s, style.size, layout);
    float size = style.size;
    if (m.x > rect.w && m.x > 0) size = std::min(size, style.size * rect.w / m.x);
    if (m.y > rect.h && m.y > 0) size = std::min(size, style.size * rect.h / m.y);
    // Never below the smallest size, and never above the style's own: shrinking never grows a label.
    return std::max(size, std::min(style.minSize, style.size));
}

}  // namespace

glm::vec2 MeasureText(const UiAtlas& atlas, std::string_view s, float size, TextLayoutCache* layout) {
    return Measure(atlas, s, size, TextLayoutWork::Begin(layout));
}

float FittedTextSize(const UiAtlas& atlas, std::string_view s, const Rect& rect, const TextStyle& style,
                     TextLayoutCache* layout) {
    return Fitted(atlas, s, rect, style, TextLayoutWork::Begin(layout));
}

void DrawText(const UiAtlas& atlas, std::string_view s, const Rect& rect, const TextStyle& style, SpriteBatch& batch,
              TextLayoutCache* layout) {
    TextLayoutCache& cache = TextLayoutWork::Begin(layout);
    const float size = Fitted(atlas, s, rect, style, cache);
    const float k = size / LineHeight(atlas);
    const glm::vec2 m = Measure(atlas, s, size, cache);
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
    auto place = [&](const Resolved& r) {
        // A run-time glyph draws once the cache has made it; one refused since it was laid
        // out is a box until the text is laid out again.
        const Glyph* g = r.cached ? (r.cached->ready ? &r.cached->glyph : nullptr) : r.glyph;
        if (r.box || (r.cached && r.cached->refused)) {
            DrawBox(atlas, pen, baseline, k, style.color, batch);
        } else if (g && g->w > 0 && g->h > 0) {
            batch.SetTexture(r.cached ? atlas.Glyphs()->Image() : before);
            batch.AddQuad({pen + (g->xoff + r.dx) * k, baseline + (g->yoff + r.dy) * k, g->w * k, g->h * k}, g->uv,
                          style.color, true);
        }
        pen += r.advance * k;
    };
    if (HasRightToLeft(s)) {
        // Text holding right-to-left letters goes through the run splitter and the shaper,
        // once while it stays the same.
        const TextLayoutCache& laid = TextLayoutWork::Lines(cache, atlas, s);
        const auto& pieces = TextLayoutWork::PiecesOf(laid);
        for (const TextLayoutCache::Line& line : TextLayoutWork::LinesOf(laid)) {
            pen = LineStart(rect, line.width * k, style.align);
            for (std::size_t p = line.begin; p < line.end; ++p) place(pieces[p]);
            baseline += size;
        }
        batch.SetTexture(before);
        return;
    }
    while (i <= s.size()) {
        if (lineStart) {
            const float w = LineWidth(atlas, s, i) * k;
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
        place(Resolve(atlas, cp));
    }
    batch.SetTexture(before);
}

}  // namespace engine
