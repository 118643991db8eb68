// The data folder as a careless or hostile file system leaves it: the settings store and
// the file store never block, never fill the memory, never write through a planted link and
// never destroy a file they could not read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "engine/prefs/Prefs.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::ReadFault;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class HostileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder / "data";
        fs::create_directories(dir);
        file = dir / "settings.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    int FilesIn() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind("settings.json", 0) == 0;
        return n;
    }
    testing_support::TempFolder folder{"tumble-hostile"};
    fs::path dir, file;
    engine::IFileStore& files = engine::platform::PlatformFileStore();
};

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> plant;
    ReadFault fault;
};

// What cannot be read is left exactly as it was: the game plays on in memory.
TEST_F(HostileFolderTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const UnreadableCase cases[] = {
        {"a pipe (would block a plain open for ever)",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, ReadFault::NotAFile},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, ReadFault::NotAFile},
        {"an I/O error on read (a link to a file that cannot be read)",
         [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); }, ReadFault::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.plant(file);
        const auto before = fs::symlink_status(file).type();
        EXPECT_EQ(files.Read(file).fault, c.fault);
        engine::LogCapture log;
        engine::Prefs prefs(file);
        EXPECT_TRUE(prefs.Detached());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("playing on in memory, nothing is written over it"));
        prefs.SetInt("CURRENT_PLAYER_LEVEL", 2);
        prefs.Save();
        EXPECT_EQ(prefs.GetInt("CURRENT_PLAYER_LEVEL"), 2) << "the game plays on";
        EXPECT_EQ(fs::symlink_status(file).type(), before) << "left in place";
        EXPECT_EQ(FilesIn(), 1) << "nothing moved aside, no temporary left";
    }
}

TEST_F(HostileFolderTest, AFileWithoutReadPermissionIsNeverWrittenOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    std::ofstream(file) << R"({"CURRENT_PLAYER_LEVEL": 40})";
    fs::permissions(file, fs::perms::none);
    engine::Prefs prefs(file);
    EXPECT_TRUE(prefs.Detached());
    prefs.SetInt("CURRENT_PLAYER_LEVEL", 1);
    prefs.Save();
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(Slurp(file), R"({"CURRENT_PLAYER_LEVEL": 40})");
}

// A huge file is refused at once, unread, and kept aside; the store starts afresh.
TEST_F(HostileFolderTest, AFileOverTheCapIsKeptAsideUnread) {
    { std::ofstream(file) << "{"; }
    fs::resize_file(file, 2ull << 30);  // 2 GB, sparse
    EXPECT_EQ(files.Read(file).fault, ReadFault::TooLarge);
    engine::LogCapture log;
    engine::Prefs prefs(file);
    EXPECT_FALSE(prefs.Detached());
    EXPECT_TRUE(log.Contains("kept as settings.json.corrupt"));
    EXPECT_EQ(fs::file_size(dir / "settings.json.corrupt"), 2ull << 30);
    prefs.SetInt("n", 1);
    prefs.Save();
    EXPECT_EQ(engine::Prefs(file).GetInt("n"), 1);
}

// Each damaged file gets a name of its own: a second damage never replaces the first copy.
TEST_F(HostileFolderTest, DamagedFilesAreKeptAsideUnderNamesOfTheirOwn) {
    for (const char* text : {"{first", "[second]", "third"}) {
        std::ofstream(file) << text;
        engine::LogCapture log;
        engine::Prefs prefs(file);
        EXPECT_FALSE(prefs.Detached());
    }
    EXPECT_EQ(Slurp(dir / "settings.json.corrupt"), "{first");
    EXPECT_EQ(Slurp(dir / "settings.json.corrupt.2"), "[second]");
    EXPECT_EQ(Slurp(dir / "settings.json.corrupt.3"), "third");
}

// A link planted where a temporary file used to be is never written through.
TEST_F(HostileFolderTest, APlantedLinkBesideTheFileIsNeverFollowed) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, dir / "settings.json.tmp");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(files.WriteFileAtomic(file, "{\"n\": 1}"));
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_EQ(Slurp(file), "{\"n\": 1}");
    // Appends refuse a link too, and a pipe: neither is the game's file.
    fs::create_symlink(victim, dir / "events.jsonl");
    std::string error;
    EXPECT_FALSE(files.AppendToFile(dir / "events.jsonl", "line\n", &error));
    EXPECT_EQ(Slurp(victim), "precious");
    ASSERT_EQ(::mkfifo((dir / "pipe.jsonl").c_str(), 0644), 0);
    EXPECT_FALSE(files.AppendToFile(dir / "pipe.jsonl", "line\n", &error));
}

// A full disk (here: a file size limit, which fails writes the same way) is reported and
// the old content stays whole; no temporary file is left behind.
TEST_F(HostileFolderTest, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    ASSERT_TRUE(files.WriteFileAtomic(file, "{\"old\": 1}"));
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ::sigaction(SIGXFSZ, &ignore, &before);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error, appendError;
    const bool wrote = files.WriteFileAtomic(file, std::string(4096, 'x'), &error);
    const bool appended = files.AppendToFile(dir / "events.jsonl", std::string(4096, 'y'), &appendError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(appended);
    EXPECT_FALSE(appendError.empty());
    EXPECT_EQ(Slurp(file), "{\"old\": 1}");
    EXPECT_EQ(FilesIn(), 1) << "no temporary left";
}

}  // namespace
