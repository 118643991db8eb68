#include <gtest/gtest.h>

#include "app/kit/KitRunner.hpp"

namespace {

TEST(KitOptionsTest, TakesItsOwnOptionsInBothFormsAndLeavesTheRest) {
    std::vector<std::string> args{
        "play",   "--ads=slow", "--level",      "3", "--config-url", "http://127.0.0.1:8000/", "--gdpr=apply",
        "--lang", "de_AT",      "--data=/tmp/x"};
    const auto o = app::KitOptions::Take(args);
    EXPECT_EQ(args, (std::vector<std::string>{"play", "--level", "3"}));
    EXPECT_EQ(o.ads, "slow");
    EXPECT_EQ(o.gdpr, "apply");
    EXPECT_EQ(o.configUrl, "http://127.0.0.1:8000/");
    EXPECT_EQ(o.language, "de_AT");
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
    // A value-taking option at the very end is left alone rather than read past the end.
    std::vector<std::string> tail{"--config-url"};
    EXPECT_FALSE(app::KitOptions::Take(tail).configUrl);
    EXPECT_EQ(tail.size(), 1u);
}

TEST(KitOptionsTest, AdModesShapeTheDemoNetwork) {
    using game::DemoAdNetwork;
    EXPECT_EQ(DemoAdNetwork::Settings::ForMode("fail").failure, DemoAdNetwork::Failure::LoadFails);
    EXPECT_GT(DemoAdNetwork::Settings::ForMode("slow").loadLatency, 10.0);
    EXPECT_EQ(DemoAdNetwork::Settings::ForMode("none").fillRate, 0.0);
    EXPECT_EQ(DemoAdNetwork::Settings::ForMode("normal").fillRate, 1.0);
    EXPECT_TRUE(DemoAdNetwork::IsEuDevice("en", "IE"));
    EXPECT_TRUE(DemoAdNetwork::IsEuDevice("fr", ""));
    EXPECT_FALSE(DemoAdNetwork::IsEuDevice("en", "US"));
}

}  // namespace
