#include <gtest/gtest.h>

#include "engine/ui/TextLayout.hpp"
#include "engine/ui/Utf8.hpp"

namespace engine {
namespace {

// A tiny atlas: "A", "V" and "?" 10 px wide, advance 10, line height 20; "AV" kerns by -4.
UiAtlas TinyAtlas() {
    UiAtlasTable table;
    table.width = table.height = 4;
    table.size = 20;
    table.ascent = 16;
    table.descent = -4;
    table.sprites = {{"white", 0, 0, 4, 4, 0}};
    // Pixels 4 x 4, drawn 10 x 10: the quad is the table's, not the pixels'.
    table.glyphs = {{U'A', 0, 0, 4, 4, 10, 10, 0, -10, 10},
                    {U'V', 0, 0, 4, 4, 10, 10, 0, -10, 10},
                    {U'?', 0, 0, 4, 4, 10, 10, 0, -10, 10},
                    {U' ', 0, 0, 0, 0, 0, 0, 0, 0, 10}};
    table.kerning = {{U'A', U'V', -4}};
    Bitmap image;
    image.width = image.height = 4;
    image.rgba.assign(64, 255);
    UiAtlas atlas;
    EXPECT_TRUE(atlas.Load(table, image, "tiny"));
    return atlas;
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytesAndEncodesBack) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC"
         "5",
         U"\u20AC5"},
        {"\xF0\x9F\x8E\x89", U"\U0001F389"},
        {"a\xC3", U"a\uFFFD"},                    // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong encoding of "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate half
    };
    for (const Case& c : cases) {
        std::u32string got;
        for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
        if (got.find(U'\uFFFD') != std::u32string::npos) continue;
        std::string back;  // whole text encodes back to the same bytes
        for (char32_t cp : got) AppendUtf8(back, cp);
        EXPECT_EQ(back, c.text);
    }
}

TEST(TextLayoutTest, MeasuresWithKerningAndLines) {
    const UiAtlas atlas = TinyAtlas();
    EXPECT_FLOAT_EQ(MeasureText(atlas, "AA", 20).x, 20.0f);
    EXPECT_FLOAT_EQ(MeasureText(atlas, "AV", 20).x, 16.0f);
    EXPECT_FLOAT_EQ(MeasureText(atlas, "AV", 40).x, 32.0f);
    const glm::vec2 two = MeasureText(atlas, "A\nAAA", 20);
    EXPECT_FLOAT_EQ(two.x, 30.0f);
    EXPECT_FLOAT_EQ(two.y, 40.0f);
    // A character the atlas lacks, with no glyph cache, takes the width of its box.
    EXPECT_FLOAT_EQ(MeasureText(atlas, "A\xE2\x82\xAC", 20).x, 22.0f);
}

TEST(TextLayoutTest, ShrinksToFitButNeverGrows) {
    const UiAtlas atlas = TinyAtlas();
    TextStyle style;
    style.size = 20;
    style.shrinkToFit = true;
    EXPECT_FLOAT_EQ(FittedTextSize(atlas, "AAAA", {0, 0, 20, 100}, style), 10.0f);
    EXPECT_FLOAT_EQ(FittedTextSize(atlas, "A", {0, 0, 500, 500}, style), 20.0f);
    style.minSize = 15;
    EXPECT_FLOAT_EQ(FittedTextSize(atlas, "AAAA", {0, 0, 20, 100}, style), 15.0f);
    style.shrinkToFit = false;
    EXPECT_FLOAT_EQ(FittedTextSize(atlas, "AAAA", {0, 0, 20, 100}, style), 20.0f);
}

TEST(TextLayoutTest, AlignsLinesInTheRect) {
    const UiAtlas atlas = TinyAtlas();
    struct Case {
        TextAlign align;
        TextVAlign valign;
        float firstX, firstY;
    };
    // Rect 100 x 60 at (10, 20); "AA" is 20 wide, 20 high; glyph top = baseline - 10.
    const Case cases[] = {
        {TextAlign::Left, TextVAlign::Top, 10, 26},
        {TextAlign::Center, TextVAlign::Middle, 50, 46},
        {TextAlign::Right, TextVAlign::Bottom, 90, 66},
    };
    for (const Case& c : cases) {
        SpriteBatch batch;
        TextStyle style;
        style.size = 20;
        style.align = c.align;
        style.valign = c.valign;
        DrawText(atlas, "AA", {10, 20, 100, 60}, style, batch);
        ASSERT_EQ(batch.Vertices().size(), 8u);
        EXPECT_FLOAT_EQ(batch.Vertices()[0].position.x, c.firstX);
        EXPECT_FLOAT_EQ(batch.Vertices()[0].position.y, c.firstY);
        EXPECT_EQ(batch.Vertices()[0].distanceField, 1.0f);
    }
}

}  // namespace
}  // namespace engine
