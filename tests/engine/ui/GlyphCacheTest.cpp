#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {
namespace {

const char* const DISPLAY_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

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
    EXPECT_EQ(QuadsFrom(before, nullptr), 2u);  // the baked "A"s; "Ж" waits
    EXPECT_EQ(QuadsFrom(before, cache.Image()), 0u);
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
    GlyphCache cache(Small(64));
    cache.AddFontFile("/nonexistent/font.ttf");
    EXPECT_FALSE(cache.AddFontData({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk.ttf"));
    cache.AddFontFile(DISPLAY_FONT);
    EXPECT_EQ(cache.Lookup(U'Ж').font, 2);
    EXPECT_EQ(cache.Lookup(U'Я').font, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains("junk.ttf"));
    // A request for a font that does not exist is refused, not a crash.
    EXPECT_TRUE(cache.Request(7, 3).refused);
    EXPECT_TRUE(cache.Request(0, 3).refused);
}

}  // namespace
}  // namespace engine
