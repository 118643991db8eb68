// The desktop game in a real window under Xvfb: plays level 1's solution through the key
// input with --autoplay and reads the last frame back from GL as a PNG; starts the
// publisher kit against no service and against a configuration service on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/render/ImageFile.hpp"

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

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json LevelOne() {
    return nlohmann::json::parse(ReadText(std::string(TUMBLE_ROOT) + "/assets/levels/ordinary/000.json"), nullptr,
                                 false);
}

// The configuration documents the kit keeps in the data folder.
std::vector<fs::path> CachedConfigs(const fs::path& data) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("remote_config_", 0) == 0) found.push_back(entry.path());
    return found;
}

// Runs tumble-play in a fresh data folder under `dir` with `args` on an X screen of
// `screen` pixels; stderr goes to log.txt. `windowSize`, when given, is the window size the
// data folder remembers.
ProcessResult RunGame(const fs::path& dir, const std::string& args, const std::string& screen = "1280x1024",
                      const std::string& windowSize = {}) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    if (!windowSize.empty()) std::ofstream(dir / "data" / "window.json") << windowSize;
    // The GL and X libraries keep a few allocations to process exit, which the leak
    // checker would report. A neutral locale: in some regions the consent dialog would
    // come up over the board and hold the moves.
    return Capture("LC_ALL=C.UTF-8 TUMBLE_DATA_DIR='" + (dir / "data").string() +
                   "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " + screen + "x24' '" +
                   std::string(TUMBLE_PLAY_BIN) + "' " + args + " 2>" + (dir / "log.txt").string());
}

// The last line on stdout is the state hook's JSON: the board as the sim reports it, the
// kit's Done time, the stored progress.
nlohmann::json LastState(const ProcessResult& run) {
    std::istringstream lines(run.output);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') last = line;
    return nlohmann::json::parse(last, nullptr, false);
}

TEST(DesktopPlayTest, PlaysLevelOneAndShowsTheFinishedBoard) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const nlohmann::json level = LevelOne();
    ASSERT_TRUE(level.is_object() && level.contains("solution"));
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "desktop";
    const fs::path png = dir / "desktop.png";
    // A fresh data folder, so the stored level is 1; no configuration service is set.
    const ProcessResult run =
        RunGame(dir, "--autoplay " + level["solution"].get<std::string>() + " --screenshot '" + png.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output << "\nsee " << (dir / "log.txt");

    const auto state = LastState(run);
    ASSERT_TRUE(state.is_object()) << run.output;
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["complete"], true) << state;
    // With no service the kit goes straight on with its built-in document and keeps no cache.
    EXPECT_GE(state["kitDoneMs"].get<double>(), 0.0) << state;
    const std::string log = ReadText(dir / "log.txt");
    EXPECT_NE(log.find("(configuration: embedded)"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no pictures"), std::string::npos) << "the skin and gallery atlases are missing\n" << log;
    EXPECT_TRUE(CachedConfigs(dir / "data").empty());

    engine::Bitmap image;
    ASSERT_TRUE(engine::ReadPng(png.string(), image));
    // A first start on a 1280 x 1024 screen: a 9:16 portrait 85 % of its height.
    EXPECT_EQ(image.width, 489);
    EXPECT_EQ(image.height, 870);
    // Board, sponge and HUD together cover a good part of the frame; a blank or
    // clear-only frame has no pixel off the background.
    EXPECT_GT(engine::CountNonBackgroundPixels(image), image.rgba.size() / 4 / 50);
}

// On a 1280 x 800 screen the window opens inside it: a 9:16 portrait at first, then the
// size the player gave it, and never larger than the screen. Only a size the player changed
// is written back.
TEST(DesktopPlayTest, OpensInsideTheScreenAtTheSizeThePlayerGaveIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        std::string remembered;
        int width, height;
    };
    for (const Case& c : {Case{"", 383, 680}, Case{R"({"width": 700, "height": 500})", 700, 500},
                          Case{R"({"width": 3000, "height": 2000})", 1280, 800}}) {
        SCOPED_TRACE(c.remembered);
        const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "desktop-window";
        const fs::path png = dir / "window.png";
        const ProcessResult run = RunGame(dir, "--screenshot '" + png.string() + "'", "1280x800", c.remembered);
        ASSERT_EQ(run.status, 0) << run.output << "\nsee " << (dir / "log.txt");
        engine::Bitmap image;
        ASSERT_TRUE(engine::ReadPng(png.string(), image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        const fs::path kept = dir / "data" / "window.json";
        EXPECT_EQ(fs::exists(kept) ? ReadText(kept) : std::string(), c.remembered);
    }
}

// The service holds its answer until the game has shown its first frame: a kit that held
// up the first board would see its fetch time out, and no document would be cached.
TEST(DesktopPlayTest, FetchesAndCachesTheConfigurationWhileTheBoardShows) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string document =
        R"({"ads_places": [{"place": "ad_rewarded_skiplevel", "group": "rewarded", "status": "always"}],)"
        R"( "game_settings": {"flowJson": "[3,2,1]", "bonusFlowJson": "[0]"}, "runtime": {"segment": 2}})";
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "desktop-kit";
    std::atomic<int> requests{0};
    std::atomic<bool> stopping{false};
    httplib::Server server;
    server.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stopping && std::chrono::steady_clock::now() < until &&
               ReadText(dir / "log.txt").find("first frame") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content(document, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));

    const ProcessResult run = RunGame(dir, "--config-url http://127.0.0.1:" + std::to_string(port) +
                                               "/v1/ --screenshot '" + (dir / "first.png").string() + "'");
    stopping = true;
    server.stop();
    serving.join();
    ASSERT_EQ(run.status, 0) << run.output << "\nsee " << (dir / "log.txt");

    EXPECT_EQ(requests, 1);
    const auto state = LastState(run);
    EXPECT_GE(state.value("kitDoneMs", -1.0), 0.0) << run.output;
    const std::string log = ReadText(dir / "log.txt");
    EXPECT_NE(log.find("(configuration: network)"), std::string::npos) << log;
    const auto cached = CachedConfigs(dir / "data");
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(ReadText(cached[0]), document);
}

// The soak mode plays on by itself through the window's input (boards, claims, popups) and
// writes its memory curve, a line every ten seconds.
TEST(DesktopPlayTest, TheSoakModePlaysLevelsAndWritesItsMemoryCurve) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "desktop-soak";
    const fs::path curve = dir / "memory.csv";
    const ProcessResult run =
        RunGame(dir, "--gdpr=never --ad-seconds 1 --soak 25 --soak-curve '" + curve.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output << "\nsee " << (dir / "log.txt");
    std::istringstream lines(ReadText(curve));
    std::string line, header, last;
    std::getline(lines, header);
    EXPECT_EQ(header, "seconds,rssMB,level,triangles");
    int samples = 0;
    while (std::getline(lines, line)) ++samples, last = line;
    EXPECT_GE(samples, 3) << ReadText(curve);
    double seconds = 0, rss = 0;
    int level = 0;
    long triangles = 0;
    ASSERT_EQ(std::sscanf(last.c_str(), "%lf,%lf,%d,%ld", &seconds, &rss, &level, &triangles), 4) << last;
    EXPECT_GT(rss, 10.0) << last;
    EXPECT_GE(level, 3) << "the soak won no levels: " << last << "\nsee " << (dir / "log.txt");
    EXPECT_GT(triangles, 0) << "the busiest frame drew nothing: " << last;
}

// The kit's consent dialog comes up over the board when consent applies, dimming the
// whole view, and never when it does not.
TEST(DesktopPlayTest, ShowsTheConsentDialogOverTheBoardWhenConsentApplies) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const auto& [gdpr, shown] : {std::pair{"apply", true}, std::pair{"never", false}}) {
        SCOPED_TRACE(gdpr);
        const fs::path dir = fs::path(TUMBLE_E2E_OUT) / (std::string("desktop-consent-") + gdpr);
        const fs::path png = dir / "consent.png";
        const ProcessResult run =
            RunGame(dir, std::string("--gdpr=") + gdpr + " --hold-ms 1500 --screenshot '" + png.string() + "'");
        ASSERT_EQ(run.status, 0) << run.output << "\nsee " << (dir / "log.txt");
        EXPECT_EQ(LastState(run).value("consentShown", !shown), shown) << run.output;
        engine::Bitmap image;
        ASSERT_TRUE(engine::ReadPng(png.string(), image));
        // The top-left corner is open sky unless the dialog's dim lies over it.
        const int cornerBlue = image.rgba[(4 * image.width + 4) * 4 + 2];
        if (shown) {
            EXPECT_LT(cornerBlue, 180) << "the sky is not dimmed: see " << png;
        } else {
            EXPECT_GT(cornerBlue, 200) << png;
        }
    }
}

// With an ad network that never reports and a kit that never gets ready the board still
// plays; the state file follows the game; a bad number is one line and its default.
TEST(DesktopPlayTest, PlaysWithASilentNetworkAndAHangingKitAndWritesTheStateFile) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const nlohmann::json level = LevelOne();
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "desktop-silent";
    const fs::path stateFile = dir / "state" / "now.json";
    const ProcessResult run =
        RunGame(dir, "--ads=silent --kit-hang --seed 5 --ad-seconds=2 --level x --state-file '" + stateFile.string() +
                         "' --autoplay " + level["solution"].get<std::string>() + " --screenshot '" +
                         (dir / "silent.png").string() + "'");
    ASSERT_EQ(run.status, 0) << run.output << "\nsee " << (dir / "log.txt");
    const auto state = LastState(run);
    EXPECT_EQ(state["complete"], true) << state;
    EXPECT_EQ(state["level"], 1);  // the stored level, after the bad --level
    EXPECT_EQ(state["kitDoneMs"], -1.0);
    const std::string log = ReadText(dir / "log.txt");
    EXPECT_NE(log.find("--level: \"x\" is not a whole number from 1 to 1000000; using the default"), std::string::npos)
        << log;
    EXPECT_NE(log.find("told to hang"), std::string::npos) << log;

    const auto written = nlohmann::json::parse(ReadText(stateFile), nullptr, false);
    ASSERT_TRUE(written.is_object()) << ReadText(stateFile);
    EXPECT_EQ(written["complete"], true) << written;
    EXPECT_TRUE(written["progress"]["coins"].is_number()) << written;
    EXPECT_EQ(written["progress"]["sound"], true);
    EXPECT_TRUE(written["lastOpenedUrl"].is_null());
    EXPECT_FALSE(fs::exists(stateFile.string() + ".tmp"));
}

TEST(DesktopPlayTest, WithoutADisplayExitsWithOneLineNamingIt) {
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "desktop-no-display";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Once with the kit's service unreachable too: its start must not outlive the program.
    for (const char* args : {"", "--config-url http://127.0.0.1:9/config"}) {
        const ProcessResult run = Capture("env -u DISPLAY -u WAYLAND_DISPLAY TUMBLE_DATA_DIR='" + dir.string() + "' '" +
                                          std::string(TUMBLE_PLAY_BIN) + "' " + args + " 2>&1");
        ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find("cannot open a window: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("DISPLAY"), std::string::npos) << run.output;
    }
}

TEST(DesktopPlayTest, RefusesBadArguments) {
    for (const char* args : {"--autoplay RXL", "--bogus", "--ads=often", "--gdpr maybe", "--state-file"}) {
        const ProcessResult run = Capture("'" + std::string(TUMBLE_PLAY_BIN) + "' " + args + " 2>&1");
        EXPECT_NE(run.status, 0) << args;
        EXPECT_NE(run.output.find("usage: tumble-play"), std::string::npos) << args;
    }
}

}  // namespace
