#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/UiAtlas.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 48;  // pixels of the font's line height
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool shrinkToFit = false;  // scale down (never up) until every line fits the rect
    float minSize = 8;
    glm::vec4 color{1, 1, 1, 1};
};

struct CachedGlyph;
class GlyphCache;

// A label's right-to-left text as the layout split and shaped it, kept from draw to draw:
// while the text, the atlas and the glyph cache's fonts stay the same, drawing it again
// splits nothing, shapes nothing and allocates nothing. The pieces are laid out at the baked
// size, so a new style or size keeps them. Glyphs still being made show as soon as they are
// ready; a font arriving, a new shaper or a refused glyph lays the text out again.
class TextLayoutCache {
public:
    // How many times the text was laid out anew.
    int Layouts() const { return layouts_; }

    // One glyph of a line in drawing order, left to right, at the baked size.
    struct Piece {
        const Glyph* glyph = nullptr;         // a baked glyph (the interface atlas)
        const CachedGlyph* cached = nullptr;  // or a run-time one, drawn once it is ready
        float advance = 0;
        float dx = 0, dy = 0;  // the shaper's nudge (marks over letters)
        bool box = false;
    };
    struct Line {
        std::size_t begin = 0, end = 0;  // its pieces
        float width = 0;
    };

private:
    friend struct TextLayoutWork;
    std::string text_;
    const UiAtlas* atlas_ = nullptr;
    const GlyphCache* glyphs_ = nullptr;
    std::uint64_t atlasSerial_ = 0, fonts_ = 0;
    bool valid_ = false;
    bool provisional_ = false;  // laid out unshaped while the shaper was still loading: again next time
    std::vector<Piece> pieces_;
    std::vector<Line> lines_;
    int layouts_ = 0;
};

// Width of the widest line and the height of all lines at `size`, in pixels. With a
// `layout`, right-to-left text is laid out through it (see TextLayoutCache).
glm::vec2 MeasureText(const UiAtlas& atlas, std::string_view utf8, float size, TextLayoutCache* layout = nullptr);
// The size the text is drawn at in `rect` (the style's size, or less when shrinking).
float FittedTextSize(const UiAtlas& atlas, std::string_view utf8, const Rect& rect, const TextStyle& style,
                     TextLayoutCache* layout = nullptr);
// Lays the text out in the rect (UTF-8, kerning, "\n" line breaks, alignment) and
// appends one quad per visible glyph. Characters the baked glyphs lack come from the
// atlas's glyph cache (drawn once it has made them); a character no font has draws as an
// empty box. A label drawn every frame passes its own `layout`.
void DrawText(const UiAtlas& atlas, std::string_view utf8, const Rect& rect, const TextStyle& style, SpriteBatch& batch,
              TextLayoutCache* layout = nullptr);

// A right-to-left run of a text as the layout shaped it: its characters in reading order
// and the glyph ids they became, in drawing order (leftmost first). Tools compare these with
// the shaping library's own tool.
struct ShapedRun {
    std::u32string text;
    std::vector<int> glyphs;
};
// The shaped runs of every line of the text, in drawing order; a run that could not be
// shaped (no shaper yet, no font) is left out.
std::vector<ShapedRun> ShapedRuns(const UiAtlas& atlas, std::string_view utf8);

// How many different characters have been drawn (or measured) as a box since start.
int MissingGlyphs();

}  // namespace engine
