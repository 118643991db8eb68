// The desktop game in a real window under Xvfb: plays level 1's solution through the key
// input with --autoplay and reads the last frame back from GL as a PNG.
#include "engine/render/ImageFile.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProcessResult {
    int status = -1;
    std::string output;
};

ProcessResult Capture(const std::string& command) {
    ProcessResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

nlohmann::json LevelOne() {
    std::ifstream in(std::string(TUMBLE_ROOT) + "/assets/levels/ordinary/000.json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

TEST(DesktopPlayTest, PlaysLevelOneAndShowsTheFinishedBoard) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const nlohmann::json level = LevelOne();
    ASSERT_TRUE(level.is_object() && level.contains("solution"));
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "desktop";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path png = dir / "desktop.png";
    // A fresh data folder, so the stored level is 1. The GL and X libraries keep a few
    // allocations to process exit, which the leak checker would report.
    const std::string command = "TUMBLE_DATA_DIR='" + (dir / "data").string() +
                                "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                                std::string(TUMBLE_PLAY_BIN) + "' --autoplay " +
                                level["solution"].get<std::string>() + " --screenshot '" + png.string() +
                                "' 2>" + (dir / "log.txt").string();
    const ProcessResult run = Capture(command);
    ASSERT_EQ(run.status, 0) << run.output << "\nsee " << (dir / "log.txt");

    // The last line on stdout is the board as the sim reports it.
    const auto lastLine = run.output.substr(run.output.rfind('{'));
    const auto state = nlohmann::json::parse(lastLine, nullptr, false);
    ASSERT_TRUE(state.is_object()) << run.output;
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["complete"], true) << lastLine;

    engine::Image image;
    ASSERT_TRUE(engine::ReadPng(png.string(), image));
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    // Board, sponge and HUD together cover a good part of the frame; a blank or
    // clear-only frame has no pixel off the background.
    EXPECT_GT(engine::CountNonBackgroundPixels(image), image.rgba.size() / 4 / 50);
}

TEST(DesktopPlayTest, RefusesBadArguments) {
    for (const char* args : {"--level 0", "--level x", "--autoplay RXL", "--bogus"}) {
        const ProcessResult run = Capture("'" + std::string(TUMBLE_PLAY_BIN) + "' " + args + " 2>&1");
        EXPECT_NE(run.status, 0) << args;
        EXPECT_NE(run.output.find("usage: tumble-play"), std::string::npos) << args;
    }
}

}  // namespace
