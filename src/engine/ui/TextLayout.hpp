#pragma once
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

// Width of the widest line and the height of all lines at `size`, in pixels.
glm::vec2 MeasureText(const UiAtlas& atlas, std::string_view utf8, float size);
// The size the text is drawn at in `rect` (the style's size, or less when shrinking).
float FittedTextSize(const UiAtlas& atlas, std::string_view utf8, const Rect& rect, const TextStyle& style);
// Lays the text out in the rect (UTF-8, kerning, "\n" line breaks, alignment) and
// appends one quad per visible glyph. Characters the baked glyphs lack come from the
// atlas's glyph cache (drawn once it has made them); a character no font has draws as an
// empty box.
void DrawText(const UiAtlas& atlas, std::string_view utf8, const Rect& rect, const TextStyle& style,
              SpriteBatch& batch);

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
