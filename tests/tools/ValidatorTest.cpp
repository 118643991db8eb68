/*
 * Feeds level files to Validate and checks the count of files and the faults it reports. Most
 * texts come from a one-row lane of four cells that "RR" solves, changed in one respect at a time,
 * so that a single fault can be expected. Later tests pass a whole folder, which brings in the
 * rules between files: unique names and unbroken numbering.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "levels/Validator.hpp"
#include "support/TempFolder.hpp"

namespace levels {
namespace {

namespace fs = std::filesystem;

class ValidatorTest : public ::testing::Test {
protected:
    // Creates the parent folders, so a name such as "a/000.json" works; writing the same name
    // again replaces the text.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }

    // Start is "row, column" with a one-digit row: "0, 1" is split into character 0 and the text
    // from character 3, giving x 0 and y 1. In the file x is the row and y the column.
    static std::string Line(const std::string& name, const std::string& solution, const std::string& start = "0, 0",
                            const std::string& row = "[1,1,1,1]") {
        return R"({"name":")" + name + R"(","rows":1,"columns":4,"chunkMatrix":[)" + row + R"(],"startTile":{"x":)" +
               start.substr(0, 1) + R"(,"y":)" + start.substr(3) + R"(},"solution":")" + solution + "\"}";
    }

    testing_support::TempFolder folder{"tumble-validate"};
    fs::path dir = folder.path();
};

TEST_F(ValidatorTest, AGoodLevelPasses) {
    const auto r = Validate({Write("good.json", Line("Good", "RR"))});
    EXPECT_EQ(r.files, 1);
    // The message is built only when the expectation fails, so faults[0] is not read from an empty
    // list.
    EXPECT_TRUE(r.faults.empty()) << r.faults[0].what;
}

TEST_F(ValidatorTest, EachFaultIsOneLineNamingTheFile) {
    struct Row {
        const char* file;
        std::string text;
        const char* expected;  // a piece of the message
    };
    // On the lane the block stands on cell 0, lies on 1 and 2 after one R and stands on 3 after
    // two. So "R" leaves one cell unpainted and a third R would leave the board. The wide level's
    // seven moves do cover its twelve cells, which leaves the width as its only fault.
    const std::vector<Row> rows{
        {"broken.json", "{\"rows\":", "not valid JSON"},
        {"short.json",
         R"({"name":"S","rows":2,"columns":4,"chunkMatrix":[[1,1,1,1]],"startTile":{"x":0,"y":0},"solution":"RR"})",
         "\"chunkMatrix\" must be an array of 2 rows"},
        {"noname.json", Line("", "RR"), "\"name\" is missing"},
        {"start.json", Line("Start", "RR", "0, 1", "[1,0,1,1]"), "start cell (0, 1) is not a floor cell"},
        {"nosolution.json", Line("None", ""), "\"solution\" is missing"},
        {"refused.json", Line("Refused", "RRR"), "solution move 3 ('R') is refused"},
        {"letter.json", Line("Letter", "RQ"), "letter 2 ('Q')"},
        {"unfinished.json", Line("Unfinished", "R"), "leaves 1 floor cell(s) unpainted"},
        {"wide.json",
         R"({"name":"Wide","rows":1,"columns":12,"chunkMatrix":[[1,1,1,1,1,1,1,1,1,1,1,1]],"startTile":{"x":0,"y":0},"solution":"RRRRRRR"})",
         "at most 14 x 10"},
        {"claim.json",
         R"({"name":"Claim","rows":1,"columns":4,"chunkMatrix":[[1,1,1,1]],"startTile":{"x":0,"y":0},"shortest":3,"solution":"RR"})",
         "\"shortest\" is 3"},
    };
    for (const auto& row : rows) {
        const auto path = Write(row.file, row.text);
        // Only this path is passed, so files from earlier rows cannot add faults of their own.
        const auto r = Validate({path});
        // Exactly one fault: a defect must not set off further messages. The ASSERT also guards
        // the index below.
        ASSERT_EQ(r.faults.size(), 1u) << row.file;
        EXPECT_EQ(r.faults[0].file, path.string());
        EXPECT_NE(r.faults[0].what.find(row.expected), std::string::npos) << row.file << ": " << r.faults[0].what;
    }
}

TEST_F(ValidatorTest, NamesAreUniqueAcrossFiles) {
    Write("a/000.json", Line("Twin", "RR"));
    Write("b/000.json", Line("Twin", "RR"));
    // Given a folder, Validate also looks into its subfolders. The pair of twins yields one fault,
    // not one for each file.
    const auto r = Validate({dir});
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_NE(r.faults[0].what.find("already used by"), std::string::npos);
}

TEST_F(ValidatorTest, FlowFoldersAreNumberedWithoutGaps) {
    Write("ordinary/000.json", Line("A", "RR"));
    Write("ordinary/002.json", Line("B", "RR"));
    // The three names differ so that no name fault joins in; the shared lane shape is not a fault.
    Write("ordinary/extra.json", Line("C", "RR"));
    const auto r = Validate({dir});
    // Files with faults are counted too.
    ASSERT_EQ(r.files, 3);
    ASSERT_EQ(r.faults.size(), 2u);
    EXPECT_NE(r.faults[0].what.find("expected 001.json"), std::string::npos) << r.faults[0].what;
    EXPECT_NE(r.faults[1].what.find("three digits"), std::string::npos) << r.faults[1].what;
}

TEST_F(ValidatorTest, PictureLevelsNeedAColourInEveryCellAndAPictureSize) {
    // Builds a square level whose floor is the first four cells of the top row, so "RR" solves it
    // at any side of four or more. With dropEmptyColour the last cell, which is not floor, gets
    // the number 7 in place of a colour.
    auto picture = [](int side, bool dropEmptyColour) {
        std::string m = "[", c = "[";
        for (int r = 0; r < side; ++r) {
            m += r ? ",[" : "[";
            c += r ? ",[" : "[";
            for (int k = 0; k < side; ++k) {
                const bool floor = r == 0 && k < 4;
                m += std::string(k ? "," : "") + (floor ? "1" : "0");
                c += std::string(k ? "," : "") +
                     (dropEmptyColour && r == side - 1 && k == side - 1 ? "7" : R"({"x":1,"y":0.5,"z":0})");
            }
            m += "]";
            c += "]";
        }
        return R"({"name":"P","rows":)" + std::to_string(side) + R"(,"columns":)" + std::to_string(side) +
               R"(,"chunkMatrix":)" + m + R"(],"chunkColors":)" + c + R"(],"startTile":{"x":0,"y":0},"solution":"RR"})";
    };
    EXPECT_TRUE(Validate({Write("picture/000.json", picture(8, false))}).faults.empty());
    // Reusing 000.json replaces the level before it and keeps the numbering valid. At side 8 the
    // spoilt colour is at (7, 7), an empty cell, so colours are checked off the floor too.
    const auto missing = Validate({Write("picture/000.json", picture(8, true))});
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_NE(missing.faults[0].what.find("cell (7, 7)"), std::string::npos) << missing.faults[0].what;
    // Side 6 is solvable and fully coloured; the size alone is at fault.
    const auto small = Validate({Write("picture/000.json", picture(6, false))});
    ASSERT_EQ(small.faults.size(), 1u);
    EXPECT_NE(small.faults[0].what.find("each side must be 8 to 16"), std::string::npos);
}

}  // namespace
}  // namespace levels
