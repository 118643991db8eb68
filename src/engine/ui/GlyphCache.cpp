#include "engine/ui/GlyphCache.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"

namespace engine {

// A whole collection of the largest faces is some 20 MB; anything larger is not a font.
constexpr std::uintmax_t MAX_FONT_FILE_BYTES = 32u << 20;

// The state leaves Unread once, for Ready or Broken, and does not go back. `info` points into
// `data`, so those bytes must stay in place for as long as the font is Ready.
struct GlyphCache::Font {
    std::string name;
    int faceIndex = 0;
    enum class State { Unread, Ready, Broken } state = State::Unread;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0;
    int shaped = 0;  // the shaper's handle for the font; 0 before it took it, -1 if it cannot
};

namespace {
// One counter serves the whole process, atomic so that caches made on different threads still get
// distinct numbers. The first number is 1.
std::uint64_t NextGeneration() {
    static std::atomic<std::uint64_t> generations{0};
    return ++generations;
}

// The font index fills the upper 32 bits and the glyph the lower: font 2, glyph 5 gives
// 0x0000000200000005. Going through uint32 keeps a negative glyph from sign-extending over the
// font half. Make splits the key the same way.
std::uint64_t GlyphKey(int font, int glyph) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(font)) << 32) | static_cast<std::uint32_t>(glyph);
}

// Chooses the rasteriser in Make. A glyph without an outline has no vertices, so it counts as not
// cubic.
bool HasCubics(const stbtt_fontinfo& font, int glyph) {
    stbtt_vertex* v = nullptr;
    const int n = stbtt_GetGlyphShape(&font, glyph, &v);
    bool cubic = false;
    for (int i = 0; i < n && !cubic; ++i) cubic = v[i].type == STBTT_vcubic;
    stbtt_FreeShape(&font, v);
    return cubic;
}

// Squared distance along one row or column to the nearest zero cell (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas). `f` holds 0 at a feature, a large value
// elsewhere; `d`, `v` and `z` are scratch of n, n and n + 1.
void DistanceRow(const float* f, float* d, int* v, float* z, int n) {
    const float inf = 1e20f;
    // Where the parabolas rooted at q and p cross, with q to the right of p. For two features at 0
    // and 4 this is (16 - 0) / 8 = 2, the midpoint.
    auto meet = [&](int q, int p) {
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * q - 2 * p);
    };
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        float sq = meet(q, v[k]);
        // If the new parabola crosses the top one at or before the start of that one's range, the
        // top one is lowest nowhere and is dropped. The k > 0 test keeps the first entry, so the
        // stack is never empty.
        while (k > 0 && sq <= z[k]) {
            --k;
            sq = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = sq;
        // The sentinel ends the search in the second pass; it is why `z` needs n + 1 places.
        z[k + 1] = inf;
    }
    // k only moves forward as q grows, so the pass stays linear. For f = {0, inf, inf, 0} the
    // parabolas at 0 and 3 remain and cross at 1.5, so cell 2 measures from 3 and gets 1.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Squared distance of every cell to the nearest cell where `feature` holds.
void Distance2d(const std::vector<unsigned char>& inside, bool featureInside, int w, int h, std::vector<float>& out) {
    const float inf = 1e20f;
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // If no cell holds the feature, the distances stay huge, and the clamp in CubicSdf turns them
    // into 0 or 255.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = ((inside[i] > 127) == featureInside) ? 0.0f : inf;
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)),
        z(static_cast<std::size_t>(n) + 1);
    std::vector<int> v(static_cast<std::size_t>(n));
    // Columns go first, and their squared distances become the `f` of the row pass, which adds the
    // horizontal part. A feature 3 across and 4 down gives 16, then 9 + 16 = 25.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[static_cast<std::size_t>(y)] = out[static_cast<std::size_t>(y * w + x)];
        DistanceRow(f.data(), d.data(), v.data(), z.data(), h);
        for (int y = 0; y < h; ++y) out[static_cast<std::size_t>(y * w + x)] = d[static_cast<std::size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &out[static_cast<std::size_t>(y * w)];
        for (int x = 0; x < w; ++x) f[static_cast<std::size_t>(x)] = row[x];
        DistanceRow(f.data(), d.data(), v.data(), z.data(), w);
        for (int x = 0; x < w; ++x) row[x] = d[static_cast<std::size_t>(x)];
    }
}

// A distance field like stb_truetype's (edge at 128, `128 / pad` per pixel) for glyphs
// with cubic outlines, which its own distance code does not follow: the glyph is drawn
// four times finer and the distances measured on that image. Null for an empty glyph.
unsigned char* CubicSdf(const stbtt_fontinfo& font, float scale, int glyph, int pad, int& w, int& h, int& xoff,
                        int& yoff) {
    constexpr int R = 4;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    xoff = x0 - pad;
    yoff = y0 - pad;
    w = x1 - x0 + 2 * pad + 1;
    h = y1 - y0 + 2 * pad + 1;
    const int W = w * R, H = h * R;
    int hx0 = 0, hy0 = 0, hx1 = 0, hy1 = 0;
    stbtt_GetGlyphBitmapBox(&font, glyph, scale * R, scale * R, &hx0, &hy0, &hx1, &hy1);
    // Each box is rounded outward at its own scale, so the fine one is not exactly four times the
    // coarse one. A left edge at 0.3 pixels gives x0 = 0 but hx0 = 1; with a pad of 6 the glyph
    // then starts at 1 + 24 = 25. The clamps here and the minimums below keep the drawing inside
    // `fine`.
    const int ox = std::clamp(hx0 - xoff * R, 0, W - 1), oy = std::clamp(hy0 - yoff * R, 0, H - 1);
    std::vector<unsigned char> fine(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
    stbtt_MakeGlyphBitmap(&font, &fine[static_cast<std::size_t>(oy * W + ox)], std::min(hx1 - hx0, W - ox),
                          std::min(hy1 - hy0, H - oy), W, scale * R, scale * R, glyph);
    std::vector<float> toInside, toOutside;
    Distance2d(fine, true, W, H, toInside);
    Distance2d(fine, false, W, H, toOutside);
    // The caller owns the result and must release it with free, whichever rasteriser made it.
    auto* out = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)));
    const float perPixel = 128.0f / static_cast<float>(pad);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples the fine image near the middle of each 4 x 4 block: column 2 for x = 0,
            // column 6 for x = 1.
            const std::size_t at = static_cast<std::size_t>((y * R + R / 2) * W + x * R + R / 2);
            // Positive inside, in pixels of the cache.
            const float d =
                (fine[at] > 127 ? std::sqrt(toOutside[at]) : -std::sqrt(toInside[at])) / static_cast<float>(R);
            // With a pad of 6 a pixel of distance is worth about 21.3, so 3 pixels inside gives
            // 192 and anything 6 or more outside gives 0.
            out[static_cast<std::size_t>(y * w + x)] =
                static_cast<unsigned char>(std::clamp(128.0f + d * perPixel, 0.0f, 255.0f));
        }
    return out;
}
}  // namespace

GlyphCache::GlyphCache(Options options) : options_(options), generation_(NextGeneration()) {
    options_.width = std::max(options_.width, 1);
    options_.height = std::max(options_.height, 1);
    queue_.reserve(256);
}

// The page is made with its first glyph: a player whose texts the baked atlas covers never
// pays for it (4 MB to clear and send at the start).
Texture& GlyphCache::Page() {
    if (image_) return *image_;
    Bitmap blank;
    blank.width = options_.width;
    blank.height = options_.height;
    blank.rgba.resize(static_cast<std::size_t>(blank.width) * static_cast<std::size_t>(blank.height) * 4);
    // White, fully transparent: one pixel, then the filled part copied onto the rest, doubling
    // (a pixel at a time took a page 80 ms for the 4 MB).
    const std::uint8_t clear[4] = {255, 255, 255, 0};
    std::memcpy(blank.rgba.data(), clear, sizeof clear);
    for (std::size_t done = sizeof clear; done < blank.rgba.size(); done *= 2)
        std::memcpy(blank.rgba.data() + done, blank.rgba.data(), std::min(done, blank.rgba.size() - done));
    image_ = Texture::Make(std::move(blank), TextureFilter::Linear);
    return *image_;
}

GlyphCache::~GlyphCache() {
    // Hands the open font handles back, so the shaper must outlive the cache.
    SetShaper(nullptr);
}

void GlyphCache::SetShaper(TextShaper* shaper) {
    if (shaper == shaper_) return;
    // Handles mean something only to the shaper that gave them, so they are closed before the
    // switch. Resetting to 0 also lets the new shaper try fonts the old one refused with -1.
    for (auto& f : fonts_) {
        if (f->shaped > 0) shaper_->CloseFont(f->shaped);
        f->shaped = 0;
    }
    shaper_ = shaper;
    generation_ = NextGeneration();
}

void GlyphCache::SetWaitingForFonts(bool waiting) {
    // Only a real change counts, so repeating the same value does not cause a new layout.
    if (waiting != waiting_) generation_ = NextGeneration();
    waiting_ = waiting;
}

bool GlyphCache::WaitingForShaper(int font) const {
    if (!shaper_ || font < 0 || font >= FontCount()) return false;
    const Font& f = *fonts_[static_cast<std::size_t>(font)];
    // An unread font answers false, as nothing here can load it.
    return f.state == Font::State::Ready && f.shaped == 0;
}

void GlyphCache::AddFontFile(std::string path, int faceIndex) {
    auto f = std::make_unique<Font>();
    f->name = std::move(path);
    f->faceIndex = faceIndex;
    fonts_.push_back(std::move(f));
    // Characters already found keep their font, because the new one comes last in the search
    // order.
    std::erase_if(faces_, [](const auto& entry) { return entry.second.font < 0; });  // the new font may have them
    generation_ = NextGeneration();
}

bool GlyphCache::AddFontData(std::vector<unsigned char> data, std::string name, int faceIndex) {
    auto f = std::make_unique<Font>();
    f->name = std::move(name);
    f->faceIndex = faceIndex;
    f->data = std::move(data);
    f->state = Font::State::Unread;
    fonts_.push_back(std::move(f));
    std::erase_if(faces_, [](const auto& entry) { return entry.second.font < 0; });
    generation_ = NextGeneration();
    // Read at once so the caller learns the result. A broken font stays in the list, which keeps
    // the other fonts' indices valid.
    return Ready(*fonts_.back());
}

bool GlyphCache::Ready(Font& f) {
    if (f.state != Font::State::Unread) return f.state == Font::State::Ready;
    // Marked Broken up front, so that each early return leaves it so and the failure is logged
    // only once.
    f.state = Font::State::Broken;
    if (f.data.empty()) {
        // Through the file store, not a stream: a pipe never blocks the frame, and the page
        // carries no stream library for this one read.
        FileRead read = Files().Read(f.name, MAX_FONT_FILE_BYTES);
        if (!read.text) {
            Log::Errorf("{}: cannot read the font ({}); its characters draw as boxes", f.name, read.error);
            return false;
        }
        f.data.assign(read.text->begin(), read.text->end());
    }
    const int offset = stbtt_GetFontOffsetForIndex(f.data.data(), f.faceIndex);
    if (f.data.size() < 12 || offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
        Log::Errorf("{}: not a readable font (face {}); its characters draw as boxes", f.name, f.faceIndex);
        f.data = {};
        return false;
    }
    // With the default options an em is 44 / 1.115, about 39.5 pixels, whatever the font's own
    // ascent and descent.
    f.scale = stbtt_ScaleForMappingEmToPixels(&f.info, options_.pixelHeight / options_.lineHeightInEms);
    f.state = Font::State::Ready;
    return true;
}

// Misses are remembered too, so a character no font has is not searched for again until a font is
// added. The search stops at the first hit, which leaves later fonts unread until something needs
// them.
GlyphCache::Face GlyphCache::Lookup(char32_t cp) {
    if (auto it = faces_.find(cp); it != faces_.end()) return it->second;
    Face face;
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (!Ready(*fonts_[i])) continue;
        const int g = stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(cp));
        // Index 0 is a font's missing-glyph entry, so it counts as not found.
        if (g > 0) {
            face = {static_cast<int>(i), g};
            break;
        }
    }
    faces_.emplace(cp, face);
    return face;
}

bool GlyphCache::HasGlyph(int font, char32_t cp) {
    if (font < 0 || font >= FontCount()) return false;
    Font& f = *fonts_[static_cast<std::size_t>(font)];
    return Ready(f) && stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp)) > 0;
}

// Does not load anything: the answer is 0 until another call has made the font Ready.
float GlyphCache::FontScale(int font) const {
    if (font < 0 || font >= FontCount() || fonts_[static_cast<std::size_t>(font)]->state != Font::State::Ready)
        return 0.0f;
    return fonts_[static_cast<std::size_t>(font)]->scale;
}

const CachedGlyph& GlyphCache::Request(int font, int glyph) {
    const std::uint64_t key = GlyphKey(font, glyph);
    // Finding and inserting in one step means a glyph is queued once at most. References into an
    // unordered_map survive rehashing and entries are not erased, which is what keeps the returned
    // address good.
    auto [it, added] = glyphs_.try_emplace(key);
    if (!added) return it->second;
    CachedGlyph& g = it->second;
    if (font < 0 || font >= FontCount() || !Ready(*fonts_[static_cast<std::size_t>(font)])) {
        g.refused = true;
        return g;
    }
    Font& f = *fonts_[static_cast<std::size_t>(font)];
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &lsb);
    // Only the advance is known now, enough to lay text out; size, offsets and uv keep their
    // defaults until Make.
    g.glyph.advance = static_cast<float>(advance) * f.scale;
    queue_.push_back(key);
    return g;
}

bool GlyphCache::Place(int w, int h, int& x, int& y) {
    // Shelves: glyphs side by side in rows as tall as their tallest, a pixel apart.
    const int W = options_.width, H = options_.height;
    // Too big even for an empty atlas, so it is turned away before the shelves are touched.
    if (w + 2 > W || h + 2 > H) return false;
    // In a 1024-wide atlas with shelfX_ at 1000, a glyph 30 wide needs 1032 and opens a new shelf
    // below the tallest glyph of this one.
    if (shelfX_ + w + 2 > W) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    // The shelf position is kept after a failure, so a shorter glyph may still fit later.
    if (shelfY_ + h + 2 > H) return false;
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += w + 2;
    shelfH_ = std::max(shelfH_, h + 2);
    return true;
}

void GlyphCache::Make(std::uint64_t key, CachedGlyph& g) {
    Font& f = *fonts_[static_cast<std::size_t>(key >> 32)];
    const int glyph = static_cast<int>(key & 0xFFFFFFFFu);
    const int pad = options_.sdfPadding;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = HasCubics(f.info, glyph)
                             ? CubicSdf(f.info, f.scale, glyph, pad, w, h, xoff, yoff)
                             : stbtt_GetGlyphSDF(&f.info, f.scale, glyph, pad, 128, 128.0f / static_cast<float>(pad),
                                                 &w, &h, &xoff, &yoff);
    if (!sdf) {  // nothing to draw (a space)
        g.ready = true;
        return;
    }
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        std::free(sdf);
        g.refused = true;
        generation_ = NextGeneration();  // text holding it is laid out again, with a box in its place
        if (!fullLogged_) {
            fullLogged_ = true;
            Log::Errorf("glyph atlas full ({}x{}, {} glyphs): {} and later glyphs draw as boxes", options_.width,
                        options_.height, glyphs_.size(), f.name);
        }
        return;
    }
    Texture& page = Page();
    Bitmap& px = page.EditPixels();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            px.rgba[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(px.width) +
                     static_cast<std::size_t>(x + col)) *
                        4 +
                    3] =
                sdf[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)];
    std::free(sdf);  // stb_truetype's own comes from malloc too
    page.MarkRegion({x, y, w, h});
    const float W = static_cast<float>(options_.width), H = static_cast<float>(options_.height);
    g.glyph.w = static_cast<float>(w);
    g.glyph.h = static_cast<float>(h);
    g.glyph.xoff = static_cast<float>(xoff);
    g.glyph.yoff = static_cast<float>(yoff);
    g.glyph.uv = {static_cast<float>(x) / W, static_cast<float>(y) / H, static_cast<float>(w) / W,
                  static_cast<float>(h) / H};
    g.ready = true;
}

int GlyphCache::Shape(int font, const char32_t* text, int count, bool rightToLeft, ShapedGlyph* out, int capacity) {
    if (!shaper_ || font < 0 || font >= FontCount() || !Ready(*fonts_[static_cast<std::size_t>(font)])) return -1;
    Font& f = *fonts_[static_cast<std::size_t>(font)];
    // Asked again on every call until the shaper takes it: the page's comes after the first frame.
    if (!f.shaped) f.shaped = shaper_->OpenFont(f.data.data(), f.data.size(), f.faceIndex);
    // Both 0 and -1 send the caller to unshaped layout, but only 0 is asked again next time.
    if (f.shaped <= 0) return -1;
    if (static_cast<int>(shaped_.size()) < capacity) shaped_.resize(static_cast<std::size_t>(capacity));
    const int made = shaper_->Shape(f.shaped, text, count, rightToLeft, shaped_.data(), capacity);
    // A count of zero or less skips the loop and is returned as it is.
    for (int i = 0; i < made; ++i) {
        const TextShaper::Glyph& g = shaped_[static_cast<std::size_t>(i)];
        // The same scale as in Request keeps shaped and unshaped runs equal in size; y changes
        // sign because the cache's offsets grow downwards.
        out[i] = {g.id, static_cast<float>(g.advance) * f.scale, static_cast<float>(g.xoff) * f.scale,
                  -static_cast<float>(g.yoff) * f.scale};
    }
    return made;
}

int GlyphCache::Pump(int maxGlyphs, double maxMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int made = 0;
    while (queueHead_ < queue_.size() && made < maxGlyphs) {
        // The clock is read only after a glyph is done, so one slow glyph can overrun the limit
        // but the queue still advances.
        if (made > 0 && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= maxMs) break;
        const std::uint64_t key = queue_[queueHead_++];
        Make(key, glyphs_.find(key)->second);
        ++made;
    }
    // The head index avoids shifting the queue for each glyph; the storage is reused once
    // everything is made.
    if (queueHead_ == queue_.size()) {
        queue_.clear();
        queueHead_ = 0;
    }
    return made;
}

}  // namespace engine
