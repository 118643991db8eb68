/*
 * Checks the binary form of an atlas table from both sides: encoding and decoding in memory, then
 * loading a table with its image from a folder. One small table is the common starting point;
 * tests encode it, and the fault cases change chosen bytes of a copy and expect a refusal with a
 * telling message. Those byte offsets are worked out by hand from the record sizes, so a change of
 * format or of the small table means working them out again. The folder tests write real files and
 * look at the atlas that results, or at the single error logged.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/ui/UiAtlas.hpp"
#include "engine/ui/UiAtlasTable.hpp"
#include "support/TempFolder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A 16 x 8 atlas: a white frame, a sliced panel, "A" rasterised 4 x 6 but drawn 8 x 12, a
// space, and one kerning pair.
UiAtlasTable Small() {
    UiAtlasTable t;
    t.width = 16;
    t.height = 8;
    t.size = 20;
    t.ascent = 15.5f;
    t.descent = -4.25f;
    t.lineGap = 1;
    t.sprites = {{"white", 0, 0, 4, 4, 0}, {"panel", 4, 0, 8, 8, 3}};
    // The "A" ends exactly at the right edge (12 + 4 = 16), so any larger x puts it outside the
    // image. 'V' has no glyph here, yet its kerning pair is still kept.
    t.glyphs = {{U'A', 12, 1, 4, 6, 8, 12, -0.5f, -11, 9.75f}, {U' ', 0, 0, 0, 0, 0, 0, 0, 0, 5}};
    t.kerning = {{U'A', U'V', -1.5f}};
    return t;
}

// Overwrites four bytes in place, lowest byte first: 3 becomes 03 00 00 00. The string must
// already reach at + 4, since nothing here grows it. An f32 field can be spoilt the same way
// through its bit pattern.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

TEST(UiAtlasTableTest, ReadsBackWhatItWrote) {
    const UiAtlasTable t = Small();
    const std::string bytes = t.Encode();
    std::string error;
    const auto back = UiAtlasTable::Decode(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, t);
    // Little-endian on every machine: the width 16 follows the kind and the version.
    EXPECT_EQ(bytes.substr(0, 4), "TTAT");
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 16u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[9]), 0u);
}

TEST(UiAtlasTableTest, RefusesEveryCutAndEveryFault) {
    const std::string good = Small().Encode();
    // Every shorter file is refused, whatever record it ends in.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Fresh on each pass, so a message left by a shorter cut cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(UiAtlasTable::Decode(good.substr(0, n), error)) << n << " bytes";
        EXPECT_FALSE(error.empty());
    }
    // Kind, version, width and height as two bytes each, then four f32 font measures: the counts
    // start at byte 28.
    const std::size_t counts = 4 + 4 + 2 + 2 + 16;  // sprites, glyphs, kerning
    // Past the three counts, each sprite is a length byte, its five-letter name and five 16-bit
    // numbers, which puts the first glyph at 28 + 12 + 16 + 16 = 72. Renaming a sprite in Small()
    // moves everything after it.
    const std::size_t firstGlyph = counts + 12 + (1 + 5 + 10) + (1 + 5 + 10);
    // The kerning: one amount (a count and an f32), then 'A', a run of 1, 'V', amount 0.
    const std::size_t kerning = firstGlyph + 2 * 32;
    // Guards the offsets above: 72 + 2 * 32 = 136 for the kerning, plus 9 bytes, makes 145. If the
    // layout changes, the test stops here instead of spoiling the wrong bytes.
    ASSERT_EQ(good.size(), kerning + 5 + 4);
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* says;
    };
    // Each case breaks one thing and leaves the rest valid, so the message shows which check
    // refused it. The sprite at x 13 ends at 13 + 4 = 17 and the glyph at x 14 ends at 18, both
    // past the width of 16. In the kerning, characters take seven bits a byte, low bits first: 80
    // 80 44 is 0x44 << 14 = 0x110000, one past the last Unicode character.
    const Case cases[] = {
        {"another kind of file", [](std::string& b) { b[0] = '{'; }, "not an interface atlas table"},
        {"a later version", [](std::string& b) { PutU32(b, 4, 3); }, "version 3"},
        {"a glyph count far past the end", [&](std::string& b) { PutU32(b, counts + 4, 0xFFFFFFF0u); }, "do not fit"},
        {"a sprite outside the image", [&](std::string& b) { b[counts + 12 + 1 + 5] = 13; }, "\"white\" lies outside"},
        {"a glyph outside the image", [&](std::string& b) { b[firstGlyph + 4] = 14; }, "glyph 65"},
        {"a character past Unicode", [&](std::string& b) { PutU32(b, firstGlyph, 0x110000); }, "not a character"},
        {"an advance that is not a number",
         [&](std::string& b) {
             // A glyph is a 4-byte character, four 16-bit numbers and five floats; the advance is
             // the last float, 12 + 16 bytes in.
             PutU32(b, firstGlyph + 12 + 16, std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()));
         },
         "not finite"},
        {"a zero font size", [](std::string& b) { PutU32(b, 12, 0); }, "font measure"},
        {"a kerning amount past the list", [&](std::string& b) { b[kerning + 8] = 1; }, "amount out of range"},
        {"an empty kerning run", [&](std::string& b) { b[kerning + 6] = 0; }, "run out of range"},
        {"a kerning run past the count", [&](std::string& b) { b[kerning + 6] = 2; }, "run out of range"},
        {"a kerning character past Unicode", [&](std::string& b) { b.replace(kerning + 7, 1, "\x80\x80\x44"); },
         "past Unicode"},
        {"a kerning character past 32 bits", [&](std::string& b) { b.replace(kerning + 5, 1, "\xFF\xFF\xFF\xFF\x7F"); },
         "kerning"},
        {"a kerning amount that is not a number",
         [&](std::string& b) {
             const auto nan = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
             // Byte 0 of the kerning is the count of amounts, so the only amount fills bytes 1 to
             // 4.
             for (int i = 0; i < 4; ++i) b[kerning + 1 + i] = static_cast<char>((nan >> (8 * i)) & 0xFFu);
         },
         "not finite"},
        {"bytes after the end", [](std::string& b) { b += "xx"; }, "2 bytes after"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.spoil(bytes);
        std::string error;
        EXPECT_FALSE(UiAtlasTable::Decode(bytes, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

// Pairs come back ordered by their characters whatever order they went in (a later duplicate
// still last, so it still wins in the atlas), beyond ASCII and beyond 256 distinct amounts.
TEST(UiAtlasTableTest, KerningReadsBackOrderedAndExact) {
    UiAtlasTable t = Small();
    t.kerning = {{U'V', U'A', -2.0f}, {U'A', U'V', -1.5f}, {U'A', U'T', -1.25f},
                 {U'A', U'V', 0.5f},  {U'Ж', U'A', 0.1f},  {U'A', 0x1F600, -3.0f}};
    std::string error;
    auto back = UiAtlasTable::Decode(t.Encode(), error);
    ASSERT_TRUE(back) << error;
    const std::vector<UiAtlasTable::Kerning> ordered = {{U'A', U'T', -1.25f}, {U'A', U'V', -1.5f},
                                                        {U'A', U'V', 0.5f},   {U'A', 0x1F600, -3.0f},
                                                        {U'V', U'A', -2.0f},  {U'Ж', U'A', 0.1f}};
    EXPECT_EQ(back->kerning, ordered);
    // Written any other way (two runs of 'V' here: 'V' 1 'A' 0 'V' 1 'A' 0) it is refused.
    t.kerning = {{U'A', U'V', -1.5f}, {U'V', U'A', -1.5f}};
    std::string twoRuns = t.Encode();
    // The last eight bytes are two runs of four bytes each, so this changes the first run's
    // leading 'A' to 'V' and two runs then start with the same character.
    twoRuns[twoRuns.size() - 8] = 'V';
    EXPECT_FALSE(UiAtlasTable::Decode(twoRuns, error));
    EXPECT_NE(error.find("out of order"), std::string::npos) << error;

    t.kerning.clear();
    // 300 different amounts, more than one byte can number, with seven pairs to each first
    // character. They are built in ascending order, so the result can be compared with the input
    // directly.
    for (int i = 0; i < 300; ++i)
        t.kerning.push_back(
            {static_cast<char32_t>(0x400 + i / 7), static_cast<char32_t>(0x20 + i), static_cast<float>(i) * 0.01f - 2});
    back = UiAtlasTable::Decode(t.Encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->kerning, t.kerning);
}

// Printable ASCII pairs sharing a first character take a byte for the character and one for
// the amount, most of the shipped table.
TEST(UiAtlasTableTest, AsciiKerningTakesTwoBytesAPair) {
    UiAtlasTable t = Small();
    t.kerning.clear();
    // Measured with the kerning empty, so the difference below counts just what the pairs add.
    const std::size_t none = t.Encode().size();
    for (char32_t c = U'a'; c <= U'z'; ++c) t.kerning.push_back({U'T', c, c % 2 ? -1.0f : -0.5f});
    EXPECT_EQ(t.Encode().size() - none, 2 * 4 + 2 + 26 * 2);  // two amounts, 'T' and its run, the pairs
}

class UiAtlasFolderTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a test loads them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Writes a one-channel PNG in which every pixel is 200. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void WriteImage(int w, int h) const {
        const std::vector<std::uint8_t> grey(static_cast<std::size_t>(w * h), 200);
        ASSERT_TRUE(stbi_write_png((dir / "ui_atlas.png").c_str(), w, h, 1, grey.data(), w));
    }
    // Must stay declared before dir, which is initialised from its path.
    testing_support::TempFolder folder{"tumble-atlas"};
    fs::path dir = folder.path();
};

TEST_F(UiAtlasFolderTest, LoadsTheTableAndTheImage) {
    Write("ui_atlas.table", Small().Encode());
    WriteImage(16, 8);
    UiAtlas atlas;
    ASSERT_TRUE(atlas.Load(dir.string()));
    EXPECT_FLOAT_EQ(atlas.FontSize(), 20.0f);
    EXPECT_FLOAT_EQ(atlas.Descent(), -4.25f);
    const Glyph* a = atlas.FindGlyph(U'A');
    ASSERT_NE(a, nullptr);
    // Drawn at its quad's size; sampled from its own pixels.
    EXPECT_FLOAT_EQ(a->w, 8.0f);
    EXPECT_FLOAT_EQ(a->h, 12.0f);
    EXPECT_FLOAT_EQ(a->uv.x, 12.0f / 16.0f);
    EXPECT_FLOAT_EQ(a->uv.w, 4.0f / 16.0f);
    EXPECT_FLOAT_EQ(a->uv.h, 6.0f / 8.0f);
    EXPECT_FLOAT_EQ(atlas.Kerning(U'A', U'V'), -1.5f);
    ASSERT_NE(atlas.FindSprite("panel"), nullptr);
    EXPECT_FLOAT_EQ(atlas.FindSprite("panel")->border, 3.0f);
    // The image's grey level arrives as alpha, while the colour is full white.
    EXPECT_EQ(atlas.Pixels().rgba[3], 200);
    EXPECT_EQ(atlas.Pixels().rgba[0], 255);
}

TEST_F(UiAtlasFolderTest, ABadTableOrImageIsOneLineAndAnEmptyAtlas) {
    struct Case {
        const char* what;
        std::string table;
        int imageW;
    };
    const std::string good = Small().Encode();
    const Case cases[] = {
        {"no table", "", 16},
        {"a cut table", good.substr(0, good.size() - 3), 16},
        {"an image of another size", good, 32},
    };
    for (const Case& c : cases) {
        // Clears the table of the previous pass, so a case without table bytes really finds no
        // file.
        fs::remove(dir / "ui_atlas.table");
        if (!c.table.empty()) Write("ui_atlas.table", c.table);
        WriteImage(c.imageW, 8);
        // One capture per case, so the count of one error below belongs to this load alone.
        LogCapture log;
        UiAtlas atlas;
        EXPECT_FALSE(atlas.Load(dir.string())) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains("ui_atlas.table")) << c.what;
        // A failed load leaves nothing behind, even when the table itself was good and only the
        // image size (32 against 16) was wrong.
        EXPECT_EQ(atlas.FindGlyph(U'A'), nullptr) << c.what;
        EXPECT_EQ(atlas.FindSprite("panel"), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace engine
