#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "game/publisher/Storage.hpp"
#include "support/TempFolder.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder{"tumble-storage"};
    fs::path dir = folder.path(), file = dir / "publisher_storage.json";
};

// Every counter goes through the checked conversion: a value no int holds is left out with
// a line, the good ones stay.
TEST_F(StorageTest, CountersThatFitNoIntAreLeftOutAndTheRestKept) {
    std::ofstream(file)
        << R"({"idfv": "abc", "adsGroupPeriodEnds": {"a": 1e30, "b": 18446744073709551615, "c": 1700000000},
        "adsGroupPeriodImpressions": {"a": 2, "b": 4294967296, "c": -1}})";
    engine::LogCapture log;
    const Storage s = Storage::Load(file);
    EXPECT_EQ(s.idfv, "abc");
    EXPECT_EQ(s.adsGroupPeriodEnds, (std::map<std::string, long long>{{"c", 1700000000}}));
    EXPECT_EQ(s.adsGroupPeriodImpressions, (std::map<std::string, int>{{"a", 2}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains("\"adsGroupPeriodEnds\".\"a\" is 1e+30"));
}

// One wrongly typed field keeps its default with one line; every other field stands, also
// through the next save.
TEST_F(StorageTest, AWronglyTypedFieldIsDefaultedAndTheRestKept) {
    const struct {
        const char* bad;
        bool consent, rated;
        const char* idfv;
    } cases[] = {
        {R"("idfv": 7)", true, true, ""},
        {R"("idfv": "x", "consetWasGranted": "yes")", false, true, "x"},
        {R"("idfv": "x", "rateAppPopupWasShowed": [true])", true, false, "x"},
    };
    for (const auto& c : cases) {
        std::ofstream(file) << R"({"consetWasGranted": true, "rateAppPopupWasShowed": true, )" << c.bad
                            << R"(, "adsGroupPeriodEnds": {"g": 1700000000}, "adsGroupPeriodImpressions": {"g": 3}})";
        engine::LogCapture log;
        Storage::Load(file).save();
        const Storage s = Storage::Load(file);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << c.bad;
        EXPECT_EQ(s.consetWasGranted, c.consent) << c.bad;
        EXPECT_EQ(s.rateAppPopupWasShowed, c.rated) << c.bad;
        EXPECT_EQ(s.idfv, c.idfv) << c.bad;
        EXPECT_EQ(s.adsGroupPeriodEnds, (std::map<std::string, long long>{{"g", 1700000000}})) << c.bad;
        EXPECT_EQ(s.adsGroupPeriodImpressions, (std::map<std::string, int>{{"g", 3}})) << c.bad;
    }
}

// A storage that cannot be read is kept as it is and never saved over in this run.
TEST_F(StorageTest, AStorageThatCannotBeReadIsNeverSavedOver) {
    fs::create_directories(file);
    engine::LogCapture log;
    Storage s = Storage::Load(file);
    EXPECT_TRUE(s.detached());
    s.idfv = "new";
    s.save();
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(log.Contains("cannot read the kit storage"));
}

}  // namespace
}  // namespace game
