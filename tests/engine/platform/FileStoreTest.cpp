#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/platform/PlatformFileStore.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::platform::PlatformFileStore;

class FileStoreTest : public ::testing::Test {
protected:
    // A folder not made yet, inside a fresh one.
    testing_support::TempFolder folder{"tumble-files"};
    fs::path dir = folder / "data";
    engine::IFileStore& files = PlatformFileStore();
};

TEST_F(FileStoreTest, TheEnvironmentChoosesTheDataFolder) {
    ::setenv("TUMBLE_DATA_DIR", dir.c_str(), 1);
    EXPECT_EQ(files.DataDirectory(), dir);
    EXPECT_TRUE(fs::is_directory(dir));
    ::unsetenv("TUMBLE_DATA_DIR");
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(files.DataDirectory(), dir / "tumbletile");
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(FileStoreTest, WritesReplaceAppendsAddAndADamagedFileMovesAside) {
    const fs::path file = dir / "sub" / "doc.json";
    std::string error;
    EXPECT_FALSE(files.Exists(file));
    EXPECT_FALSE(files.FileSize(file).has_value());
    EXPECT_FALSE(files.ReadFile(file, &error).has_value());
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(files.WriteFileAtomic(file, "first"));  // makes the folder
    ASSERT_TRUE(files.WriteFileAtomic(file, "second"));
    EXPECT_EQ(files.ReadFile(file), "second");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    ASSERT_TRUE(files.AppendToFile(file, " and more"));
    EXPECT_EQ(files.ReadFile(file), "second and more");
    EXPECT_EQ(files.FileSize(file), 15u);

    ASSERT_TRUE(files.MoveAside(file, ".1"));
    EXPECT_FALSE(files.Exists(file));
    EXPECT_EQ(files.ReadFile(file.string() + ".1"), "second and more");
    ASSERT_TRUE(files.AppendToFile(file, "fresh"));  // made when missing
    EXPECT_EQ(files.ReadFile(file), "fresh");

    EXPECT_FALSE(files.WriteFileAtomic("/proc/no-such-place/doc.json", "x", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

// What a run killed mid-write leaves beside its files goes at the next start; anything else
// stays: a temporary still being written, a link, a folder, a name that only looks alike.
TEST_F(FileStoreTest, StaleTemporariesOfAnEarlierRunAreRemoved) {
    fs::create_directories(dir);
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    auto make = [&](const std::string& name, bool aged) {
        ASSERT_TRUE(files.WriteFileAtomic(dir / name, "x"));
        if (aged) fs::last_write_time(dir / name, old);
    };
    make("remote_config_1.0.json.tmp.0123456789abcdef", true);
    make("prefs.json.tmp.fedcba9876543210", true);
    make("prefs.json.tmp.00000000000000aa", false);  // in flight
    make("prefs.json.tmp.0123456789ABCDEF", true);   // not a name of ours
    make("prefs.json.tmp.123", true);
    make("notes.tmp", true);
    make("prefs.json", true);
    fs::create_directory(dir / "cache.tmp.0123456789abcdef");
    fs::create_symlink(dir / "prefs.json", dir / "link.tmp.0123456789abcdef");

    EXPECT_EQ(files.RemoveStaleTemporaries(dir), 2);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"prefs.json.tmp.00000000000000aa", "prefs.json.tmp.0123456789ABCDEF",
                                           "prefs.json.tmp.123", "notes.tmp", "prefs.json",
                                           "cache.tmp.0123456789abcdef", "link.tmp.0123456789abcdef"}));
    EXPECT_EQ(files.RemoveStaleTemporaries(dir / "missing"), 0);
}
