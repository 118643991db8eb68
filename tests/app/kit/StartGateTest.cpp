#include <gtest/gtest.h>

#include "app/kit/StartGate.hpp"
#include "app/kit/StartOptionTable.hpp"
#include "engine/core/Log.hpp"

namespace {

using app::StartGate;

// A link to a page served from anywhere but this machine steers nothing; one line says so.
TEST(StartGateTest, GameChangingOptionsAreIgnoredOnAPageFromElsewhere) {
    engine::LogCapture log;
    StartGate gate(/*loopbackPage=*/false, /*freshStore=*/false);
    for (const auto& option : app::START_OPTIONS)
        if (option.Has(app::CHANGES_GAME)) {
            EXPECT_EQ(gate.Pass(option.name, "1"), std::nullopt) << option.name;
        }
    EXPECT_EQ(gate.Pass("lang", "de"), "de") << "an option that changes nothing passes";
    EXPECT_EQ(gate.Pass("level", std::nullopt), std::nullopt);
    EXPECT_FALSE(gate.NeedsTrialStore());
    EXPECT_FALSE(gate.AnyPassed());
    gate.ReportIgnored();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("?level, ?coins, ?picture, ?ads, ?gdpr"), std::string::npos);
}

// On this machine the options apply; one that writes progress never writes over a stored
// game: it asks for a trial store instead.
TEST(StartGateTest, OnThisMachineAStoredGameIsNeverWrittenOver) {
    const struct {
        bool fresh;
        const char* option;
        bool trial;
    } cases[] = {
        {true, "level", false}, {false, "level", true},       {false, "coins", true},
        {false, "gdpr", false}, {false, "config-url", false}, {false, "picture", false},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        StartGate gate(/*loopbackPage=*/true, c.fresh);
        EXPECT_EQ(gate.Pass(c.option, "7"), "7") << c.option;
        EXPECT_EQ(gate.NeedsTrialStore(), c.trial) << c.option << " fresh=" << c.fresh;
        EXPECT_TRUE(gate.AnyPassed());
        gate.ReportIgnored();
        EXPECT_TRUE(log.Lines().empty());
    }
}

}  // namespace
