// The headless replay is a contract other tools rely on: run the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempFolder.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct SimRun {
    int status;
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs the program through the shell and collects both outputs. popen gives only stdout, so stderr
// goes to a file in a folder of its own, which is removed on return, after its text has been
// copied.
SimRun Sim(const std::string& args) {
    const testing_support::TempFolder errDir("tumble-sim-err");
    const fs::path errFile = errDir / "err.txt";
    const std::string cmd = std::string(TUMBLE_SIM) + " " + args + " 2>" + errFile.string();
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose waits for the program to end, so the stderr file is complete when it is read below.
    // It returns a wait status, from which WEXITSTATUS takes the exit code.
    const int status = ::pclose(p);
    std::ifstream in(errFile);
    std::string err((std::istreambuf_iterator<char>(in)), {});
    return {WEXITSTATUS(status), out, err};
}

class SimTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // Must stay before dir: members are initialised in the order of declaration, and dir takes its
    // value from folder.
    testing_support::TempFolder folder{"tumble-sim"};
    fs::path dir = folder.path();
};

const char* OPEN_6X6 = R"({"rows":6,"columns":6,"chunkMatrix":[[1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1],
 [1,1,1,1,1,1],[1,1,1,1,1,1],[1,1,1,1,1,1]],"startTile":{"x":2,"y":2}})";

TEST_F(SimTest, TheRollingExamplesOnAnOpenBoard) {
    const std::string level = Write("open.json", OPEN_6X6);
    // Footprint cells are row, column; extents are rows, columns, height. The block starts upright
    // on [2,2]. R lays it over [2,3] and [2,4], extents 1,2,1; a second R stands it on [2,5],
    // extents 1,1,2. A third R would leave columns 0 to 5, so it is refused and the block stays.
    struct Case {
        const char* moves;
        json footprint;
        json extents;
        int accepted, refused;
    } cases[] = {
        {"R", {{2, 3}, {2, 4}}, {1, 2, 1}, 1, 0}, {"RR", {{2, 5}}, {1, 1, 2}, 2, 0},
        {"L", {{2, 1}, {2, 0}}, {1, 2, 1}, 1, 0}, {"RU", {{1, 3}, {1, 4}}, {1, 2, 1}, 2, 0},
        {"D", {{3, 2}, {4, 2}}, {2, 1, 1}, 1, 0}, {"RRR", {{2, 5}}, {1, 1, 2}, 2, 1},
    };
    for (const auto& c : cases) {
        const SimRun r = Sim(level + " --moves " + c.moves);
        ASSERT_EQ(r.status, 0) << r.out;
        const json j = json::parse(r.out);
        EXPECT_EQ(j["footprint"], c.footprint) << c.moves;
        EXPECT_EQ(j["extents"], c.extents) << c.moves;
        EXPECT_EQ(j["accepted"], c.accepted) << c.moves;
        EXPECT_EQ(j["refused"], c.refused) << c.moves;
        EXPECT_EQ(j["complete"], false);
        EXPECT_EQ(j["coins"], 18) << "36 floor cells pay 18";
    }
    // The refused third move has no "roll" but still has a cooldown, and the L after it is back at
    // the first move's times.
    const json j = json::parse(Sim(level + " --moves RRRL").out);
    const json expectedMoves = json::parse(R"([
        {"dir":"R","accepted":true,"roll":0.15,"cooldown":0.25},
        {"dir":"R","accepted":true,"roll":0.14,"cooldown":0.2},
        {"dir":"R","accepted":false,"cooldown":0.16},
        {"dir":"L","accepted":true,"roll":0.15,"cooldown":0.25}])");
    EXPECT_EQ(j["moves"], expectedMoves);
    // The start cell counts as painted: [2,2], then [2,3] and [2,4], then [2,5]. The final L only
    // covers columns 4 and 3 again, so row 2 reads "oo####".
    EXPECT_EQ(j["painted"], json::parse(R"(["oooooo","oooooo","oo####","oooooo","oooooo","oooooo"])"));
}

TEST_F(SimTest, TheFileSolutionPlaysToTheEndAndLaterMovesAreNotPlayed) {
    // From column 0 a single R lays the block over columns 1 and 2, so all three cells are painted
    // after one move.
    const std::string done = Write(
        "done.json", R"({"rows":1,"columns":3,"chunkMatrix":[[1,1,1]],"startTile":{"x":0,"y":0},"solution":"R"})");
    EXPECT_EQ(json::parse(Sim(done + " --solution").out)["complete"], true);
    const json d = json::parse(Sim(done + " --moves RLLL").out);
    EXPECT_EQ(d["complete"], true);
    EXPECT_EQ(d["moves"].size(), 1u) << "the level-complete screen covers the board";
    EXPECT_EQ(d["painted"], json::parse(R"(["###"])"));
    // Half of three cells would be 1.5, so the half-a-coin-per-cell result of the open board does
    // not carry over to a board this small.
    EXPECT_EQ(d["coins"], 10);
}

TEST_F(SimTest, APictureLevelPaysForty) {
    // The same board and move as done.json, which pays 10; here the level also has a name and
    // chunkColors, and the pay is 40.
    const std::string level = Write("pic.json", R"({"name":"Dot","rows":1,"columns":3,"chunkMatrix":[[1,1,1]],
        "startTile":{"x":0,"y":0},"chunkColors":[[{"x":1,"y":0,"z":0},{"x":0,"y":1,"z":0},{"x":0,"y":0,"z":1}]]})");
    const SimRun r = Sim(level + " --moves R");
    ASSERT_EQ(r.status, 0) << r.out;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["complete"], true);
    EXPECT_EQ(j["coins"], 40);
}

TEST_F(SimTest, FaultsAreReportedInOneLine) {
    const SimRun missing = Sim((dir / "nope.json").string() + " --moves R");
    EXPECT_EQ(missing.status, 2);
    // rfind with position 0 matches only at the start, so the message must begin with this text.
    EXPECT_EQ(missing.err.rfind("error: " + (dir / "nope.json").string() + ": cannot read", 0), 0u) << missing.err;
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << "one line";
    EXPECT_TRUE(missing.out.empty());

    const SimRun malformed = Sim(Write("bad.json", "{\"rows\":") + " --moves R");
    EXPECT_EQ(malformed.status, 2);
    EXPECT_NE(malformed.err.find("bad.json: not valid JSON"), std::string::npos) << malformed.err;

    const SimRun noSolution = Sim(Write("nosol.json", OPEN_6X6) + " --solution");
    EXPECT_EQ(noSolution.status, 2);

    // The R before the X is a valid move, yet the whole call fails with status 2.
    const SimRun badMove = Sim(Write("open2.json", OPEN_6X6) + " --moves RX");
    EXPECT_EQ(badMove.status, 2);

    // The start tile lies on a 0 cell. The file itself reads well, so this fault comes as JSON on
    // stdout with status 1, unlike the status 2 of the faults above.
    const SimRun wrongStart =
        Sim(Write("start.json", R"({"rows":1,"columns":2,"chunkMatrix":[[0,1]],"startTile":{"x":0,"y":0}})") +
            " --moves R");
    EXPECT_EQ(wrongStart.status, 1);
    EXPECT_EQ(json::parse(wrongStart.out), json::parse(R"({"error":"WRONG POSITION FOR CHARACTER !!!"})"));

    const SimRun empty = Sim(Write("empty.json", R"({"rows":1})") + " --moves R");
    EXPECT_EQ(json::parse(empty.out)["error"], "Chunk json is malformed: \"chunkMatrix\" is missing");
}

}  // namespace
