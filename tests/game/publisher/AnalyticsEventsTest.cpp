#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/publisher/AnalyticsEvents.hpp"

namespace game {
namespace {

// The service takes only the events of the table: one the game sends and the table lacks
// would get every batch that holds it refused. Every event name in the sources must be there.
TEST(AnalyticsEventsTest, EveryEventTheGameSendsIsInTheTable) {
    const std::regex sent(
        R"re((?:trackEvent|Track|trackPlaceEvent\(place,)\s*\(?\s*"([a-z_]+)"|_EVENT = "([a-z_]+)")re");
    int names = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TUMBLE_SOURCE_ROOT) + "/src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".hpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), sent), end; m != end; ++m) {
            const std::string name = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
            ++names;
            EXPECT_NE(FindAnalyticsEvent(name), nullptr) << name << " in " << entry.path();
        }
    }
    EXPECT_GT(names, 20) << "the scan found the events";
}

}  // namespace
}  // namespace game
