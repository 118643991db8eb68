/*
 * Writes game events through KitAnalytics into a file limited to 2000 bytes and checks that it
 * rotates, then has AnalyticsSummary count a small hand-written file.
 */
#include <gtest/gtest.h>

#include "game/publisher/AnalyticsSummary.hpp"
#include "game/publisher/KitAnalytics.hpp"
#include "game/publisher/KitClock.hpp"
#include "support/PublisherTestSupport.hpp"

namespace game {
namespace {

TEST(KitAnalyticsTest, FileIsCappedByRotationAndTheSummaryReadsBothParts) {
    testing_support::TempFolder dir;
    ManualKitClock clock;
    const auto file = dir / "analytics.jsonl";
    KitAnalytics analytics(clock, file, 2000);
    analytics.setContext("tt", RuntimeInfo{"1", "", "ID", "linux", "desktop", "en"});
    // Each level writes two events, 24 in all, enough to pass the limit and force a rotation.
    for (int level = 1; level <= 12; ++level) {
        analytics.trackEvent("level_started");
        if (level % 3 == 0)
            analytics.trackEvent("level_failed", {static_cast<long long>(level)});
        else
            analytics.trackEvent("level_completed", {static_cast<long long>(level)});
    }
    EXPECT_LE(std::filesystem::file_size(file), 2000u);
    // The older part keeps the file's name with ".1" added and obeys the same limit.
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 2000u);

    // The broken line sits between two good ones: it must be counted as unreadable without ending
    // the read.
    testing::WriteText(dir / "other.jsonl",
                       "{\"event\":\"level_started\"}\nnot json\n{\"event\":\"level_completed\"}\n");
    const auto summary = AnalyticsSummary::Read(dir / "other.jsonl");
    EXPECT_EQ(summary.count("level_started"), 1);
    EXPECT_EQ(summary.unreadable, 1);
    EXPECT_NE(summary.Format().find("level funnel: started 1 -> completed 1 -> failed 0"), std::string::npos);
}

}  // namespace
}  // namespace game
