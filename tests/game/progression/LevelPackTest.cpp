/*
 * Checks the level pack, which holds a header, a level count, one index line per level (file, name
 * and byte length, split by tabs) and then the level texts joined together. The first tests write
 * and parse packs in memory; the later ones store a pack on disk, start the game from it and look
 * at the board that comes up. Parsing checks the index and the lengths but not the level texts, so
 * a broken text shows itself when its board is built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/scene/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/LevelPack.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "support/GameFixture.hpp"
#include "support/PublisherTestSupport.hpp"

using game::LevelPack;
using testing_support::Level;

namespace {

std::string Pack(const std::vector<LevelPack::Source>& levels) {
    std::string bytes, error;
    EXPECT_TRUE(LevelPack::Write(levels, bytes, error)) << error;
    return bytes;
}

const std::vector<LevelPack::Source>& ThreeLevels() {
    // The third text is cut off in the middle: a pack carries it unchanged, and the fault comes up
    // when the level is built.
    static const std::vector<LevelPack::Source> levels = {
        {"000.json", "Small", Level({"S#"})},
        {"001.json", "Wide", Level({"S###", "####"})},
        {"002.json", "Broken", "{\"rows\": 2, \"columns\":"},
    };
    return levels;
}

TEST(LevelPackTest, AWrittenPackReadsBackEveryLevelInOrderAsWritten) {
    std::string error;
    // The bytes are a temporary, gone when this statement ends, so the pack has to hold them
    // itself for the Json calls below.
    const auto pack = LevelPack::Parse(Pack(ThreeLevels()), error);
    ASSERT_TRUE(pack) << error;
    ASSERT_EQ(pack->Size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pack->At(i).file, ThreeLevels()[i].file);
        EXPECT_EQ(pack->At(i).name, ThreeLevels()[i].name);
        EXPECT_EQ(pack->Json(i), ThreeLevels()[i].json);
    }
    const auto empty = LevelPack::Parse(Pack({}), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->Size(), 0u);
}

TEST(LevelPackTest, ABrokenPackIsRefusedWithItsFault) {
    // The two texts take 2 + 3 = 5 bytes, so the pack with its last byte cut off "holds 4", and
    // the one with a byte added "holds 6".
    const std::string good = Pack({{"000.json", "A", "{}"}, {"001.json", "B", "[1]"}});
    const std::string head(LevelPack::MAGIC);
    const struct {
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"", "header"},
        {"tumbletile-levels 2\n0\n", "header"},
        {head + "x\n", "level count"},
        {head + "-1\n", "level count"},
        {head + "100001\n", "level count"},
        {head + "2\n000.json\tA\t2\n", "index ends after 1 of 2"},
        {head + "1\n000.json\tA\n{}", "index line 1"},
        {head + "1\n000.json\tA\t-2\n{}", "index line 1"},
        {head + "1\n000.json\tA\t2x\n{}", "index line 1"},
        {head + "1\n\tA\t2\n{}", "index line 1"},
        {head + "1\n000.json\t\t2\n{}", "index line 1"},
        {head + "1\n000.json\tA\t99999999999999999999\n{}", "index line 1"},
        {good.substr(0, good.size() - 1), "holds 4"},
        {good + "x", "holds 6"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelPack::Parse(c.bytes, error)) << c.bytes;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.bytes << " -> " << error;
    }
}

TEST(LevelPackTest, ANameThatTheIndexCannotHoldIsRefusedWhenWriting) {
    // A tab ends a field and a line break ends an index line, so neither fits into a name, and
    // Parse refuses an empty file or name. Write turns these down rather than make a pack that
    // cannot be read back.
    for (const LevelPack::Source& s : std::vector<LevelPack::Source>{{"000.json", "Tab\tName", "{}"},
                                                                     {"000.json", "Two\nLines", "{}"},
                                                                     {"", "A", "{}"},
                                                                     {"0.json", "", "{}"}}) {
        std::string out, error;
        EXPECT_FALSE(LevelPack::Write({s}, out, error)) << s.name;
        EXPECT_FALSE(error.empty());
    }
}

class PackedLevelsTest : public testing_support::GameFixture {
protected:
    // Plays the pack's levels as the game's ordinary flow, from the stored level `level`.
    void StartFromPack(const std::filesystem::path& file, int level) {
        engine.reset();
        game::PublisherKit::ResetForTests();
        game::PublisherKit::gameConfig().flowJson = "[0,1,2]";
        engine = std::make_unique<engine::Engine>();
        // The level is stored in the engine's preferences, so it is set after the new engine
        // exists and before the scene loads and picks its board. With the flow [0,1,2], level 2
        // plays index 1.
        game::ChunkManager::SetCurrentPlayerLevel(level);
        app::MainSceneOptions options;
        options.ordinary = app::LoadLevelPack(file, false);
        engine->RegisterScene("Main", [options](engine::Scene& s) { app::BuildMainScene(s, options); });
        engine->LoadScene("Main");
        Frames(1);
    }
    testing_support::TempFolder dir;
};

TEST_F(PackedLevelsTest, ALevelIsReadFromThePackOnlyWhenItsBoardIsBuilt) {
    const auto file = dir / "ordinary.pack";
    // Binary mode keeps line breaks as they are, since the index counts bytes. The unnamed stream
    // closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary) << Pack(ThreeLevels());
    engine::LogCapture log;
    const auto levels = app::LoadLevelPack(file, false);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].name, "Wide");
    EXPECT_EQ(levels[1].file, file.string() + ":001.json");
    EXPECT_TRUE(levels[1].json.empty());  // nothing copied out of the pack at the start
    EXPECT_EQ(levels[1].Definition(), ThreeLevels()[1].json);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);  // the broken entry is not read yet

    StartFromPack(file, 2);
    const game::Chunk* board = game::ChunkManager::Instance()->CurrentChunk();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->LevelName(), "Wide");
    EXPECT_EQ(board->Rows(), 2);
    EXPECT_EQ(board->Columns(), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PackedLevelsTest, ABrokenEntryIsNamedWhenReachedAndTheFlowPlaysOn) {
    const auto file = dir / "ordinary.pack";
    std::ofstream(file, std::ios::binary) << Pack(ThreeLevels());
    engine::LogCapture log;
    // Level 3 maps to index 2, the text that is cut off, so another board has to be built in its
    // place.
    StartFromPack(file, 3);
    const game::Chunk* board = game::ChunkManager::Instance()->CurrentChunk();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsBuilt());
    EXPECT_NE(board->LevelName(), "Broken");
    EXPECT_TRUE(log.Contains("Level \"Broken\" cannot be built"));
}

TEST_F(PackedLevelsTest, ABadPackIsNamedInOneLineAndTheBuiltInLevelIsPlayed) {
    const auto truncated = dir / "truncated.pack";
    const std::string bytes = Pack(ThreeLevels());
    // Half of the bytes cannot satisfy the index, whether the cut falls in the index or in the
    // texts.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    for (const auto& file : {truncated, dir / "missing.pack"}) {
        engine::LogCapture log;
        EXPECT_TRUE(app::LoadLevelPack(file, false).empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(file.string()));
    }
    engine::LogCapture log;
    // The truncated pack yields an empty list, so no flow index has a template and only the
    // built-in level is left.
    StartFromPack(truncated, 1);
    const game::Chunk* board = game::ChunkManager::Instance()->CurrentChunk();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsBuilt());
    EXPECT_TRUE(log.Contains("playing the built-in level"));
}

}  // namespace
