#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
