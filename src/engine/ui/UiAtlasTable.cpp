#include "engine/ui/UiAtlasTable.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace engine {

// The file: "TTAT", u32 version, u16 width, u16 height, f32 size, ascent, descent, line gap,
// u32 sprite, glyph and kerning counts, then the records:
//   sprite  u8 name length, the name, u16 x, y, w, h, border
//   glyph   u32 codepoint, u16 x, y, pixel width, pixel height, f32 w, h, xoff, yoff, advance
//   kerning u32 first, u32 second, f32 amount
// Every number little-endian.
namespace {

constexpr char MAGIC[4] = {'T', 'T', 'A', 'T'};
constexpr std::size_t HEADER_BYTES = 4 + 4 + 2 + 2 + 4 * 4 + 3 * 4;
constexpr std::size_t MIN_SPRITE_BYTES = 1 + 5 * 2;
constexpr std::size_t GLYPH_BYTES = 4 + 4 * 2 + 5 * 4;
constexpr std::size_t KERNING_BYTES = 4 + 4 + 4;

class Writer {
public:
    void U8(unsigned v) { out.push_back(static_cast<char>(v & 0xFFu)); }
    void U16(int v) {
        const auto u = static_cast<std::uint32_t>(v);
        U8(u);
        U8(u >> 8);
    }
    void U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) U8(v >> shift);
    }
    void F32(float v) {
        std::uint32_t u = 0;
        std::memcpy(&u, &v, 4);  // the web build's library has no std::bit_cast
        U32(u);
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Left() const { return bytes_.size() - at_; }
    bool U8(unsigned& v) {
        if (Left() < 1) return false;
        v = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool U16(int& v) {
        unsigned lo = 0, hi = 0;
        if (!U8(lo) || !U8(hi)) return false;
        v = static_cast<int>(lo | (hi << 8));
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (Left() < 4) return false;
        v = 0;
        for (int shift = 0; shift < 32; shift += 8)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_++])) << shift;
        return true;
    }
    bool F32(float& v) {
        std::uint32_t u = 0;
        if (!U32(u)) return false;
        std::memcpy(&v, &u, 4);
        return std::isfinite(v);
    }
    bool Text(std::size_t n, std::string& s) {
        if (Left() < n) return false;
        s.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

bool Inside(int x, int y, int w, int h, int width, int height) {
    return x + w <= width && y + h <= height;
}

}  // namespace

std::string UiAtlasTable::Encode() const {
    Writer w;
    for (char c : MAGIC) w.U8(static_cast<unsigned char>(c));
    w.U32(VERSION);
    w.U16(width);
    w.U16(height);
    for (float v : {size, ascent, descent, lineGap}) w.F32(v);
    w.U32(static_cast<std::uint32_t>(sprites.size()));
    w.U32(static_cast<std::uint32_t>(glyphs.size()));
    w.U32(static_cast<std::uint32_t>(kerning.size()));
    for (const Sprite& s : sprites) {
        const std::string_view name = std::string_view(s.name).substr(0, 255);
        w.U8(static_cast<unsigned>(name.size()));
        w.out += name;
        for (int v : {s.x, s.y, s.w, s.h, s.border}) w.U16(v);
    }
    for (const Glyph& g : glyphs) {
        w.U32(g.codepoint);
        for (int v : {g.x, g.y, g.pixelsW, g.pixelsH}) w.U16(v);
        for (float v : {g.w, g.h, g.xoff, g.yoff, g.advance}) w.F32(v);
    }
    for (const Kerning& k : kerning) {
        w.U32(k.first);
        w.U32(k.second);
        w.F32(k.amount);
    }
    return w.out;
}

std::optional<UiAtlasTable> UiAtlasTable::Decode(std::string_view bytes, std::string& error) {
    if (bytes.size() < HEADER_BYTES || bytes.substr(0, 4) != std::string_view(MAGIC, 4)) {
        error = "not an interface atlas table";
        return std::nullopt;
    }
    Reader r(bytes.substr(4));
    std::uint32_t version = 0, spriteCount = 0, glyphCount = 0, kerningCount = 0;
    UiAtlasTable t;
    r.U32(version);
    if (version != VERSION) {
        error = fmt::format("version {} (this game reads {})", version, VERSION);
        return std::nullopt;
    }
    r.U16(t.width);
    r.U16(t.height);
    if (!r.F32(t.size) || !r.F32(t.ascent) || !r.F32(t.descent) || !r.F32(t.lineGap) || t.size <= 0.0f) {
        error = "a font measure is not a usable number";
        return std::nullopt;
    }
    r.U32(spriteCount);
    r.U32(glyphCount);
    r.U32(kerningCount);
    // Counts checked against the bytes left before anything is reserved for them.
    const std::uint64_t least = std::uint64_t{spriteCount} * MIN_SPRITE_BYTES +
                                std::uint64_t{glyphCount} * GLYPH_BYTES + std::uint64_t{kerningCount} * KERNING_BYTES;
    if (least > r.Left()) {
        error = fmt::format("{} sprites, {} glyphs and {} kerning pairs do not fit in {} bytes", spriteCount,
                            glyphCount, kerningCount, bytes.size());
        return std::nullopt;
    }
    t.sprites.resize(spriteCount);
    for (Sprite& s : t.sprites) {
        unsigned length = 0;
        if (!r.U8(length) || !r.Text(length, s.name) || !r.U16(s.x) || !r.U16(s.y) || !r.U16(s.w) || !r.U16(s.h) ||
            !r.U16(s.border)) {
            error = "cut short in the sprites";
            return std::nullopt;
        }
        if (!Inside(s.x, s.y, s.w, s.h, t.width, t.height)) {
            error = fmt::format("sprite \"{}\" lies outside the {}x{} atlas", s.name, t.width, t.height);
            return std::nullopt;
        }
    }
    t.glyphs.resize(glyphCount);
    for (Glyph& g : t.glyphs) {
        std::uint32_t cp = 0;
        if (!r.U32(cp) || !r.U16(g.x) || !r.U16(g.y) || !r.U16(g.pixelsW) || !r.U16(g.pixelsH) || !r.F32(g.w) ||
            !r.F32(g.h) || !r.F32(g.xoff) || !r.F32(g.yoff) || !r.F32(g.advance)) {
            error = "cut short or a number not finite in the glyphs";
            return std::nullopt;
        }
        g.codepoint = static_cast<char32_t>(cp);
        if (cp > 0x10FFFF || !Inside(g.x, g.y, g.pixelsW, g.pixelsH, t.width, t.height)) {
            error = fmt::format("glyph {} is not a character inside the {}x{} atlas", cp, t.width, t.height);
            return std::nullopt;
        }
    }
    t.kerning.resize(kerningCount);
    for (Kerning& k : t.kerning) {
        std::uint32_t a = 0, b = 0;
        if (!r.U32(a) || !r.U32(b) || !r.F32(k.amount)) {
            error = "cut short or a number not finite in the kerning";
            return std::nullopt;
        }
        k.first = static_cast<char32_t>(a);
        k.second = static_cast<char32_t>(b);
    }
    if (r.Left() != 0) {
        error = fmt::format("{} bytes after the table", r.Left());
        return std::nullopt;
    }
    return t;
}

}  // namespace engine
