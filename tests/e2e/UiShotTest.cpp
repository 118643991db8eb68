// The interface through the real GL renderer in a window under Xvfb: a run-time picture
// drawn with nearest filtering, an atlas quad after it in its own draw run, and a clip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/ImageFile.hpp"

namespace {

namespace fs = std::filesystem;

TEST(UiShotTest, PicturesStaySharpAndClipsHold) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "ui-shot";
    fs::create_directories(dir);
    const fs::path png = dir / "ui.png";
    fs::remove(png);
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                                std::string(TUMBLE_UI_SHOT_BIN) + "' '" + png.string() + "' 2>" +
                                (dir / "log.txt").string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ASSERT_EQ(pclose(pipe), 0) << output << "\nsee " << (dir / "log.txt");
    // One run for the picture, one for the atlas quads after it.
    EXPECT_NE(output.find("\"drawCalls\":2"), std::string::npos) << output;
    EXPECT_NE(output.find("\"textures\":1"), std::string::npos) << output;

    engine::Bitmap image;
    ASSERT_TRUE(engine::ReadPng(png.string(), image));
    ASSERT_EQ(image.width, 540);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
        return std::to_string(image.rgba[i]) + "," + std::to_string(image.rgba[i + 1]) + "," +
               std::to_string(image.rgba[i + 2]);
    };
    // Nearest filtering: each texel is a flat 100 px square right up to its edge.
    EXPECT_EQ(at(10, 10), "255,0,0");
    EXPECT_EQ(at(98, 50), "255,0,0");
    EXPECT_EQ(at(101, 50), "0,255,0");
    EXPECT_EQ(at(50, 101), "0,0,255");
    EXPECT_EQ(at(150, 150), "255,255,255");
    EXPECT_EQ(at(350, 50), "255,255,0");  // the atlas quad after the picture
    EXPECT_EQ(at(50, 350), "0,0,255");    // inside the clip
    EXPECT_EQ(at(150, 350), "0,0,0");     // clipped away
}

}  // namespace
