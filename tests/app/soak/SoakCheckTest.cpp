/*
 * Tests the check that compares a player's store before and after a kill, using made-up snapshots
 * and reports, so no game has to run. CheckKill gets the two snapshots, the parsed report of what
 * the play logged and the shared rules, and returns a list of faults that is empty when all agree.
 * ReadStore is tested on real files, as it has to tell a missing store from a damaged one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/soak/SoakCheck.hpp"
#include "support/TempFolder.hpp"

namespace app::soak {
namespace {

const SoakRules RULES{45, 20, "base", {"base", "a", "b", "c"}};

StoreSnapshot Store(int level, int coins, std::vector<std::string> owned) {
    return {level, coins, 0, std::move(owned)};
}

TEST(SoakCheckTest, EachWayTheStoreCanDisagreeWithThePlayIsCaught) {
    const StoreSnapshot before = Store(4, 30, {"base", "a"});
    struct Case {
        const char* name;
        StoreSnapshot after;
        const char* report;
        const char* fault;  // nullptr: sound
    };
    // The first case adds up as 30 + 15 + 15 - 45 = 15. A last step may be saved but not yet
    // reported: with "coins 30 48" logged, 3 coins and a new skin c are sound, since 48 - 45 = 3.
    // The reverse, a reported reward missing from the store, is a fault.
    const Case cases[] = {
        {"two levels paid and a skin bought", Store(6, 15, {"base", "a", "b"}),
         "coins 30 45\ncoins 45 60\ncoins 60 15\nbought b\n", nullptr},
        {"a reward saved just before the kill", Store(5, 42, {"base", "a"}), "", nullptr},
        {"a buy saved just before the kill", Store(5, 3, {"base", "a", "c"}), "coins 30 48\n", nullptr},
        {"the level went back", Store(3, 30, {"base", "a"}), "", "level went back"},
        {"paid but the skin was lost", Store(5, 3, {"base", "a"}), "coins 30 48\ncoins 48 3\n", "do not match"},
        {"a skin without paying", Store(4, 30, {"base", "a", "b"}), "", "do not match"},
        {"a reported reward was not saved", Store(5, 30, {"base", "a"}), "coins 30 48\n", "do not match"},
        {"an owned skin vanished", Store(4, 75, {"base"}), "", "were lost"},
        {"the order of unlocking changed", Store(4, 30, {"a", "base"}), "", "were lost"},
        {"the same skin twice", Store(4, 30, {"base", "a", "a"}), "bought a\n", "owned twice"},
        {"a skin outside the catalogue", Store(4, 30, {"base", "a", "zz"}), "bought zz\n", "not in the catalogue"},
        {"a buy at the wrong price", Store(4, 10, {"base", "a", "b"}), "coins 30 10\nbought b\n", "a skin costs 45"},
    };
    for (const auto& c : cases) {
        const auto faults = CheckKill(before, c.after, ParseReport(c.report), RULES);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        bool found = false;
        // One bad store may break several rules at once, so the expected text may stand in any of
        // the faults, not just the first.
        for (const auto& f : faults) found = found || f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.name;
    }
}

TEST(SoakCheckTest, AStoreThatDoesNotOpenIsAFault) {
    const testing_support::TempFolder dir("soak-check");
    const auto file = dir / "prefs.json";
    std::string fault;
    auto fresh = ReadStore(file, RULES, &fault);
    ASSERT_TRUE(fresh.has_value()) << "no file yet is a fresh install";
    EXPECT_EQ(fresh->owned, (std::vector<std::string>{"base"}));

    // The first text is JSON cut off in the middle. The second is a valid document, but the list
    // held as text inside it lacks its closing bracket, so it fails one step later.
    const std::pair<const char*, const char*> files[] = {
        {R"({"CURRENT_PLAYER_LEVEL":3,"coinsAmount":)", "does not open"},
        {R"({"UnlockedSponges":"[\"base\",\"a\""})", "not a JSON list"},
    };
    for (auto [text, expected] : files) {
        std::ofstream(file) << text;
        fault.clear();
        EXPECT_FALSE(ReadStore(file, RULES, &fault).has_value()) << text;
        EXPECT_NE(fault.find(expected), std::string::npos) << fault;
        // Clears a set-aside copy so the next text starts without one; remove does nothing when
        // there is no such file.
        std::filesystem::remove(file.string() + ".corrupt");
    }
    // The skins are a JSON list stored as a string within the JSON, hence the escaped quotes.
    std::ofstream(file) << R"({"CURRENT_PLAYER_LEVEL":3,"coinsAmount":12,"UnlockedSponges":"[\"base\",\"b\"]"})";
    auto read = ReadStore(file, RULES, &fault);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->level, 3);
    EXPECT_EQ(read->coins, 12);
    EXPECT_EQ(read->owned, (std::vector<std::string>{"base", "b"}));
}

}  // namespace
}  // namespace app::soak
