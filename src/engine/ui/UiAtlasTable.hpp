#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the interface atlas image holds: its sprites, its baked glyphs and the font's
// kerning. Stored as a small binary file beside the image (little-endian, versioned) so
// the game reads it without parsing text; the bake tool writes it with Encode.
struct UiAtlasTable {
    static constexpr std::uint32_t VERSION = 2;

    struct Sprite {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas
        int border = 0;                  // nine-slice border in pixels; 0 = not sliced
        bool operator==(const Sprite&) const = default;
    };
    struct Glyph {
        char32_t codepoint = 0;
        int x = 0, y = 0, pixelsW = 0, pixelsH = 0;  // its pixels in the atlas
        // The quad drawn for it, from the pen position on the baseline, at the font size:
        // a glyph rasterised smaller than the font size covers the same quad.
        float w = 0, h = 0, xoff = 0, yoff = 0;
        float advance = 0;
        bool operator==(const Glyph&) const = default;
    };
    struct Kerning {
        char32_t first = 0, second = 0;
        float amount = 0;
        bool operator==(const Kerning&) const = default;
    };

    int width = 0, height = 0;  // of the atlas image
    float size = 44, ascent = 36, descent = -10, lineGap = 0;
    std::vector<Sprite> sprites;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kerning;  // read back ordered by first, then second character

    std::string Encode() const;
    // The table in `bytes`; on a fault (wrong kind or version, cut short, a count or a
    // rectangle out of range, a number that is not finite) nothing, with `error` saying what.
    static std::optional<UiAtlasTable> Decode(std::string_view bytes, std::string& error);

    bool operator==(const UiAtlasTable&) const = default;
};

}  // namespace engine
