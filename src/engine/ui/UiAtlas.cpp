/*
 * Turns a decoded atlas table and its one-channel image into lookup maps with texture coordinates
 * in 0..1, plus an RGBA copy of the pixels. Both public loads end in the private one, which reads
 * the image through a pointer and a step. It checks the sizes before replacing anything, so a
 * refused table leaves the earlier glyphs and sprites in place. Lookups hand out pointers into the
 * maps, which hold only until the next successful load.
 */
#include "engine/ui/UiAtlas.hpp"

#include <atomic>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"

namespace engine {

namespace {
std::uint64_t PairKey(char32_t a, char32_t b) {
    // The first character fills the high 32 bits, so order counts: A then V (0x41, 0x56) gives
    // 0x4100000056, V then A gives 0x5600000041.
    return (static_cast<std::uint64_t>(a) << 32) | b;
}
}  // namespace

bool UiAtlas::Load(const std::string& folder) {
    const std::string tablePath = folder + "/ui_atlas.table";
    const std::string pngPath = folder + "/ui_atlas.png";
    std::string error;
    const auto bytes = Files().ReadFile(tablePath, &error);
    if (!bytes) {
        Log::Errorf("{}: cannot open the interface atlas ({})", tablePath, error);
        return false;
    }
    const std::optional<UiAtlasTable> table = UiAtlasTable::Decode(*bytes, error);
    if (!table) {
        Log::Errorf("{}: not a usable interface atlas table ({})", tablePath, error);
        return false;
    }
    // The image has one channel: decoded as it is, then made the atlas's pixels in one pass.
    int width = 0, height = 0;
    const DecodedPixels coverage = ReadPngChannel(pngPath, width, height);
    if (!coverage) return false;
    return Load(*table, width, height, coverage.get(), 1, tablePath);
}

bool UiAtlas::Load(const UiAtlasTable& table, const Bitmap& image, const std::string& name) {
    // Widened before multiplying, so a large image cannot overflow int; 100x50 needs 20000 bytes.
    if (image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        Log::Errorf("{}: the atlas image holds fewer pixels than its size", name);
        return false;
    }
    // A step of 4 takes the red byte of each pixel as the coverage.
    return Load(table, image.width, image.height, image.rgba.data(), 4, name);
}

bool UiAtlas::Load(const UiAtlasTable& table, int width, int height, const std::uint8_t* coverage, std::size_t step,
                   const std::string& name) {
    static std::atomic<std::uint64_t> serials{0};
    // The counter is shared by all atlases, so two loads never get the same number, even on
    // different threads. It moves before the size check, so a refused table changes the serial as
    // well.
    loadSerial_ = ++serials;
    if (table.width != width || table.height != height || width <= 0 || height <= 0) {
        Log::Errorf("{}: the atlas image is {}x{}, the table says {}x{}", name, width, height, table.width,
                    table.height);
        return false;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Turns a pixel rectangle into fractions of the image: x = 64 in a 256-pixel-wide atlas
    // becomes 0.25.
    auto uv = [&](int x, int y, int gw, int gh) {
        return Rect{static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(gw) / w,
                    static_cast<float>(gh) / h};
    };
    fontSize_ = table.size;
    ascent_ = table.ascent;
    descent_ = table.descent;
    lineGap_ = table.lineGap;
    glyphs_.clear();
    kerning_.clear();
    sprites_.clear();
    glyphs_.reserve(table.glyphs.size());
    for (const UiAtlasTable::Glyph& g : table.glyphs)
        glyphs_[g.codepoint] = Glyph{uv(g.x, g.y, g.pixelsW, g.pixelsH), g.w, g.h, g.xoff, g.yoff, g.advance};
    kerning_.reserve(table.kerning.size());
    // A pair listed twice keeps its last amount, which is why the table's encoder sorts pairs
    // stably.
    for (const UiAtlasTable::Kerning& k : table.kerning) kerning_[PairKey(k.first, k.second)] = k.amount;
    for (const UiAtlasTable::Sprite& s : table.sprites)
        sprites_[s.name] = SpriteFrame{uv(s.x, s.y, s.w, s.h), static_cast<float>(s.w), static_cast<float>(s.h),
                                       static_cast<float>(s.border)};
    if (auto it = sprites_.find("white"); it != sprites_.end()) {
        // Sample the middle of the white frame so filtering never reaches its edge.
        white_ = it->second;
        // With zero width and height every corner of a quad samples the same point: a frame at x =
        // 8, 4 wide, in a 256-pixel-wide atlas gives 10/256.
        white_.uv = {it->second.uv.x + it->second.uv.w * 0.5f, it->second.uv.y + it->second.uv.h * 0.5f, 0, 0};
    }
    // The image holds one channel: coverage or distance becomes the alpha of white.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels_.width = width;
    pixels_.height = height;
    pixels_.rgba.resize(count * 4);
    std::uint8_t* out = pixels_.rgba.data();
    // `out` moves a whole RGBA pixel while `coverage` moves by `step`, so one loop serves both
    // packed and RGBA sources.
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
    // A pair without an entry gives 0, so the result can be added to the pen position
    // unconditionally.
    return it == kerning_.end() ? 0.0f : it->second;
}

const SpriteFrame* UiAtlas::FindSprite(std::string_view name) const {
    // The map's transparent comparison finds the name without building a std::string.
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace engine
