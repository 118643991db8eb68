/*
 * Saves one picture level and loads it again, comparing the fields one by one. The values are
 * chosen to strain the format: quotes in the name, an empty cell and a colour with four decimals.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "levels/LevelFile.hpp"
#include "support/LevelFixtures.hpp"
#include "support/TempFolder.hpp"

namespace levels {
namespace {

namespace fs = std::filesystem;

TEST(LevelFile, SavedPictureLevelsReadBackAsTheGameReadsThem) {
    LevelFile level;
    level.name = "Quote \"Mark\"";
    level.picture = true;
    level.config = testing::Board({"S#.", "###"});
    level.config.chunkColors = {{1, 0, 0},          {0.1234f, 0.5f, 1}, {0, 0, 0},
                                {0.2f, 0.4f, 0.6f}, {1, 1, 1},          {0, 0.25f, 0.75f}};
    // Saving and loading do not replay the moves: right and then left would leave the bottom row
    // unpainted, yet the text must come back as given.
    level.solution = "RL";
    level.shortest = 2;
    const testing_support::TempFolder dir("tumble-levelfile");
    const fs::path file = dir / "picture" / "000.json";
    std::string error;
    // The "picture" folder does not exist yet, so SaveLevel has to create it.
    ASSERT_TRUE(SaveLevel(file, level, error)) << error;
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    LevelFile back;
    ASSERT_TRUE(LoadLevel(file, back, error)) << error;
    EXPECT_EQ(back.name, level.name);
    EXPECT_TRUE(back.picture);
    EXPECT_EQ(back.config.rows, 2);
    EXPECT_EQ(back.config.columns, 3);
    EXPECT_EQ(back.config.chunkMatrix, level.config.chunkMatrix);
    EXPECT_EQ(back.config.startTile, level.config.startTile);
    EXPECT_EQ(back.solution, "RL");
    EXPECT_EQ(back.shortest, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!level.config.IsFloor(r, c)) continue;
            // The tolerance leaves room for three stored decimals: 0.1234 read back as 0.123 is
            // off by 0.0004.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(back.config.ColorAt(r, c)[k], level.config.ColorAt(r, c)[k], 0.0006);
        }
}

}  // namespace
}  // namespace levels
