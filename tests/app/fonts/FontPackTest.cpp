#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/FontPacks.hpp"
#include "engine/ui/GlyphCache.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/Utf8.hpp"
#include "support/TempFolder.hpp"

namespace engine {
namespace {

const std::string FONTS = std::string(TUMBLE_BAKED_DIR) + "/fonts";

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) out.push_back(NextCodepoint(s, i));
    return out;
}

bool HasArabic(const std::string& s) {
    for (char32_t cp : Decode(s))
        if (cp >= 0x0600 && cp <= 0x06FF) return true;
    return false;
}

void CollectArabic(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        if (HasArabic(j.get<std::string>())) out.push_back(j.get<std::string>());
    } else if (j.is_structured()) {
        for (const auto& v : j) CollectArabic(v, out);
    }
}

bool IsArabicLetter(char32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF);
}

// The stretches of Arabic letters in a text (spaces between them included), line by line.
std::vector<std::string> ArabicRuns(const std::string& text) {
    std::vector<std::string> runs;
    std::size_t start = std::string::npos, end = 0;
    auto close = [&] {
        if (start != std::string::npos) runs.push_back(text.substr(start, end - start));
        start = std::string::npos;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t cp = NextCodepoint(text, i);
        if (IsArabicLetter(cp)) {
            if (start == std::string::npos) start = at;
            end = i;
        } else if (cp != U' ') {
            close();
        }
    }
    close();
    return runs;
}

// The glyph indices hb-shape gives for one line of text in the Arabic pack, "12|7|..." .
std::string ToolGlyphs(const std::string& text) {
    const testing_support::TempFolder folder("tumble-shape");
    const std::string input = (folder / "shape-input.txt").string();
    std::ofstream(input) << text;
    const std::string command = std::string(TUMBLE_HB_SHAPE) + " --font-file=" + FONTS +
                                "/arabic.ttf --text-file=" + input +
                                " --direction=rtl --no-glyph-names --no-positions --no-clusters";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "(hb-shape did not start)";
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ']')) out.pop_back();
    if (!out.empty() && out.front() == '[') out.erase(0, 1);
    return out;
}

TEST(FontPackTest, TheBuiltInArabicTextsShapeAsHarfBuzzsOwnToolShapesThem) {
    if (!NativeShaper()) GTEST_SKIP() << "this build has no shaper";
    std::ifstream in(TUMBLE_CONFIG_FILE);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> labels;
    CollectArabic(nlohmann::json::parse(text.str()), labels);
    ASSERT_GE(labels.size(), 3u);

    GlyphCache cache;
    cache.AddFontFile(FONTS + "/arabic.ttf");
    for (const std::string& label : labels) {
        // One Arabic run at a time, as the layout shapes them: digits, signs and Latin inside
        // a label ("{1}", "+50") are runs of their own, drawn by the display pack.
        for (const std::string& run : ArabicRuns(label)) {
            const std::u32string cps = Decode(run);
            std::vector<GlyphCache::ShapedGlyph> shaped(cps.size() * 2 + 8);
            const int n = cache.Shape(0, cps.data(), static_cast<int>(cps.size()), true, shaped.data(),
                                      static_cast<int>(shaped.size()));
            ASSERT_GT(n, 0) << run;
            std::string ours;
            for (int i = 0; i < n; ++i) {
                if (i) ours += '|';
                ours += std::to_string(shaped[static_cast<std::size_t>(i)].glyph);
                EXPECT_NE(shaped[static_cast<std::size_t>(i)].glyph, 0) << "a character the pack lacks in " << run;
            }
            EXPECT_EQ(ours, ToolGlyphs(run)) << run;
        }
    }
}

// "LEVEL 12" in Arabic: the word reads right to left, the number inside it left to right.
TEST(FontPackTest, NumbersInsideArabicKeepTheirOrderLeftOfTheWord) {
    UiAtlas atlas;  // nothing baked: every glyph comes from the packs
    GlyphCache cache;
    AddFontPacks(cache, FONTS, "ar");
    atlas.SetGlyphCache(&cache);
    const std::string label = "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB3\xD8\xAA\xD9\x88\xD9\x89 12";  // المستوى 12
    TextStyle style;
    for (int frame = 0; frame < 2; ++frame) {
        SpriteBatch warm;
        DrawText(atlas, label, {0, 0, 800, 100}, style, warm);
        cache.Pump(100, 1e9);
    }
    SpriteBatch batch;
    DrawText(atlas, label, {0, 0, 800, 100}, style, batch);
    const int display = cache.Lookup(U'1').font;
    const Rect one = cache.Request(display, cache.Lookup(U'1').glyph).glyph.uv;
    const Rect two = cache.Request(display, cache.Lookup(U'2').glyph).glyph.uv;
    ASSERT_GE(batch.Vertices().size(), 4u * 8);
    // Quads go left to right: "1", "2", then the word's glyphs.
    EXPECT_FLOAT_EQ(batch.Vertices()[0].uv.x, one.x);
    EXPECT_FLOAT_EQ(batch.Vertices()[4].uv.x, two.x);
    float lastX = -1;
    for (std::size_t q = 0; q < batch.Vertices().size(); q += 4) {
        EXPECT_GT(batch.Vertices()[q].position.x, lastX - 8.0f);  // marks may sit a little back
        lastX = batch.Vertices()[q].position.x;
    }
    EXPECT_EQ(MissingGlyphs(), 0);
    // The Arabic font has no "+": beside an Arabic word it comes from the display font, not
    // a box (أعجبني +50).
    const std::string like = "\xD8\xA3\xD8\xB9\xD8\xAC\xD8\xA8\xD9\x86\xD9\x8A +50";
    for (int frame = 0; frame < 2; ++frame) {
        SpriteBatch warm;
        DrawText(atlas, like, {0, 0, 800, 100}, style, warm);
        cache.Pump(100, 1e9);
    }
    EXPECT_EQ(MissingGlyphs(), 0);
}

// CJK outlines are cubic curves: each field's inside must be the glyph's own coverage.
TEST(FontPackTest, CjkFieldsFollowTheirOutlines) {
    const std::string path = FONTS + "/cjk-ja.otf";
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    stbtt_fontinfo font;
    ASSERT_TRUE(stbtt_InitFont(&font, data.data(), 0));
    GlyphCache cache;
    cache.AddFontFile(path);
    cache.Lookup(U'a');  // reads the pack
    const float scale = cache.FontScale(0);
    for (char32_t cp : std::u32string(U"当識プ")) {
        const GlyphCache::Face face = cache.Lookup(cp);
        ASSERT_EQ(face.font, 0);
        const CachedGlyph& g = cache.Request(0, face.glyph);
        while (cache.Pump(10, 1e9) > 0) {
        }
        ASSERT_TRUE(g.ready);
        int bw = 0, bh = 0, bx = 0, by = 0;
        unsigned char* coverage = stbtt_GetGlyphBitmap(&font, scale, scale, face.glyph, &bw, &bh, &bx, &by);
        const Bitmap& px = cache.Image()->Pixels();
        const int gx = static_cast<int>(g.glyph.uv.x * static_cast<float>(px.width) + 0.5f);
        const int gy = static_cast<int>(g.glyph.uv.y * static_cast<float>(px.height) + 0.5f);
        int inside = 0, wrong = 0;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const int sx = gx + x + bx - static_cast<int>(g.glyph.xoff),
                          sy = gy + y + by - static_cast<int>(g.glyph.yoff);
                const bool field = px.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(px.width) +
                                            static_cast<std::size_t>(sx)) *
                                               4 +
                                           3] > 128;
                const bool ink = coverage[y * bw + x] > 127;
                inside += ink;
                wrong += field != ink;
            }
        stbtt_FreeBitmap(coverage, nullptr);
        EXPECT_GT(inside, 50) << static_cast<int>(cp);
        EXPECT_LT(wrong, inside / 8) << static_cast<int>(cp);
    }
}

// Every character of the Latin-script texts below `j` beyond printable ASCII is in `font`.
void CheckLatinTexts(const nlohmann::json& j, const stbtt_fontinfo& font, std::size_t& checked) {
    if (j.is_array()) {
        for (const auto& v : j) CheckLatinTexts(v, font, checked);
        return;
    }
    if (!j.is_object()) return;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_string() || key.rfind("text_", 0) != 0 || !WritesInLatinScript(key.substr(5))) {
            CheckLatinTexts(value, font, checked);
            continue;
        }
        ++checked;
        const std::string text = value.get<std::string>();
        for (char32_t cp : Decode(text)) {
            if ((cp >= U' ' && cp <= U'~') || cp == U'\n') continue;  // baked, or a line break
            EXPECT_GT(stbtt_FindGlyphIndex(&font, static_cast<int>(cp)), 0)
                << key << " text \"" << text << "\" has U+" << std::hex << static_cast<unsigned>(cp)
                << ", in no font a Latin-script player fetches";
        }
    }
}

// A Latin-script player fetches the accents pack alone: every character of those languages'
// built-in texts is baked (printable ASCII) or in that pack, or it would draw as a box.
TEST(FontPackTest, TheAccentsPackCoversEveryLatinScriptText) {
    const std::vector<std::string> packs = FontPacksFor("fr");
    ASSERT_EQ(packs, std::vector<std::string>{"latin.ttf"});
    std::ifstream font(FONTS + "/latin.ttf", std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(font), {}};
    stbtt_fontinfo info;
    ASSERT_TRUE(!bytes.empty() && stbtt_InitFont(&info, bytes.data(), 0));
    std::ifstream in(TUMBLE_CONFIG_FILE);
    std::stringstream text;
    text << in.rdbuf();
    std::size_t checked = 0;
    CheckLatinTexts(nlohmann::json::parse(text.str()), info, checked);
    EXPECT_GT(checked, 200u);  // six languages of some forty texts
    for (const char* other : {"ru", "ar", "ja"}) EXPECT_EQ(FontPacksFor(other).front(), "display.ttf") << other;
}

}  // namespace
}  // namespace engine
