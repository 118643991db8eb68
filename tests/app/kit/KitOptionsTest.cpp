#include <gtest/gtest.h>

#include <cmath>

#include "app/kit/KitRunner.hpp"
#include "app/kit/NumberOption.hpp"
#include "engine/core/Log.hpp"
#include "support/TempFolder.hpp"

namespace {

TEST(KitOptionsTest, TakesItsOwnOptionsInBothFormsAndLeavesTheRest) {
    std::vector<std::string> args{
        "play",  "--ads=slow",    "--level", "3",  "--config-url", "http://127.0.0.1:8000/", "--gdpr=apply", "--lang",
        "de_AT", "--data=/tmp/x", "--seed",  "42", "--kit-hang",   "--ad-seconds=2.5",       "--autoplay",   "R"};
    const auto o = app::KitOptions::Take(args);
    EXPECT_EQ(args, (std::vector<std::string>{"play", "--level", "3", "--autoplay", "R"}));
    EXPECT_EQ(o.ads, "slow");
    EXPECT_EQ(o.gdpr, "apply");
    EXPECT_EQ(o.configUrl, "http://127.0.0.1:8000/");
    EXPECT_EQ(o.language, "de");
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.adSeconds, 2.5);
    EXPECT_TRUE(o.kitHang);
    // A value-taking option at the very end is left alone rather than read past the end.
    std::vector<std::string> tail{"--config-url"};
    EXPECT_FALSE(app::KitOptions::Take(tail).configUrl);
    EXPECT_EQ(tail.size(), 1u);
    // Nothing given: the defaults.
    std::vector<std::string> none;
    const auto d = app::KitOptions::Take(none);
    EXPECT_FALSE(d.seed || d.adSeconds || d.kitHang);
}

// The desktop's flags and the page's parameters meet in one checked conversion: a good value
// is taken, a bad one leaves the default with one error line naming the option as written.
TEST(KitOptionsTest, NumberValuesAreCheckedAndBadOnesKeepTheDefault) {
    const struct {
        const char* name;
        const char* value;
        bool good;
    } cases[] = {
        {"seed", "0", true},
        {"seed", "9223372036854775807", true},
        {"seed", "9223372036854775808", false},  // past the largest
        {"seed", "-1", false},
        {"seed", "12abc", false},
        {"seed", "", false},
        {"seed", " 5", false},
        {"seed", "+5", false},
        {"seed", "1e3", false},
        {"ad-seconds", "0", true},
        {"ad-seconds", "2.5", true},
        {"ad-seconds", "600", true},
        {"ad-seconds", "601", false},
        {"ad-seconds", "-1", false},
        {"ad-seconds", "nan", false},
        {"ad-seconds", "inf", false},
        {"ad-seconds", "1e400", false},
        {"ad-seconds", "3s", false},
        {"ad-seconds", " 3", false},
        {"kit-hang", "1", true},
        {"kit-hang", "true", true},
        {"kit-hang", "0", true},
        {"kit-hang", "maybe", false},
        {"kit-hang", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=\"" + c.value + "\"");
        for (const std::string& shown : {std::string("--") + c.name, std::string("?") + c.name}) {
            engine::LogCapture log;
            app::KitOptions o;
            const bool hangBefore = o.kitHang = std::string(c.value) == "0";  // so that a good value changes it
            EXPECT_TRUE(o.SetValue(c.name, c.value, shown));
            const bool taken = o.seed.has_value() || o.adSeconds.has_value() || o.kitHang != hangBefore;
            EXPECT_EQ(taken, c.good);
            if (c.good) {
                EXPECT_TRUE(log.Lines().empty());
            } else {
                ASSERT_EQ(log.Lines().size(), 1u);
                EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
                EXPECT_EQ(log.Lines()[0].text.rfind(shown + ": \"" + c.value + "\"", 0), 0u) << log.Lines()[0].text;
                EXPECT_NE(log.Lines()[0].text.find("using the default"), std::string::npos);
            }
        }
    }
    app::KitOptions o;
    EXPECT_FALSE(o.SetValue("level", "3", "?level"));  // not one of the kit's
    // On the command line the bad value is reported and skipped, the other options still taken.
    engine::LogCapture log;
    std::vector<std::string> args{"--seed=x", "--ad-seconds", "-2", "--ads=silent"};
    const auto taken = app::KitOptions::Take(args);
    EXPECT_TRUE(args.empty());
    EXPECT_FALSE(taken.seed || taken.adSeconds);
    EXPECT_EQ(taken.ads, "silent");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// A language to try is one the texts come in, a region dropped; any other is reported once
// and the game plays in English. The device's own language is taken as it is, unreported.
TEST(KitOptionsTest, ALanguageToTryIsOneOfTheTextsOrEnglish) {
    const struct {
        const char* value;
        const char* language;
    } cases[] = {
        {"ja", "ja"},    {"AR", "ar"},    {"pt-BR", "pt"},      {"zh-Hant-TW", "zh"}, {"ru_RU.UTF-8", "ru"},
        {"xx", nullptr}, {"sv", nullptr}, {"english", nullptr}, {"", nullptr},        {"e", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"");
        engine::LogCapture log;
        app::KitOptions o;
        o.SetLanguage(c.value, "?lang");
        EXPECT_EQ(o.language, c.language ? c.language : "en");
        if (c.language) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
            EXPECT_EQ(log.Lines()[0].text.rfind(std::string("?lang: \"") + c.value + "\"", 0), 0u)
                << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find("English"), std::string::npos);
        }
    }
    const testing_support::TempFolder dir("tumble-kit-options");
    std::vector<std::string> args{"--lang=xx"};
    app::KitOptions chosen = app::KitOptions::Take(args);
    chosen.dataDir = dir.path();
    EXPECT_EQ(app::KitRunner(chosen).Host().device->language, "en");
    app::KitOptions device;
    device.deviceLanguage = "sv-SE";
    device.dataDir = dir.path();
    engine::LogCapture log;
    EXPECT_EQ(app::KitRunner(device).Host().device->language, "sv");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(KitOptionsTest, WholeNumbersKeepTheirRange) {
    engine::LogCapture log;
    EXPECT_EQ(app::WholeNumberOption("--level", "7", 1, 10), 7);
    EXPECT_EQ(app::WholeNumberOption("--level", "10", 1, 10), 10);
    EXPECT_FALSE(app::WholeNumberOption("--level", "11", 1, 10));
    EXPECT_FALSE(app::WholeNumberOption("--level", "0", 1, 10));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "--level: \"11\" is not a whole number from 1 to 10; using the default");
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

// The runner hands the options on: the ad countdown to the demo network, the hang to the kit.
TEST(KitOptionsTest, RunnerPassesTheCountdownTheSeedAndTheHangOn) {
    app::KitOptions o;
    o.ads = "noreward";
    o.adSeconds = 1.5;
    o.seed = 9;
    o.kitHang = true;
    const testing_support::TempFolder dir("tumble-kit-options");
    o.dataDir = dir.path();
    app::KitRunner runner(o);
    EXPECT_EQ(runner.Network().settings().adSeconds, 1.5);
    EXPECT_TRUE(runner.Network().settings().closesBeforeReward);
    EXPECT_TRUE(runner.Host().holdBeforeDone);
    EXPECT_NE(runner.Host().seed, 0u);
}

}  // namespace
