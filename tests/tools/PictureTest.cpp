/*
 * Follows a picture from text to level to statistics. LoadPicture reads the grid with its colours,
 * PictureToLevel turns the pixels into floor the block can cover and finds a solution, and
 * CollectStats reads saved levels back from their folders. Each test writes its own input into a
 * temporary folder that also holds a shared palette.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "levels/Picture.hpp"
#include "levels/Stats.hpp"
#include "support/TempFolder.hpp"

namespace levels {
namespace {

namespace fs = std::filesystem;

class PictureTest : public ::testing::Test {
protected:
    // The palette lies beside the pictures, so a grid may use r and g without defining them.
    void SetUp() override { std::ofstream(dir / "palette.txt") << "# shared colours\nr = ff0000\ng = 00ff00\n"; }
    // Returns the path, so a call can stand directly as the argument of LoadPicture; the file is
    // closed by then.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    testing_support::TempFolder folder{"tumble-picture"};
    fs::path dir = folder.path();
};

TEST_F(PictureTest, TextPicturesUseTheSharedPaletteAndTheirOwnColours) {
    PictureSource p;
    std::string error;
    ASSERT_TRUE(
        LoadPicture(Write("a.txt", "name: Flag\nbackground: 102030\nb = 0000ff\ngrid:\nrgb.\n....\n"), p, error))
        << error;
    EXPECT_EQ(p.name, "Flag");
    EXPECT_EQ(p.image.width, 4);
    EXPECT_EQ(p.image.height, 2);
    EXPECT_EQ(p.image.At(0, 0), (Rgba{255, 0, 0, 255}));
    // At takes x before y: in the row "rgb." the b is at (2, 0). The level's IsFloor and ColorAt
    // take the row first.
    EXPECT_EQ(p.image.At(2, 0), (Rgba{0, 0, 255, 255}));
    // A dot is a transparent pixel, so only its alpha is checked.
    EXPECT_EQ(p.image.At(3, 0)[3], 0);
    EXPECT_EQ(p.background, (Rgba{0x10, 0x20, 0x30, 255}));

    // Each text has one mistake: a letter with no colour, a second row shorter than the first, and
    // a line before the grid that is no setting.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"grid:\nrx\n", "uses 'x'"}, {"grid:\nrr\nr\n", "row 2 has 1 cells"}, {"hello\ngrid:\nr\n", "line 1"}}) {
        EXPECT_FALSE(LoadPicture(Write("bad.txt", text), p, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST_F(PictureTest, AddsTheFewestBackgroundCellsThatLetTheBlockReachEveryPixel) {
    // Two red bars with a one-pixel gap between them: the block cannot reach the right
    // bar until a background cell closes the gap.
    const std::string rows[8] = {"rrrr.rrr", "rrrr.rrr", "rrrr.rrr", "........",
                                 "........", "........", "........", "........"};
    // The five empty rows bring the picture to 8 x 8, the smallest side PictureToLevel accepts.
    std::string text = "grid:\n";
    for (const auto& r : rows) text += r + "\n";
    PictureSource p;
    std::string error;
    ASSERT_TRUE(LoadPicture(Write("bars.txt", text), p, error)) << error;
    LevelFile level;
    PictureLevelReport report;
    ASSERT_TRUE(PictureToLevel(p, "Bars", level, report, error)) << error;
    EXPECT_GE(report.addedCells, 1);
    // The gap is one column wide and three rows high, so filling it completely takes three cells;
    // more would be waste.
    EXPECT_LE(report.addedCells, 3);
    const game::BlockGraph g(level.config);
    EXPECT_TRUE(g.UncoverableCells().empty());
    EXPECT_TRUE(game::ReplayMoves(g, level.solution).complete);
    // Red pixels must stay floor in their exact colour. Any other floor cell was added, and must
    // carry the default background, as this picture sets none.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool pixel = rows[r][static_cast<std::size_t>(c)] == 'r';
            if (pixel) {
                EXPECT_TRUE(level.config.IsFloor(r, c)) << r << "," << c;
                EXPECT_EQ(level.config.ColorAt(r, c), glm::vec3(1, 0, 0));
            } else if (level.config.IsFloor(r, c)) {
                EXPECT_NEAR(level.config.ColorAt(r, c).x, 246 / 255.0f, 1e-6);  // the background colour
            }
        }
}

TEST_F(PictureTest, RefusesPicturesOutsideTheGallerySizes) {
    PictureSource p;
    std::string error;
    // A 4 x 2 picture loads without complaint; the size limit belongs to PictureToLevel.
    ASSERT_TRUE(LoadPicture(Write("tiny.txt", "grid:\nrrrr\nrrrr\n"), p, error));
    LevelFile level;
    PictureLevelReport report;
    EXPECT_FALSE(PictureToLevel(p, "Tiny", level, report, error));
    EXPECT_NE(error.find("each side must be 8 to 16"), std::string::npos) << error;
}

TEST_F(PictureTest, StatsListBothFlowsWithRepositoryPaths) {
    fs::create_directories(dir / "levels" / "ordinary");
    fs::create_directories(dir / "levels" / "picture");
    std::ofstream(dir / "levels" / "ordinary" / "000.json")
        << R"({"name":"Lane","rows":1,"columns":4,"chunkMatrix":[[1,1,1,1]],"startTile":{"x":0,"y":0},"shortest":2,"solution":"RR"})";
    std::string text = "grid:\n";
    for (int r = 0; r < 8; ++r) text += r < 2 ? "rrrrrrrr\n" : "........\n";
    PictureSource p;
    LevelFile level;
    PictureLevelReport report;
    std::string error;
    ASSERT_TRUE(LoadPicture(Write("strip.txt", text), p, error));
    ASSERT_TRUE(PictureToLevel(p, "Strip", level, report, error)) << error;
    // Cleared before saving, so the statistics meet a level whose shortest solution is not known.
    level.shortest.reset();
    ASSERT_TRUE(SaveLevel(dir / "levels" / "picture" / "000.json", level, error));

    std::vector<std::string> faults;
    // The second folder is the root that file paths are given against, hence
    // "levels/ordinary/000.json" below.
    const auto rows = CollectStats(dir / "levels", dir, faults);
    EXPECT_TRUE(faults.empty());
    const auto json = nlohmann::json::parse(StatsJson(rows));
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["kind"], "ordinary");
    EXPECT_EQ(json[0]["file"], "levels/ordinary/000.json");
    EXPECT_EQ(json[0]["floor"], 4);
    EXPECT_EQ(json[0]["shortest"], 2);
    EXPECT_EQ(json[1]["kind"], "picture");
    EXPECT_EQ(json[1]["index"], 0);
    EXPECT_EQ(json[1]["name"], "Strip");
    EXPECT_EQ(json[1]["rows"], 8);
    // The parsed JSON is const, so indexing cannot add a missing key: the statistics must write an
    // explicit null.
    EXPECT_TRUE(json[1]["shortest"].is_null());
    EXPECT_EQ(json[1]["solution"], level.solution);
}

}  // namespace
}  // namespace levels
