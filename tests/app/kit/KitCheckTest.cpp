// `tumble-kit kit check` against a configuration service with faults: the kit is Done in
// 5 s and a check, the document in force is the right one and the cache holds only good ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/publisher/KitSettings.hpp"
#include "support/FaultServer.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kOldCache = R"({"game_settings": {"flowJson": "[9]", "bonusFlowJson": "[8,7]"}})";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path CachePath(const fs::path& data) {
    const auto settings = game::KitSettings::Load(fs::path(TUMBLE_ASSETS_DIR) / "config/publisher_kit.json");
    return data / (settings.localConfigPrefix + settings.appKeyAndroid + "_" + TUMBLE_APP_VERSION + ".json");
}

// Runs the tool (our own binary and arguments, no outside input) and parses its answer.
nlohmann::json RunCheck(const std::string& url, const fs::path& data) {
    const std::string command = std::string("'") + TUMBLE_KIT_BIN + "' kit check --config-url '" + url + "' --data '" +
                                data.string() + "' --lang en 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    return nlohmann::json::parse(out, nullptr, false);
}

struct Fault {
    const char* name;
    bool seedCache;      // a good document from an earlier run is in the cache
    const char* source;  // the document in force afterwards
    int flowLength, bonusFlowLength;
    bool cacheIsNew;  // the cache now holds the served document
};

std::string FaultName(const Fault& f) {
    return std::string(f.name) + (f.seedCache ? "_withCache" : "_noCache");
}

// Failure messages name the case, not its bytes.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << FaultName(f);
}

class KitCheckTest : public ::testing::TestWithParam<Fault> {};

TEST_P(KitCheckTest, ReachesDoneInTimeWithTheRightDocument) {
    const Fault& f = GetParam();
    kittest::FaultServer server;
    kittest::SilentListener silent;
    const testing_support::TempFolder data("tumble-kitcheck");
    const fs::path cache = CachePath(data.path());
    if (f.seedCache) {
        std::ofstream(cache, std::ios::binary) << kOldCache;
    }
    const std::string url = std::string(f.name) == "silent" ? silent.Base() : server.Base(f.name);
    const auto result = RunCheck(url, data.path());
    ASSERT_TRUE(result.is_object()) << result.dump();
    RecordProperty("elapsedMs", std::to_string(result["elapsedMs"].get<long long>()));
    std::printf("fault %-10s source %-8s elapsed %lld ms\n", f.name, result["source"].get<std::string>().c_str(),
                result["elapsedMs"].get<long long>());
    // The 5 s limit, the check that moves on to Done, and room for a busy machine; a kit that
    // waits on the transfer itself or waits twice ends at 10 s or more.
    EXPECT_LE(result["elapsedMs"].get<long long>(), 6000);
    EXPECT_EQ(result["source"], f.source);
    EXPECT_EQ(result["flowLength"], f.flowLength);
    EXPECT_EQ(result["bonusFlowLength"], f.bonusFlowLength);
    const auto& events = result["events"];
    ASSERT_TRUE(events.is_array());
    EXPECT_NE(std::find(events.begin(), events.end(), "app_start"), events.end());
    const int loads = static_cast<int>(std::count(events.begin(), events.end(), "config_loaded"));
    EXPECT_EQ(loads, (f.seedCache || std::string(f.source) != "defaults" ? 1 : 0) + (f.cacheIsNew ? 1 : 0));
    if (f.cacheIsNew) {
        EXPECT_EQ(ReadText(cache), kittest::kServedDocument);
    } else if (f.seedCache) {
        EXPECT_EQ(ReadText(cache), kOldCache);
    } else {
        EXPECT_FALSE(fs::exists(cache));
    }
    for (const auto& entry : fs::directory_iterator(data.path()))  // no half-written leftovers
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The built-in copy leaves the flows at their defaults (200 and 75 entries).
INSTANTIATE_TEST_SUITE_P(
    Faults, KitCheckTest,
    ::testing::Values(Fault{"normal", true, "network", 3, 1, true}, Fault{"normal", false, "network", 3, 1, true},
                      Fault{"status500", true, "cached", 1, 2, false}, Fault{"html", true, "cached", 1, 2, false},
                      Fault{"garbage", true, "cached", 1, 2, false}, Fault{"noBrace", true, "cached", 1, 2, false},
                      Fault{"truncated", true, "cached", 1, 2, false},
                      Fault{"truncated", false, "embedded", 200, 75, false}, Fault{"huge", true, "cached", 1, 2, false},
                      Fault{"redirect", true, "cached", 1, 2, false}, Fault{"late", true, "cached", 1, 2, false},
                      Fault{"silent", false, "embedded", 200, 75, false}),
    [](const ::testing::TestParamInfo<Fault>& p) { return FaultName(p.param); });

TEST(KitCheckCommandTest, NoServiceGoesStraightToDone) {
    const testing_support::TempFolder data("tumble-kitcheck");
    const auto result = RunCheck("", data.path());
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result["source"], "embedded");
    EXPECT_LE(result["elapsedMs"].get<long long>(), 1000);
    EXPECT_EQ(result["flowLength"], 200);
    EXPECT_EQ(result["bonusFlowLength"], 75);
}

}  // namespace
