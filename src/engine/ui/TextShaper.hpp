#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// Turns a run of characters in one font into the glyphs that draw it: Arabic joined in its
// contextual forms, ligatures, marks placed over their letters. Two back ends give the same
// answer for the same font bytes: HarfBuzz linked into a native build (`NativeShaper`), and
// on the web HarfBuzz's own wasm build, which the page fetches only for a language that
// needs it (engine/platform/Shaper.hpp).
class TextShaper {
public:
    // A shaped glyph in the font's own units (y up, as the font has it).
    struct Glyph {
        int id = 0;  // 0: the font has no glyph for that character
        int advance = 0, xoff = 0, yoff = 0;
    };
    virtual ~TextShaper() = default;

    // A handle (above 0) for a font whose bytes stay where they are for the handle's life;
    // 0 when the shaper cannot take fonts yet (a caller asks again later); -1 when it cannot
    // read these bytes as a font (asking again gives the same answer).
    virtual int OpenFont(const unsigned char* data, std::size_t size, int faceIndex) = 0;
    virtual void CloseFont(int handle) = 0;
    // Shapes `count` characters; right-to-left text comes back in the order it is drawn,
    // the leftmost glyph first. Returns how many glyphs were written (at most `capacity`),
    // or -1 when the handle is not an open font.
    virtual int Shape(int handle, const char32_t* text, int count, bool rightToLeft, Glyph* out, int capacity) = 0;
};

// HarfBuzz linked into this build; null in a build without it (the web's comes later).
TextShaper* NativeShaper();

// Whether texts of the language (a two-letter code) need a shaper to read right: Arabic's
// letters join; the other languages' are drawn one by one.
bool LanguageNeedsShaping(std::string_view language);
// Whether the language's texts read right to left (an interface mirrors its rows for it).
bool LanguageWritesRightToLeft(std::string_view language);

}  // namespace engine
