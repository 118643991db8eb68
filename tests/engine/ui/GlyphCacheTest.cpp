#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiCanvas.hpp"
#include "support/AllocationCounter.hpp"
#include "support/TempFolder.hpp"

namespace engine {
namespace {

const char* const DISPLAY_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const char* const ARABIC_FONT = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";

// "A" baked (10 px wide, advance 10, line height 20); everything else must come from a cache.
UiAtlas BakedA() {
    UiAtlasTable table;
    table.width = table.height = 8;
    table.size = 20;
    table.ascent = 16;
    table.descent = -4;
    table.sprites = {{"white", 0, 0, 8, 8, 0}};
    table.glyphs = {{U'A', 0, 0, 8, 8, 10, 10, 0, -10, 10}, {U'?', 0, 0, 8, 8, 10, 10, 0, -10, 10}};
    Bitmap image;
    image.width = image.height = 8;
    image.rgba.assign(8 * 8 * 4, 255);
    UiAtlas atlas;
    EXPECT_TRUE(atlas.Load(table, image, "baked"));
    return atlas;
}

GlyphCache::Options Small(int side) {
    GlyphCache::Options o;
    o.width = o.height = side;
    o.pixelHeight = 20;
    return o;
}

std::size_t QuadsFrom(const SpriteBatch& batch, const Texture* texture) {
    std::size_t n = 0;
    for (const SpriteCommand& c : batch.Commands())
        if (c.texture == texture) n += c.indexCount / 6;
    return n;
}

// A fresh cache holds no page (a player whose texts the baked atlas covers never pays for
// one); the page its first glyph makes is white and fully transparent to its last byte
// outside that glyph, whatever its size (it is filled by doubling copies, so sizes off a
// power of two are the ones that could go wrong).
TEST(GlyphCacheTest, ThePageComesWithTheFirstGlyphAndIsClearElsewhere) {
    for (const auto& [w, h] : {std::pair{53, 45}, std::pair{64, 64}, std::pair{1024, 1024}}) {
        GlyphCache::Options options = Small(w);
        options.height = h;
        GlyphCache cache(options);
        cache.AddFontFile(DISPLAY_FONT);
        EXPECT_EQ(cache.Image(), nullptr);
        EXPECT_EQ(cache.MemoryBytes(), 0u);
        const GlyphCache::Face f = cache.Lookup(U'П');
        cache.Request(f.font, f.glyph);
        ASSERT_EQ(cache.Pump(1, 1e9), 1);
        ASSERT_NE(cache.Image(), nullptr);
        Texture::Region r;
        ASSERT_TRUE(cache.Image()->RegionsSince(0, r));
        const Bitmap& px = cache.Image()->Pixels();
        ASSERT_EQ(px.rgba.size(), static_cast<std::size_t>(w * h * 4));
        EXPECT_EQ(cache.MemoryBytes(), px.rgba.size());
        std::size_t wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) continue;
                const std::size_t at =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                for (std::size_t c = 0; c < 4; ++c) wrong += px.rgba[at + c] != (c == 3 ? 0 : 255);
            }
        EXPECT_EQ(wrong, 0u) << w << "x" << h;
    }
}

TEST(GlyphCacheTest, MakesQueuedGlyphsWithinTheBudgetAndMarksOnlyTheirRows) {
    GlyphCache cache(Small(256));
    cache.AddFontFile(DISPLAY_FONT);
    const std::u32string word = U"Привет";  // six different Cyrillic letters
    for (char32_t cp : word) {
        const GlyphCache::Face f = cache.Lookup(cp);
        ASSERT_EQ(f.font, 0) << static_cast<int>(cp);
        const CachedGlyph& g = cache.Request(f.font, f.glyph);
        EXPECT_FALSE(g.ready);
        EXPECT_GT(g.glyph.advance, 0.0f);  // layout does not wait for the image
    }
    EXPECT_EQ(cache.Pending(), 6u);
    // Asking again queues nothing more.
    cache.Request(cache.Lookup(U'П').font, cache.Lookup(U'П').glyph);
    EXPECT_EQ(cache.Pending(), 6u);

    EXPECT_EQ(cache.Pump(4, 1e9), 4);
    EXPECT_EQ(cache.Pending(), 2u);
    const CachedGlyph& first = cache.Request(0, cache.Lookup(U'П').glyph);
    const CachedGlyph& last = cache.Request(0, cache.Lookup(U'т').glyph);
    EXPECT_TRUE(first.ready);
    EXPECT_FALSE(last.ready);
    EXPECT_GT(first.glyph.w, 0.0f);

    // The texture knows which rectangle changed, and its alpha holds the distance field.
    Texture::Region r;
    ASSERT_TRUE(cache.Image()->RegionsSince(0, r));
    EXPECT_EQ(cache.Image()->RegionSerial(), 4u);
    EXPECT_LT(r.h, 64);  // one shelf of 20 px glyphs, not the whole 256 x 256 image
    const Bitmap& px = cache.Image()->Pixels();
    int inside = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            inside += px.rgba[(static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4 + 3] > 128;
    EXPECT_GT(inside, 20);

    EXPECT_EQ(cache.Pump(4, 1e9), 2);
    EXPECT_TRUE(last.ready);
    EXPECT_EQ(cache.Pump(4, 1e9), 0);
}

TEST(GlyphCacheTest, TextShowsCachedGlyphsAFrameLaterWithoutMoving) {
    UiAtlas atlas = BakedA();
    GlyphCache cache(Small(256));
    cache.AddFontFile(DISPLAY_FONT);
    atlas.SetGlyphCache(&cache);
    TextStyle style;
    style.size = 20;
    style.align = TextAlign::Left;
    const Rect rect{0, 0, 400, 40};

    SpriteBatch before;
    DrawText(atlas, "AЖA", rect, style, before);
    EXPECT_EQ(before.Vertices().size(), 8u);  // the baked "A"s; "Ж" waits
    EXPECT_EQ(cache.Image(), nullptr);        // nor a page for it yet
    const float widthBefore = MeasureText(atlas, "AЖA", 20).x;
    EXPECT_GT(widthBefore, 20.0f);

    cache.Pump(8, 1e9);
    SpriteBatch after;
    DrawText(atlas, "AЖA", rect, style, after);
    EXPECT_EQ(QuadsFrom(after, nullptr), 2u);
    EXPECT_EQ(QuadsFrom(after, cache.Image()), 1u);
    EXPECT_FLOAT_EQ(MeasureText(atlas, "AЖA", 20).x, widthBefore);
    // The second "A" stands where it stood before the middle letter appeared.
    EXPECT_FLOAT_EQ(after.Vertices().back().position.x, before.Vertices().back().position.x);
    EXPECT_EQ(after.CurrentTexture(), nullptr);  // the batch is left as it was found
}

TEST(GlyphCacheTest, ACharacterNoFontHasDrawsAsABoxAndIsCountedOnce) {
    UiAtlas atlas = BakedA();
    GlyphCache cache(Small(256));
    cache.AddFontFile(DISPLAY_FONT);  // no Han characters
    atlas.SetGlyphCache(&cache);
    TextStyle style;
    style.size = 20;
    const int missingBefore = MissingGlyphs();
    for (int frame = 0; frame < 3; ++frame) {
        SpriteBatch batch;
        DrawText(atlas, "\xE6\xBC\xA2", {0, 0, 100, 40}, style, batch);  // 漢
        cache.Pump(8, 1e9);
        ASSERT_EQ(batch.Vertices().size(), 16u);  // four bars of the white frame
        for (const SpriteVertex& v : batch.Vertices()) EXPECT_EQ(v.distanceField, 0.0f);
    }
    EXPECT_EQ(MissingGlyphs(), missingBefore + 1);
    // Without any cache the box stays, never the baked "?".
    UiAtlas bare = BakedA();
    SpriteBatch batch;
    DrawText(bare, "\xE6\xBC\xA2", {0, 0, 100, 40}, style, batch);
    EXPECT_EQ(batch.Vertices().size(), 16u);
    EXPECT_EQ(MissingGlyphs(), missingBefore + 1);
}

TEST(GlyphCacheTest, CharactersWaitingForAPackStayBlankAndUncountedUntilItArrives) {
    UiAtlas atlas = BakedA();
    GlyphCache cache(Small(256));
    cache.SetWaitingForFonts(true);  // a page still fetching its packs
    atlas.SetGlyphCache(&cache);
    TextStyle style;
    style.size = 20;
    const int missingBefore = MissingGlyphs();
    SpriteBatch waiting;
    DrawText(atlas, "Ж", {0, 0, 100, 40}, style, waiting);
    EXPECT_TRUE(waiting.Vertices().empty());
    EXPECT_EQ(MissingGlyphs(), missingBefore);

    cache.AddFontFile(DISPLAY_FONT);  // asked before it came: the earlier "no font" is forgotten
    cache.SetWaitingForFonts(false);
    DrawText(atlas, "Ж", {0, 0, 100, 40}, style, waiting);
    cache.Pump(8, 1e9);
    SpriteBatch arrived;
    DrawText(atlas, "Ж", {0, 0, 100, 40}, style, arrived);
    EXPECT_EQ(QuadsFrom(arrived, cache.Image()), 1u);
    EXPECT_EQ(MissingGlyphs(), missingBefore);
}

TEST(GlyphCacheTest, AFullAtlasLogsOnceAndRefusesTheRest) {
    LogCapture log;
    GlyphCache cache(Small(64));  // room for a handful of 20 px glyphs
    cache.AddFontFile(DISPLAY_FONT);
    const std::u32string letters = U"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ";
    for (char32_t cp : letters) cache.Request(0, cache.Lookup(cp).glyph);
    while (cache.Pump(100, 1e9) > 0) {
    }
    int ready = 0, refused = 0;
    for (char32_t cp : letters) {
        const CachedGlyph& g = cache.Request(0, cache.Lookup(cp).glyph);
        ready += g.ready;
        refused += g.refused;
    }
    EXPECT_GT(ready, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(ready + refused, static_cast<int>(letters.size()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("glyph atlas full (64x64"));
}

TEST(GlyphCacheTest, UnreadableFontsAreNamedOnceAndSkipped) {
    LogCapture log;
    // A pipe under a font's name is refused, not waited on (the first lookup would hang).
    const testing_support::TempFolder folder("tumble-font-pipe");
    const std::filesystem::path pipe = folder / "font.ttf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    GlyphCache cache(Small(64));
    cache.AddFontFile("/nonexistent/font.ttf");
    EXPECT_FALSE(cache.AddFontData({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk.ttf"));
    cache.AddFontFile(pipe.string());
    cache.AddFontFile(DISPLAY_FONT);
    EXPECT_EQ(cache.Lookup(U'Ж').font, 3);
    EXPECT_EQ(cache.Lookup(U'Я').font, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains("junk.ttf"));
    EXPECT_TRUE(log.Contains(pipe.string()));
    // A request for a font that does not exist is refused, not a crash.
    EXPECT_TRUE(cache.Request(7, 3).refused);
    EXPECT_TRUE(cache.Request(0, 3).refused);
}

// A shaper like the page's: takes no font until it has loaded, then answers in font units.
struct LaterShaper final : TextShaper {
    bool loaded = false, readable = true;
    int opens = 0, closes = 0;
    int OpenFont(const unsigned char*, std::size_t, int) override {
        ++opens;
        return !loaded ? 0 : readable ? 5 : -1;
    }
    void CloseFont(int handle) override { closes += handle == 5; }
    int Shape(int handle, const char32_t* text, int count, bool, Glyph* out, int capacity) override {
        if (handle != 5) return -1;
        const int n = std::min(count, capacity);
        for (int i = 0; i < n; ++i) out[i] = {static_cast<int>(text[i]) + 1000, 500, 10, 20};
        return n;
    }
};

TEST(GlyphCacheTest, AShaperThatComesLaterTakesTheFontOnceLoadedAndAFontItCannotReadIsAskedOnce) {
    const char32_t text[] = U"ab";
    GlyphCache::ShapedGlyph out[4];
    LaterShaper later;
    {
        GlyphCache cache(Small(64));
        cache.SetShaper(&later);
        cache.AddFontFile(DISPLAY_FONT);
        EXPECT_EQ(cache.Shape(0, text, 2, true, out, 4), -1);  // not loaded: laid out unshaped
        EXPECT_EQ(cache.Shape(0, text, 2, true, out, 4), -1);
        EXPECT_EQ(later.opens, 2);  // asked again each time
        later.loaded = true;
        ASSERT_EQ(cache.Shape(0, text, 2, true, out, 4), 2);
        ASSERT_EQ(cache.Shape(0, text, 2, true, out, 4), 2);
        EXPECT_EQ(later.opens, 3);  // taken once
        const float k = cache.FontScale(0);
        EXPECT_EQ(out[1].glyph, 'b' + 1000);
        EXPECT_FLOAT_EQ(out[1].advance, 500 * k);  // font units to the cache's pixels, y down
        EXPECT_FLOAT_EQ(out[1].xoff, 10 * k);
        EXPECT_FLOAT_EQ(out[1].yoff, -20 * k);
        cache.SetShaper(nullptr);
        EXPECT_EQ(later.closes, 1);
        EXPECT_EQ(cache.Shape(0, text, 2, true, out, 4), -1);
        cache.SetShaper(&later);
        EXPECT_EQ(cache.Shape(0, text, 2, true, out, 4), 2);
    }
    EXPECT_EQ(later.closes, 2);  // the cache closes its fonts when it goes

    LaterShaper cannot;
    cannot.loaded = true;
    cannot.readable = false;
    GlyphCache cache(Small(64));
    cache.SetShaper(&cannot);
    cache.AddFontFile(DISPLAY_FONT);
    EXPECT_EQ(cache.Shape(0, text, 2, true, out, 4), -1);
    EXPECT_EQ(cache.Shape(0, text, 2, true, out, 4), -1);
    EXPECT_EQ(cannot.opens, 1);

    // HarfBuzz itself reads any bytes as an empty face: the native shaper refuses them.
    if (TextShaper* native = NativeShaper()) {
        const unsigned char junk[] = "not a font at all";
        EXPECT_EQ(native->OpenFont(junk, sizeof junk, 0), -1);
    }
}

// The native shaper, counting the runs it shapes; like the page's, it takes no font until
// it has loaded.
struct CountingShaper final : TextShaper {
    TextShaper* real = NativeShaper();
    bool loaded = false;
    int shapes = 0;
    int OpenFont(const unsigned char* data, std::size_t size, int face) override {
        return loaded ? real->OpenFont(data, size, face) : 0;
    }
    void CloseFont(int handle) override { real->CloseFont(handle); }
    int Shape(int handle, const char32_t* text, int count, bool rtl, Glyph* out, int capacity) override {
        ++shapes;
        return real->Shape(handle, text, count, rtl, out, capacity);
    }
};

std::vector<SpriteVertex> VerticesOf(const SpriteBatch& batch) {
    return {batch.Vertices().begin(), batch.Vertices().end()};
}

bool SameQuads(const std::vector<SpriteVertex>& a, const std::vector<SpriteVertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].uv != b[i].uv) return false;
    return true;
}

// A label on a canvas, drawn frame after frame: its Arabic word is split and shaped once,
// draws the glyphs made since without being laid out again, and allocates nothing; it is
// laid out again when the shaper takes its font, its text changes or a font arrives, and
// draws exactly as a text laid out afresh.
TEST(GlyphCacheTest, ALabelIsShapedOnceAndAgainOnlyWhenItsTextOrFontsChange) {
    if (!NativeShaper()) GTEST_SKIP() << "this build has no shaper";
    CountingShaper shaper;  // outlives the cache, which closes its fonts
    UiAtlas atlas = BakedA();
    GlyphCache cache(Small(512));
    cache.SetShaper(&shaper);
    cache.AddFontFile(DISPLAY_FONT);  // "+50" comes from here, the word from the Arabic font
    cache.AddFontFile(ARABIC_FONT);
    atlas.SetGlyphCache(&cache);

    Engine engine;
    GameObject& root = engine.GetScene().CreateObject("Canvas");
    UiCanvas& canvas = root.AddComponent<UiCanvas>();
    canvas.SetScreenSize({1080.0f, 1920.0f});
    GameObject& object = engine.GetScene().CreateObject("Label", &root);
    object.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, Vec3(0.0f), {400, 60});
    Text& label = object.AddComponent<Text>("\xD8\xA3\xD8\xB9\xD8\xAC\xD8\xA8\xD9\x86\xD9\x8A +50", 20.0f);
    label.style.shrinkToFit = true;
    SpriteBatch batch;
    batch.Reserve(256);
    auto frame = [&] {
        batch.Clear();
        canvas.Draw(atlas, batch);
    };

    frame();
    frame();  // the shaper is still loading: drawn unshaped, and laid out again next time
    EXPECT_EQ(label.layout.Layouts(), 2);
    EXPECT_EQ(shaper.shapes, 0);
    shaper.loaded = true;
    frame();
    EXPECT_EQ(label.layout.Layouts(), 3);
    EXPECT_EQ(shaper.shapes, 1);  // the word; "+50" is drawn unshaped
    const std::size_t waiting = batch.Vertices().size();
    cache.Pump(100, 1e9);
    frame();
    EXPECT_GT(batch.Vertices().size(), waiting);  // the glyphs made since show
    EXPECT_EQ(label.layout.Layouts(), 3);

    {
        const testing_support::AllocationCounter allocations;
        for (int i = 0; i < 30; ++i) {
            frame();
            cache.Pump(100, 1e9);
        }
        EXPECT_EQ(allocations.Count(), 0);
    }
    EXPECT_EQ(shaper.shapes, 1);
    EXPECT_EQ(label.layout.Layouts(), 3);
    const std::vector<SpriteVertex> kept = VerticesOf(batch);
    SpriteBatch fresh;
    const Rect rect = object.GetComponent<RectTransform>()->LaidOutRect();
    TextStyle style = label.style;  // the screen is the canvas's reference size: no scale
    style.color = label.color;
    DrawText(atlas, label.text, rect, style, fresh);  // shapes the word once more
    EXPECT_TRUE(SameQuads(kept, VerticesOf(fresh)));
    EXPECT_EQ(shaper.shapes, 2);

    label.style.size = 30;  // laid out at the baked size: a new size keeps the pieces
    frame();
    EXPECT_EQ(label.layout.Layouts(), 3);
    label.text = "\xD8\xAA\xD8\xAE\xD8\xB7\xD9\x8A";  // تخطي
    frame();
    EXPECT_EQ(label.layout.Layouts(), 4);
    EXPECT_EQ(shaper.shapes, 3);
    cache.AddFontFile(DISPLAY_FONT);
    frame();
    EXPECT_EQ(label.layout.Layouts(), 5);
    EXPECT_EQ(shaper.shapes, 4);
}

// Every script is drawn at the display font's size: the display font keeps the scale its
// own line height gives, and a font with a taller line (the CJK and Arabic ones) maps its em
// to the same pixels instead of shrinking to fit that line.
TEST(GlyphCacheTest, EveryFontIsDrawnAtTheDisplayFontsEm) {
    GlyphCache cache;
    cache.AddFontFile(DISPLAY_FONT);
    cache.AddFontFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
    cache.AddFontFile("/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf");
    ASSERT_EQ(cache.Lookup(U'A').font, 0);
    ASSERT_EQ(cache.Lookup(U'\u30EC').font, 1);  // katakana RE
    ASSERT_EQ(cache.Lookup(U'\u0645').font, 2);  // arabic MEEM
    // The display font's line is 881 units above the baseline and 234 below, of 1000 to
    // the em: its scale is the one that fits that line into 44 px, and the others match it.
    for (int font : {0, 1, 2}) EXPECT_NEAR(cache.FontScale(font), 44.0f / 1115.0f, 1e-6) << font;
}

}  // namespace
}  // namespace engine
