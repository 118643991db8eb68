// tumble-bake: makes the game's generated data at build time.
//   tumble-bake OUTDIR [--font FILE.ttf]
// writes OUTDIR/ui_atlas.png + ui_atlas.table (font glyphs as distance fields, interface
// sprites, packed together) and OUTDIR/sounds/*.wav (the sound effects, synthesised).

#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/ui/UiAtlasTable.hpp"
#include "game/sound/SoundSynth.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int ATLAS = 1024;  // wide; only as tall as its contents
// Text is laid out at FONT_PX (the run-time glyph cache makes its glyphs at that size too);
// the baked glyphs are rasterised smaller, at RASTER_PX, and drawn over the same quads: a
// distance field scales up cleanly, and the smaller one is a fraction of the bytes.
constexpr float FONT_PX = 44.0f;
constexpr float RASTER_PX = 28.0f;
constexpr int SDF_PAD = 3;  // pixels of distance around each glyph, at RASTER_PX

struct Bitmap {
    std::string name;  // sprites only
    int codepoint = -1;
    int w = 0, h = 0;
    std::vector<std::uint8_t> alpha;
    int xoff = 0, yoff = 0;
    float advance = 0;
    int border = 0;
    // The sprite is this much inside its pixels, so a stretched sprite samples its own
    // colour at the edges instead of blending with the gap around it.
    int inset = 0;
    int x = 0, y = 0;  // placed
};

// Anti-aliased white shapes from a signed distance (negative inside).
Bitmap Shape(const std::string& name, int w, int h, int border, const std::function<float(float, float)>& dist) {
    Bitmap b;
    b.name = name;
    b.w = w;
    b.h = h;
    b.border = border;
    b.alpha.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            b.alpha[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return b;
}

float RoundRect(float x, float y, float w, float h, float r) {
    const float qx = std::abs(x - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::abs(y - h * 0.5f) - (h * 0.5f - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Gear(float x, float y, float size) {
    const float cx = x - size * 0.5f, cy = y - size * 0.5f;
    const float r = std::sqrt(cx * cx + cy * cy);
    const float a = std::atan2(cy, cx);
    const float teeth = 8.0f;
    const float tooth = std::cos(a * teeth) > 0.3f ? 1.0f : 0.0f;
    const float outer = size * (0.34f + 0.1f * tooth);
    const float ring = std::max(r - outer, size * 0.15f - r);
    return ring;
}

// Coverage of a signed distance (negative inside), anti-aliased over one pixel.
float Cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// One-channel pictures from an alpha function of the pixel centre.
Bitmap Picture(const std::string& name, int w, int h, const std::function<float(float, float)>& alpha) {
    Bitmap b;
    b.name = name;
    b.w = w;
    b.h = h;
    b.alpha.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.alpha[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(
                std::clamp(alpha(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f) * 255.0f +
                0.5f);
    return b;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// A convex polygon with corners in clockwise order (y down).
float Convex(float x, float y, const std::vector<std::pair<float, float>>& p) {
    float d = -1e9f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto [ax, ay] = p[i];
        const auto [bx, by] = p[(i + 1) % p.size()];
        const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
        d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
    }
    return d;
}

// The interface icons, drawn here: white shapes that the image tints.
float ShopCart(float x, float y) {
    const float basket = Convex(x, y, {{30.0f, 40.0f}, {112.0f, 40.0f}, {100.0f, 80.0f}, {42.0f, 80.0f}}) - 3.0f;
    const float handle =
        std::min(Capsule(x, y, 10.0f, 28.0f, 26.0f, 28.0f, 6.0f), Capsule(x, y, 26.0f, 28.0f, 42.0f, 88.0f, 6.0f));
    const float base = Capsule(x, y, 42.0f, 88.0f, 100.0f, 88.0f, 6.0f);
    const float wheels = std::min(std::hypot(x - 50.0f, y - 106.0f), std::hypot(x - 94.0f, y - 106.0f)) - 10.0f;
    return std::min({basket, handle, base, wheels});
}

float Gallery(float x, float y) {
    const float outer = RoundRect(x - 14.0f, y - 22.0f, 100.0f, 84.0f, 14.0f);
    const float frame = std::max(outer, -(outer + 9.0f));
    const float hill = Convex(x, y, {{30.0f, 92.0f}, {56.0f, 56.0f}, {82.0f, 92.0f}});
    const float peak = Convex(x, y, {{62.0f, 92.0f}, {80.0f, 68.0f}, {100.0f, 92.0f}});
    const float sun = std::hypot(x - 88.0f, y - 44.0f) - 9.0f;
    return std::min({frame, hill, peak, sun});
}

float Skip(float x, float y) {
    const float first = Convex(x, y, {{22.0f, 34.0f}, {62.0f, 64.0f}, {22.0f, 94.0f}}) - 2.0f;
    const float second = Convex(x, y, {{58.0f, 34.0f}, {98.0f, 64.0f}, {58.0f, 94.0f}}) - 2.0f;
    const float bar = RoundRect(x - 98.0f, y - 34.0f, 12.0f, 60.0f, 4.0f);
    return std::min({first, second, bar});
}

// A light bulb: a round glass over a narrowing neck, two bands of its screw base and a
// gleam cut out of the glass.
float Bulb(float x, float y) {
    const float glass = std::hypot(x - 64.0f, y - 50.0f) - 34.0f;
    const float neck = Convex(x, y, {{42.0f, 66.0f}, {86.0f, 66.0f}, {78.0f, 90.0f}, {50.0f, 90.0f}});
    const float body = std::min(glass, neck);
    const float gleam = Capsule(x, y, 48.0f, 50.0f, 56.0f, 34.0f, 5.0f);
    const float bands = std::min(RoundRect(x - 48.0f, y - 94.0f, 32.0f, 9.0f, 4.0f),
                                 RoundRect(x - 52.0f, y - 107.0f, 24.0f, 9.0f, 4.0f));
    return std::min(std::max(body, -gleam), bands);
}

float Cross(float x, float y) {
    return std::min(Capsule(x, y, 34, 34, 94, 94, 9.0f), Capsule(x, y, 94, 34, 34, 94, 9.0f));
}

// The signed distance to a simple polygon (corners in order, either way round): the
// nearest edge, negative inside by the even-odd rule. Exact for concave outlines too, so a
// star has no seams inside where its parts would meet.
float Polygon(float x, float y, const std::vector<std::pair<float, float>>& p) {
    float nearest = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto [ax, ay] = p[j];
        const auto [bx, by] = p[i];
        const float ex = bx - ax, ey = by - ay;
        const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(x - ax - ex * t, y - ay - ey * t));
        if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

// A five-pointed star; hollow keeps a rim a fifth of its size wide, so an empty star reads
// as empty at a glance.
float Star(float x, float y, bool hollow) {
    const float cx = 64.0f, cy = 68.0f, outer = 60.0f, inner = 25.0f;
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5707964f + static_cast<float>(i) * 0.62831855f;  // from the top, clockwise
        const float r = i % 2 ? inner : outer;
        corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    const float d = Polygon(x, y, corners);
    return hollow ? std::max(d, -(d + 9.0f)) : d;
}

// A ticked box: a rounded square with the tick cut out of it.
float TickedBox(float x, float y) {
    const float box = RoundRect(x, y, 96.0f, 96.0f, 22.0f);
    const float tick =
        std::min(Capsule(x, y, 24.0f, 50.0f, 41.0f, 67.0f, 7.0f), Capsule(x, y, 41.0f, 67.0f, 73.0f, 31.0f, 7.0f));
    return std::max(box, -tick);
}

float Coin(float x, float y) {
    const float disc = std::hypot(x - 48.0f, y - 48.0f) - 46.0f;
    const float ring = std::abs(std::hypot(x - 48.0f, y - 48.0f) - 33.0f) - 3.5f;
    return std::max(disc, -ring);
}

float Video(float x, float y) {
    const float body = RoundRect(x - 12.0f, y - 30.0f, 76.0f, 68.0f, 12.0f);
    const float lens = Convex(x, y, {{84.0f, 64.0f}, {116.0f, 40.0f}, {116.0f, 88.0f}});
    return std::min(body, lens);
}

// A switch: a track and a knob with a clear gap around it. On: a full track, the knob at
// the right; off: the track's outline only, the knob at the left.
float Toggle(float x, float y, bool on) {
    const float w = 192.0f, h = 112.0f, knobR = 40.0f;
    const float trackD = RoundRect(x - 4.0f, y - 8.0f, w - 8.0f, h - 16.0f, (h - 16.0f) * 0.5f);
    const float kx = on ? w - 8.0f - 48.0f : 8.0f + 48.0f;
    const float knobD = std::hypot(x - kx, y - h * 0.5f) - knobR;
    if (!on) return std::max(Cover(std::max(trackD, -(trackD + 7.0f))), Cover(knobD + 8.0f));
    const float gap = Cover(knobD - 6.0f);
    return std::max(Cover(trackD) * 0.62f * (1.0f - gap), Cover(knobD));
}

std::vector<Bitmap> Sprites() {
    std::vector<Bitmap> s;
    s.push_back(Shape("white", 8, 8, 0, [](float, float) { return -1.0f; }));
    s.back().inset = 2;
    s.push_back(Shape("panel", 96, 96, 40, [](float x, float y) { return RoundRect(x, y, 96, 96, 36); }));
    s.push_back(Shape("circle", 96, 96, 0, [](float x, float y) { return std::hypot(x - 48.0f, y - 48.0f) - 46.0f; }));
    s.push_back(Shape("gear", 128, 128, 0, [](float x, float y) { return Gear(x, y, 128); }));
    s.push_back(Shape("shop", 128, 128, 0, ShopCart));
    s.push_back(Shape("gallery", 128, 128, 0, Gallery));
    s.push_back(Shape("skip", 128, 128, 0, Skip));
    s.push_back(Shape("close", 128, 128, 0, Cross));
    s.push_back(Shape("hint", 128, 128, 0, Bulb));
    s.push_back(Shape("coin", 96, 96, 0, Coin));
    s.push_back(Shape("video", 128, 128, 0, Video));
    s.push_back(Shape("UiStar", 128, 128, 0, [](float x, float y) { return Star(x, y, false); }));
    s.push_back(Shape("UiStarEmpty", 128, 128, 0, [](float x, float y) { return Star(x, y, true); }));
    s.push_back(Shape("tick", 96, 96, 0, TickedBox));
    s.push_back(Picture("UiTogglerOn", 192, 112, [](float x, float y) { return Toggle(x, y, true); }));
    s.push_back(Picture("UiTogglerOff", 192, 112, [](float x, float y) { return Toggle(x, y, false); }));
    return s;
}

// Printable ASCII only: every English text (the built-in labels, the kit's dialogs and any
// English text the configuration service sends later) draws on the first frame. Accents,
// Cyrillic and the rest come from the font packs through the run-time glyph cache.
std::vector<int> Codepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    return cps;
}

bool BakeAtlas(const fs::path& fontPath, const fs::path& out) {
    std::ifstream in(fontPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), {});
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "%s: not a readable TrueType font\n", fontPath.c_str());
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, FONT_PX);
    const float rasterScale = stbtt_ScaleForPixelHeight(&font, RASTER_PX);
    const float toLayout = scale / rasterScale;
    std::vector<Bitmap> items = Sprites();
    for (int cp : Codepoints()) {
        if (!stbtt_FindGlyphIndex(&font, cp) && cp != 32) continue;
        Bitmap b;
        b.codepoint = cp;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, cp, &adv, &lsb);
        b.advance = static_cast<float>(adv) * scale;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&font, rasterScale, cp, SDF_PAD, 128, 128.0f / SDF_PAD, &b.w, &b.h, &b.xoff, &b.yoff);
        if (sdf) {
            b.alpha.assign(sdf, sdf + static_cast<std::size_t>(b.w) * b.h);
            stbtt_FreeSDF(sdf, nullptr);
        }
        items.push_back(std::move(b));
    }
    std::vector<stbrp_rect> rects(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = items[i].w + 2;  // a pixel of gap so linear filtering never bleeds
        rects[i].h = items[i].h + 2;
    }
    std::vector<stbrp_node> nodes(ATLAS);
    stbrp_context ctx;
    stbrp_init_target(&ctx, ATLAS, ATLAS, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) {
        std::fprintf(stderr, "tumble-bake: the interface atlas does not fit %dx%d\n", ATLAS, ATLAS);
        return false;
    }
    int height = 1;
    for (auto& r : rects) height = std::max(height, r.y + r.h);

    // One channel (coverage or distance); the game makes it white with that alpha.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(ATLAS) * height, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Bitmap& b = items[i];
        b.x = rects[i].x + 1;
        b.y = rects[i].y + 1;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                image[static_cast<std::size_t>(b.y + y) * ATLAS + b.x + x] =
                    b.alpha[static_cast<std::size_t>(y) * b.w + x];
            }
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    engine::UiAtlasTable table;
    table.width = ATLAS;
    table.height = height;
    table.size = FONT_PX;
    table.ascent = static_cast<float>(ascent) * scale;
    table.descent = static_cast<float>(descent) * scale;
    table.lineGap = static_cast<float>(lineGap) * scale;
    for (const Bitmap& b : items) {
        if (b.codepoint >= 0) {
            const auto layout = [&](int v) { return static_cast<float>(v) * toLayout; };
            table.glyphs.push_back({static_cast<char32_t>(b.codepoint), b.x, b.y, b.w, b.h, layout(b.w), layout(b.h),
                                    layout(b.xoff), layout(b.yoff), b.advance});
        } else {
            table.sprites.push_back(
                {b.name, b.x + b.inset, b.y + b.inset, b.w - 2 * b.inset, b.h - 2 * b.inset, b.border});
        }
    }
    const std::vector<int> cps = Codepoints();
    for (int a : cps)
        for (int c : cps) {
            const int k = stbtt_GetCodepointKernAdvance(&font, a, c);
            if (k != 0)
                table.kerning.push_back(
                    {static_cast<char32_t>(a), static_cast<char32_t>(c), static_cast<float>(k) * scale});
        }
    if (!stbi_write_png((out / "ui_atlas.png").c_str(), ATLAS, height, 1, image.data(), ATLAS)) {
        std::fprintf(stderr, "%s: cannot write\n", (out / "ui_atlas.png").c_str());
        return false;
    }
    const std::string bytes = table.Encode();
    std::ofstream tableFile(out / "ui_atlas.table", std::ios::binary);
    tableFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!tableFile.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", (out / "ui_atlas.table").c_str());
        return false;
    }
    return true;
}

// ---- sounds ---------------------------------------------------------------------

// The game makes its sounds itself (game::SoundSynth); the same clips are written here as
// WAV files, to listen to and to check the game's against.
void WriteWav(const fs::path& path, const engine::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (std::int16_t v : clip.samples) u16(static_cast<std::uint16_t>(v));
}

bool BakeSounds(const fs::path& out) {
    fs::create_directories(out / "sounds");
    for (std::string_view name : game::SoundSynth::Names())
        WriteWav(out / "sounds" / (std::string(name) + ".wav"), *game::SoundSynth::Make(name));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tumble-bake OUTDIR [--font FILE.ttf]\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::path fontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--font") fontPath = argv[i + 1];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot create the folder (%s)\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    fs::remove(out / "ui_atlas.json", ec);  // the table's earlier text form, left by older bakes
    if (!BakeAtlas(fontPath, out) || !BakeSounds(out)) return 1;
    return 0;
}
