#include "engine/ui/UiAtlasTable.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// The file: "TTAT", u32 version, u16 width, u16 height, f32 size, ascent, descent, line gap,
// u32 sprite, glyph and kerning counts, then the records:
//   sprite  u8 name length, the name, u16 x, y, w, h, border
//   glyph   u32 codepoint, u16 x, y, pixel width, pixel height, f32 w, h, xoff, yoff, advance
//   kerning varint count of distinct amounts, each f32, then the pairs ordered by first and
//           second character, in runs of one first character (each run's above the last's):
//           varint first, varint run length, and per pair varint (second - the previous
//           second of the run, from 0) and the amount's index (u8; a varint with more than
//           256 amounts). Printable ASCII takes a byte a character.
// Every number little-endian; a varint takes 7 bits a byte, low bits first, the top bit set
// on every byte but the last.
namespace {

constexpr char MAGIC[4] = {'T', 'T', 'A', 'T'};
constexpr std::size_t HEADER_BYTES = 4 + 4 + 2 + 2 + 4 * 4 + 3 * 4;
constexpr std::size_t MIN_SPRITE_BYTES = 1 + 5 * 2;
constexpr std::size_t GLYPH_BYTES = 4 + 4 * 2 + 5 * 4;
constexpr std::size_t MIN_KERNING_BYTES = 2;  // a second character and an index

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
    void Varint(std::uint32_t v) {
        for (; v >= 0x80u; v >>= 7) U8(0x80u | (v & 0x7Fu));
        U8(v);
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
    // At most five bytes; false when cut short or past 32 bits.
    bool Varint(std::uint32_t& v) {
        v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            unsigned byte = 0;
            if (!U8(byte)) return false;
            if (shift == 28 && byte > 0x0Fu) return false;
            v |= static_cast<std::uint32_t>(byte & 0x7Fu) << shift;
            if (!(byte & 0x80u)) return true;
        }
        return false;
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
    // The order of the pairs means nothing (a later duplicate still wins: the sort is stable).
    std::vector<Kerning> pairs = kerning;
    std::stable_sort(pairs.begin(), pairs.end(), [](const Kerning& a, const Kerning& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    std::vector<float> amounts;
    for (const Kerning& k : pairs)
        if (std::find(amounts.begin(), amounts.end(), k.amount) == amounts.end()) amounts.push_back(k.amount);
    std::sort(amounts.begin(), amounts.end());
    w.Varint(static_cast<std::uint32_t>(amounts.size()));
    for (float a : amounts) w.F32(a);
    const bool wide = amounts.size() > 256;
    for (std::size_t i = 0; i < pairs.size();) {
        std::size_t end = i;
        while (end < pairs.size() && pairs[end].first == pairs[i].first) ++end;
        w.Varint(pairs[i].first);
        w.Varint(static_cast<std::uint32_t>(end - i));
        char32_t previous = 0;
        for (; i < end; ++i) {
            w.Varint(pairs[i].second - previous);
            previous = pairs[i].second;
            const auto index = std::lower_bound(amounts.begin(), amounts.end(), pairs[i].amount) - amounts.begin();
            if (wide)
                w.Varint(static_cast<std::uint32_t>(index));
            else
                w.U8(static_cast<unsigned>(index));
        }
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
                                std::uint64_t{glyphCount} * GLYPH_BYTES +
                                std::uint64_t{kerningCount} * MIN_KERNING_BYTES;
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
    std::uint32_t amountCount = 0;
    if (!r.Varint(amountCount) || std::uint64_t{amountCount} * 4 > r.Left()) {
        error = "cut short in the kerning amounts";
        return std::nullopt;
    }
    std::vector<float> amounts(static_cast<std::size_t>(amountCount));
    for (float& a : amounts)
        if (!r.F32(a)) {
            error = "a kerning amount is not finite";
            return std::nullopt;
        }
    const bool wide = amounts.size() > 256;
    t.kerning.resize(kerningCount);
    for (std::size_t i = 0; i < t.kerning.size();) {
        std::uint32_t first = 0, run = 0;
        if (!r.Varint(first) || !r.Varint(run) || run == 0 || run > t.kerning.size() - i) {
            error = "cut short or a run out of range in the kerning";
            return std::nullopt;
        }
        if (i > 0 && first <= t.kerning[i - 1].first) {
            error = "kerning runs out of order";
            return std::nullopt;
        }
        std::uint32_t second = 0;
        for (const std::size_t end = i + run; i < end; ++i) {
            std::uint32_t step = 0;
            std::uint32_t index = 0;
            unsigned narrow = 0;
            const bool read = r.Varint(step) && (wide ? r.Varint(index) : r.U8(narrow));
            if (!wide) index = narrow;
            second += step;
            if (!read || step > 0x10FFFFu || second > 0x10FFFFu || first > 0x10FFFFu || index >= amounts.size()) {
                error = "cut short, a character past Unicode or an amount out of range in the kerning";
                return std::nullopt;
            }
            t.kerning[i] = {static_cast<char32_t>(first), static_cast<char32_t>(second), amounts[index]};
        }
    }
    if (r.Left() != 0) {
        error = fmt::format("{} bytes after the table", r.Left());
        return std::nullopt;
    }
    return t;
}

}  // namespace engine
