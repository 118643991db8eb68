#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/ui/TextShaper.hpp"
#include "engine/ui/UiAtlas.hpp"

struct stbtt_fontinfo;

namespace engine {

// A glyph of the run-time atlas. Its metrics are known as soon as it is asked for; its
// image is made later by Pump (`ready`), or never when the atlas is full (`refused`).
struct CachedGlyph {
    Glyph glyph;  // at the cache's pixel size, like the baked glyphs
    bool ready = false;
    bool refused = false;
};

// Glyphs made while the game runs, for characters the baked atlas lacks: distance fields
// rasterised from font files into one texture, a few per frame so no frame hitches (a
// text waiting for its glyphs shows them a frame or two later). Fonts are tried in the
// order they were added; a font file is read the first time a character is looked up.
// Changed rows reach the GPU as sub-rectangles (Texture::MarkRegion).
class GlyphCache {
public:
    struct Options {
        int width = 1024, height = 1024;  // the atlas texture
        float pixelHeight = 44;           // the baked font's size, so both kinds of glyph match
        // The display font's ascent-to-descent in ems. Every font's em is drawn at
        // pixelHeight / this, so a script from another font (whose ascent and descent are
        // far taller: 1.45 em for the CJK fonts, 2.1 for Arabic) sits at the display
        // font's size rather than shrunk to fit its own line.
        float lineHeightInEms = 1.115f;
        int sdfPadding = 6;
    };
    explicit GlyphCache(Options options);
    GlyphCache() : GlyphCache(Options{}) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // A font file (TrueType or OpenType; `faceIndex` picks a face of a collection), read
    // when first needed. A missing or broken file logs one line naming it and is skipped.
    void AddFontFile(std::string path, int faceIndex = 0);
    // A font already in memory; false (and one log line) when it is not a readable font.
    bool AddFontData(std::vector<unsigned char> data, std::string name, int faceIndex = 0);
    int FontCount() const { return static_cast<int>(fonts_.size()); }
    // While fonts are still on their way (a page fetching its packs), characters no font has
    // yet are left blank rather than drawn as boxes, and are not counted as missing.
    void SetWaitingForFonts(bool waiting);
    bool WaitingForFonts() const { return waiting_; }

    struct Face {
        int font = -1;  // -1: no font has the character
        int glyph = 0;  // the glyph index inside that font
    };
    // The first font that has the character, and its glyph there.
    Face Lookup(char32_t cp);
    // The glyph `glyph` of font `font` (indices as a shaper gives them). Asking queues it
    // for Pump the first time; the answer stays at the same address for the cache's life.
    const CachedGlyph& Request(int font, int glyph);
    // Whether font `font` has a glyph for the character (false for an unknown font).
    bool HasGlyph(int font, char32_t cp);
    // The font's scale from its units to the cache's pixels (0 for an unknown font).
    float FontScale(int font) const;

    // A glyph as the shaper places it, in the cache's pixels.
    struct ShapedGlyph {
        int glyph = 0;  // 0: the font has no glyph for that character
        float advance = 0, xoff = 0, yoff = 0;
    };
    // Shapes `count` characters in one font: joined forms, ligatures and marks. Right-to-left
    // text comes back in the order it is drawn, the leftmost glyph first. Returns how many
    // glyphs were written (at most `capacity`), or -1 when there is no shaper (yet), it cannot
    // read the font, or the font cannot be read at all; the caller then lays the run out
    // character by character.
    int Shape(int font, const char32_t* text, int count, bool rightToLeft, ShapedGlyph* out, int capacity);
    // The shaper used: the native one by default; a page sets its own. Null: none.
    void SetShaper(TextShaper* shaper);
    TextShaper* Shaper() const { return shaper_; }
    // Whether the shaper has not taken the font yet but may (the page's, still loading): a
    // run drawn unshaped now is shaped once it has.
    bool WaitingForShaper(int font) const;

    // Changes whenever text laid out before may lay out differently now: a font was added,
    // the wait for fonts ended, the shaper changed, or a glyph was refused. No other cache
    // ever had the same number, so one made where an old one was is never taken for it.
    std::uint64_t Generation() const { return generation_; }

    // Makes queued glyphs in request order until `maxGlyphs` are made or `maxMs` have passed
    // (at least one when any waits). Returns how many were made.
    int Pump(int maxGlyphs, double maxMs);
    std::size_t Pending() const { return queue_.size() - queueHead_; }
    std::size_t GlyphCount() const { return glyphs_.size(); }

    // None until the first glyph is made.
    const Texture* Image() const { return image_.get(); }
    // Bytes the atlas holds in memory (the GPU keeps one more copy of the same size).
    std::size_t MemoryBytes() const { return image_ ? image_->Pixels().rgba.size() : 0; }

private:
    struct Font;
    bool Ready(Font& f);
    bool Place(int w, int h, int& x, int& y);
    Texture& Page();
    void Make(std::uint64_t key, CachedGlyph& g);

    Options options_;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::unordered_map<char32_t, Face> faces_;
    std::unordered_map<std::uint64_t, CachedGlyph> glyphs_;
    std::vector<std::uint64_t> queue_;
    std::size_t queueHead_ = 0;
    std::shared_ptr<Texture> image_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool fullLogged_ = false;
    bool waiting_ = false;
    std::uint64_t generation_;
    TextShaper* shaper_ = NativeShaper();
    std::vector<TextShaper::Glyph> shaped_;
};

}  // namespace engine
