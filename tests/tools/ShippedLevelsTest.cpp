/*
 * Checks the levels in the assets folder against the game that uses them. The first test compares
 * the files with the flows of a default PublisherGameConfig; the second, built when TUMBLE_SIM_BIN
 * is defined, runs that program on each level and reads the JSON it prints.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/publisher/PublisherGameConfig.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path LEVELS = fs::path(TUMBLE_ROOT_DIR) / "assets" / "levels";

// Returns what the command prints to standard output. If the pipe cannot be opened the result is
// empty, which the caller then sees as JSON that does not parse.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
    return out;
}

TEST(ShippedLevels, TheDefaultFlowsPointAtExactlyTheShippedFiles) {
    const game::PublisherGameConfig defaults;
    for (const auto& [folder, flow] :
         {std::pair{"ordinary", defaults.flowJson}, std::pair{"picture", defaults.bonusFlowJson}}) {
        const auto indexes = nlohmann::json::parse(flow);
        std::size_t files = 0;
        for (const auto& e : fs::directory_iterator(LEVELS / folder)) files += e.path().extension() == ".json";
        // Equal counts alone could hide a wrong number, so each index must also have its file: 7
        // needs 007.json.
        EXPECT_EQ(files, indexes.size()) << folder;
        for (const auto& i : indexes)
            EXPECT_TRUE(fs::exists(LEVELS / folder / fmt::format("{:03}.json", i.get<int>()))) << folder << " " << i;
    }
}

#ifdef TUMBLE_SIM_BIN
TEST(ShippedLevels, TheGameItselfCompletesEverySolution) {
    // The same solutions the validator replays, played through the real board.
    for (const char* folder : {"ordinary", "picture"}) {
        for (const auto& e : fs::directory_iterator(LEVELS / folder)) {
            if (e.path().extension() != ".json") continue;
            // The quotes keep a path with spaces in one piece for the shell.
            const auto out = Capture(fmt::format("'{}' '{}' --solution", TUMBLE_SIM_BIN, e.path().string()));
            // With false as the third argument bad JSON gives a discarded value, not an exception,
            // so the output can be shown.
            const auto doc = nlohmann::json::parse(out, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << e.path() << ": " << out.substr(0, 200);
            // The fallbacks here are failing values, so a missing key cannot pass.
            EXPECT_EQ(doc.value("complete", false), true) << e.path();
            EXPECT_EQ(doc.value("refused", -1), 0) << e.path();
            if (std::string(folder) == "picture") {
                EXPECT_EQ(doc.value("coins", 0), 40) << e.path();
            }
        }
    }
}
#endif

}  // namespace
