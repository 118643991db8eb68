#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "engine/prefs/Prefs.hpp"

namespace {

// A program that installs no store reads and writes nothing, and says why in one line.
TEST(NoFileStoreTest, EveryAccessFailsWithOneClearLine) {
    engine::SetFileStore(nullptr);
    std::string error;
    EXPECT_FALSE(engine::Files().ReadFile("anything.json", &error).has_value());
    EXPECT_EQ(error, "no file store installed");
    EXPECT_TRUE(engine::Files().DataDirectory().empty());
    {
        engine::LogCapture log;
        engine::Prefs prefs("settings.json");
        prefs.SetInt("n", 1);
        prefs.Save();
        prefs.Save();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("settings.json: cannot save settings (no file store installed)"));
        EXPECT_TRUE(prefs.Dirty());
    }
    engine::platform::UsePlatformFileStore();
    EXPECT_EQ(&engine::Files(), &engine::platform::PlatformFileStore());
}

}  // namespace
