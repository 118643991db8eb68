#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "support/TempFolder.hpp"

using namespace engine;
namespace fs = std::filesystem;

extern char** environ;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder{"tumble-prefs"};
    fs::path dir = folder.path(), file = dir / "settings.json";
};

TEST_F(PrefsTest, ValuesSurviveAReopenWithTheirTypes) {
    {
        Prefs p(file);
        p.SetInt("CURRENT_PLAYER_LEVEL", 12);
        p.SetString("UnlockedBonusesList", R"(["Cat","Dog"])");
        p.EndFrame();
    }
    Prefs p(file);
    EXPECT_EQ(p.GetInt("CURRENT_PLAYER_LEVEL", 1), 12);
    EXPECT_EQ(p.GetString("UnlockedBonusesList"), R"(["Cat","Dog"])");
    EXPECT_EQ(p.GetInt("UnlockedBonusesList", 7), 7) << "a string is not an int";
    EXPECT_EQ(p.GetInt("missing", 5), 5);
}

TEST_F(PrefsTest, WritesOfAFrameBecomeOneDiskWriteAndRepeatsNone) {
    Prefs p(file);
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    p.SetString("c", "x");
    p.EndFrame();
    EXPECT_EQ(p.DiskWrites(), 1);
    p.SetInt("a", 1);  // the same value again
    p.EndFrame();
    EXPECT_EQ(p.DiskWrites(), 1);
    p.SetInt("a", 3);
    p.Save();
    EXPECT_EQ(p.DiskWrites(), 2);
}

TEST_F(PrefsTest, ADamagedFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    for (const char* damaged : {"{\"coinsAmount\": 5", "[1,2,3]", "\x01\x02garbage"}) {
        fs::remove(file.string() + ".corrupt");
        std::ofstream(file) << damaged;
        LogCapture log;
        Prefs p(file);
        EXPECT_EQ(p.GetInt("coinsAmount", 0), 0) << damaged;
        ASSERT_EQ(log.Lines().size(), 1u) << damaged;
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << "the line names the file";
        EXPECT_TRUE(fs::exists(file.string() + ".corrupt"));
        std::ifstream kept(file.string() + ".corrupt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged) << "nothing is lost";
    }
}

// The store is written by a real process that is killed at random moments.
TEST_F(PrefsTest, AKilledWriterNeverLeavesATornStoreAndKeepsAPrefix) {
    const std::string writer = std::string(TUMBLE_TEST_BIN_DIR) + "/prefs_writer";
    ASSERT_TRUE(fs::exists(writer)) << writer;
    char* args[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(file.c_str()), nullptr};
    // The kills land at random moments of the writing, however long a loaded machine takes to
    // start the writer: first the time to its first write is measured.
    const auto spawned = std::chrono::steady_clock::now();
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, writer.c_str(), nullptr, nullptr, args, environ), 0);
    while (!fs::exists(file) && std::chrono::steady_clock::now() - spawned < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto startup =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - spawned);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(fs::exists(file)) << "the writer wrote nothing in 30 s";
    fs::remove_all(dir);
    fs::create_directories(dir);

    std::mt19937 rng(1234);
    int last = 0;
    for (int kill = 0; kill < 300; ++kill) {
        ASSERT_EQ(posix_spawn(&pid, writer.c_str(), nullptr, nullptr, args, environ), 0);
        const long around = std::uniform_int_distribution<long>(startup.count() / 2, startup.count() * 3 / 2)(rng);
        std::this_thread::sleep_for(
            std::chrono::microseconds(around + std::uniform_int_distribution<long>(1000, 15000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        LogCapture log;
        Prefs p(file);
        EXPECT_EQ(log.Lines().size(), 0u)
            << "kill " << kill << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        const int n = p.GetInt("n");
        EXPECT_EQ(p.GetInt("n_copy"), n) << "kill " << kill;
        EXPECT_EQ(p.GetString("s", "0"), std::to_string(n)) << "kill " << kill;
        EXPECT_GE(n, last) << "kill " << kill << ": the store went back";
        last = n;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(last, 0);
}

}  // namespace
