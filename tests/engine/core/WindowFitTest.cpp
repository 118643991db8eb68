#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/WindowFit.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct FitCase {
    const char* name;
    WindowSize remembered, workArea, expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class OpeningWindowSizeTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(OpeningWindowSizeTest, FitsTheWorkArea) {
    const FitCase& c = GetParam();
    const WindowSize size = OpeningWindowSize(c.remembered, c.workArea);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningWindowSizeTest,
                         ::testing::Values(
                             // A first start: a 9:16 portrait 85 % of the area's height.
                             FitCase{"laptop_first_start", {}, {1280, 800}, {383, 680}},
                             FitCase{"full_hd_first_start", {}, {1920, 1040}, {497, 884}},
                             // An area too narrow for that portrait (a rotated screen): 85 % of its width.
                             FitCase{"narrow_area", {}, {400, 1200}, {340, 604}},
                             // The player's size stands while it fits, and is cut to the area when it does not
                             // (a window kept from a larger screen).
                             FitCase{"remembered", {700, 500}, {1280, 800}, {700, 500}},
                             FitCase{"remembered_larger_than_the_screen", {3000, 3000}, {1280, 800}, {1280, 800}},
                             FitCase{"remembered_too_small", {10, 10}, {1280, 800}, {240, 320}},
                             // No monitor known (a headless display): a laptop's screen is assumed.
                             FitCase{"no_work_area", {}, {0, 0}, {383, 680}}),
                         [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

class WindowSizeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tumble-window-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "window.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

TEST_F(WindowSizeFileTest, KeepsTheSizeAcrossRuns) {
    EXPECT_EQ(LoadWindowSize(file), WindowSize{}) << "no file yet: no size, and no complaint";
    ASSERT_TRUE(SaveWindowSize(file, {612, 777}));
    EXPECT_EQ(LoadWindowSize(file), (WindowSize{612, 777}));
}

TEST_F(WindowSizeFileTest, ADamagedFileIsOneLineAndNoSize) {
    for (const char* damaged : {"{\"width\": 500", "[500, 600]", "{\"width\": 500}", "{\"width\": -5, \"height\": 600}",
                                "{\"width\": 1e9, \"height\": 600}", "{\"width\": \"500\", \"height\": 600}"}) {
        std::ofstream(file) << damaged;
        LogCapture log;
        EXPECT_EQ(LoadWindowSize(file), WindowSize{}) << damaged;
        ASSERT_EQ(log.Lines().size(), 1u) << damaged;
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << "the line names the file";
    }
}

}  // namespace
