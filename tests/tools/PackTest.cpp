/*
 * Writes small level files to a temporary folder, packs them into one byte string and parses that
 * with the game's own reader, so both sides of the format are held together. The failure cases
 * check that the error text says what went wrong.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/progression/LevelPack.hpp"
#include "levels/LevelFile.hpp"
#include "levels/Pack.hpp"
#include "support/LevelFixtures.hpp"
#include "support/TempFolder.hpp"

namespace levels {
namespace {

namespace fs = std::filesystem;

class PackTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves only this helper, not the test that called it. The level has no
    // solution, which packing accepts.
    void Save(const std::string& file, const std::string& name) {
        LevelFile level;
        level.name = name;
        level.config = testing::Board({"S#", "##"});
        std::string error;
        ASSERT_TRUE(SaveLevel(dir / file, level, error)) << error;
    }
    const testing_support::TempFolder folder{"tumble-pack"};
    // Initialised from folder, so it must stay declared after it.
    const fs::path dir = folder.path();
};

TEST_F(PackTest, AFolderPacksInFileOrderWithEachTextAsItIsAndTheFileNameForANamelessLevel) {
    // Saved out of order on purpose: the pack must follow the file names, not the order of
    // writing.
    Save("001.json", "Second");
    Save("000.json", "First");
    Save("002.json", "");
    std::ofstream(dir / "notes.txt") << "not a level";
    std::string bytes, error;
    ASSERT_TRUE(PackFolder(dir, bytes, error)) << error;
    const auto pack = game::LevelPack::Parse(bytes, error);
    ASSERT_TRUE(pack) << error;
    // Three, not four: notes.txt is passed over without an error.
    ASSERT_EQ(pack->Size(), 3u);
    const char* names[] = {"First", "Second", "002"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pack->At(i).name, names[i]);
        std::ifstream in(dir / pack->At(i).file, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(pack->Json(i), text);
    }
}

TEST_F(PackTest, ABrokenLevelFileStopsThePackAndIsNamed) {
    Save("000.json", "Good");
    // The JSON is cut off in the middle; one such file fails the whole pack even though 000.json
    // is good.
    std::ofstream(dir / "001.json") << "{\"rows\": 2";
    std::string bytes, error;
    EXPECT_FALSE(PackFolder(dir, bytes, error));
    EXPECT_NE(error.find("001.json"), std::string::npos) << error;
    EXPECT_FALSE(PackFolder(dir / "missing", bytes, error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace levels
