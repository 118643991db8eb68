// The desktop game in a real window under Xvfb, playing itself at eight times game speed
// (--soak), SIGKILLed at random moments and started again on the same data folder until it
// has won a number of levels. After each kill the store on disk and the game's log must show
// that no win was lost (a won level is still pending, and its screen comes again at the next
// start, or it is paid and moved on) and that no level was paid twice.
//   TUMBLE_KILL_WINS  how many wins to reach (default 50)
//   TUMBLE_KILL_SEED  the seed of the kill moments (default 25; a failure names it)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/CheckedNumber.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long long EnvWhole(const char* name, long long fallback, long long min, long long max) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    const auto n = engine::WholeFromText(text, min, max);
    if (!n) ADD_FAILURE() << name << ": \"" << text << "\" is not a whole number from " << min << " to " << max;
    return n.value_or(fallback);
}

// An X server of its own for the whole test, on a display number it picks itself.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// What a killed game left in its settings file.
struct Store {
    int level = 1;  // the level being played (or whose screen stands)
    int paid = 0;   // the last ordinary level that paid
    int coins = 0;
    std::optional<int> pending;      // the level of the won, unpaid record
    std::string pendingPicture;      // its picture, for a picture board
    std::set<std::string> pictures;  // the pictures won (stored the moment their board completes)
};

std::optional<Store> ReadStore(const fs::path& file, std::string* fault) {
    Store s;
    if (!fs::exists(file)) return s;  // a fresh install
    const auto doc = nlohmann::json::parse(ReadText(file), nullptr, false);
    if (!doc.is_object()) {
        *fault = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    s.level = doc.value("CURRENT_PLAYER_LEVEL", 1);
    s.paid = doc.value("PAID_LEVEL", 0);
    s.coins = doc.value("coinsAmount", 0);
    const std::string won = doc.value("WON_LEVEL", std::string());
    if (!won.empty()) {
        const auto record = nlohmann::json::parse(won, nullptr, false);
        if (!record.is_object() || !record.contains("level")) {
            *fault = "WON_LEVEL is not a record: " + won;
            return std::nullopt;
        }
        s.pending = record.value("level", 0);
        s.pendingPicture = record.value("picture", std::string());
    }
    const auto pictures = nlohmann::json::parse(doc.value("UnlockedBonusesList", std::string("[]")), nullptr, false);
    if (!pictures.is_array()) {
        *fault = "UnlockedBonusesList is not a list";
        return std::nullopt;
    }
    for (const auto& p : pictures)
        if (p.is_string()) s.pictures.insert(p.get<std::string>());
    return s;
}

// A level counts as moved past when the store plays a later one, or paid it (a start then
// moves on).
bool MovedPast(const Store& s, int level) {
    return s.level > level || s.paid >= level;
}

// What one run of the game logged: its wins and pay-outs in order, and the won levels whose
// screen it showed again at its start.
struct RunLog {
    struct Event {
        bool win = false, picture = false;
        int level = 0, coins = 0;  // an ordinary win's level; a pay-out's level and coins
        std::string name;          // a picture's name
    };
    std::vector<Event> events;
    std::vector<int> shownAgain;
    std::string tail;
};

RunLog ReadRunLog(const fs::path& file) {
    static const std::regex wonLevel(R"(^\[info\] won level (\d+): )"),
        wonPicture(R"(^\[info\] won picture (.+): \d+ coins)"), paidLevel(R"(^\[info\] paid level (\d+): (\d+) coins)"),
        paidPicture(R"(^\[info\] paid a picture at level (\d+): (\d+) coins)"),
        again(R"(^\[info\] level (\d+): won and not paid when the game ended)");
    RunLog log;
    std::istringstream lines(ReadText(file));
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (line.rfind("ALSA", 0) != 0 && line.rfind("AL lib", 0) != 0) log.tail += line + "\n";
        if (std::regex_search(line, m, wonLevel))
            log.events.push_back({true, false, std::stoi(m[1]), 0, {}});
        else if (std::regex_search(line, m, wonPicture))
            log.events.push_back({true, true, 0, 0, m[1]});
        else if (std::regex_search(line, m, paidLevel))
            log.events.push_back({false, false, std::stoi(m[1]), std::stoi(m[2]), {}});
        else if (std::regex_search(line, m, paidPicture))
            log.events.push_back({false, true, std::stoi(m[1]), std::stoi(m[2]), {}});
        else if (std::regex_search(line, m, again))
            log.shownAgain.push_back(std::stoi(m[1]));
    }
    if (log.tail.size() > 3000) log.tail = log.tail.substr(log.tail.size() - 3000);
    return log;
}

pid_t StartGame(const std::string& display, const fs::path& data, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDERR_FILENO);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDOUT_FILENO);
        ::setenv("DISPLAY", display.c_str(), 1);
        // A neutral locale: in some regions the consent dialog would come up first.
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string dataArg = data.string();
        ::execl(TUMBLE_PLAY_BIN, TUMBLE_PLAY_BIN, "--data", dataArg.c_str(), "--gdpr=never", "--ad-seconds", "0",
                "--soak", "3600", "--soak-speed", "8", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(DesktopKillTest, AWindowKilledAtRandomMomentsNeverLosesNorRepaysAWin) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb here";
    const long long target = EnvWhole("TUMBLE_KILL_WINS", 50, 1, 10000);
    const auto seed = static_cast<std::uint64_t>(EnvWhole("TUMBLE_KILL_SEED", 25, 0, 1LL << 62));
    Xvfb x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const fs::path dir = fs::path(TUMBLE_E2E_OUT) / "kill";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path storeFile = dir / "data" / "prefs.json";

    std::mt19937_64 random(seed);
    // Kills land from the start-up (the window opening, the store read) to a few wins in;
    // one run in eight goes on longer, through a picture board now and then.
    std::uniform_int_distribution<int> delayMs(150, 5000), longerMs(8000, 16000), which(0, 7);
    Store before;
    std::set<int> levelsWon;
    std::set<std::string> picturesWon;
    int kills = 0, shownAgain = 0, caughtBeforeTheWrite = 0, payouts = 0;
    const auto started = Clock::now();
    const int maxRuns = static_cast<int>(target) * 10;  // bounded: a game that stops winning fails
    for (int run = 1; static_cast<long long>(levelsWon.size() + picturesWon.size()) < target; ++run) {
        ASSERT_LE(run, maxRuns) << "only " << levelsWon.size() + picturesWon.size() << " wins in " << maxRuns
                                << " runs (seed " << seed << ")";
        const fs::path logFile = dir / ("run-" + std::to_string(run) + ".log");
        const pid_t pid = StartGame(x.Display(), dir / "data", logFile);
        ASSERT_GT(pid, 0);
        const auto deadline =
            Clock::now() + std::chrono::milliseconds(which(random) == 0 ? longerMs(random) : delayMs(random));
        int status = 0;
        bool ended = false;
        while (Clock::now() < deadline && !ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ++kills;
        }
        const RunLog log = ReadRunLog(logFile);
        const std::string where =
            "run " + std::to_string(run) + " (seed " + std::to_string(seed) + "), its log:\n" + log.tail;
        ASSERT_FALSE(ended) << "the game ended by itself with status " << status << ": " << where;

        std::string fault;
        const auto after = ReadStore(storeFile, &fault);
        ASSERT_TRUE(after) << fault << "; " << where;

        // The level never goes back; a won level is pending or moved past, never lost.
        EXPECT_GE(after->level, before.level) << where;
        for (const auto& won : picturesWon)
            EXPECT_TRUE(after->pictures.count(won) || after->pendingPicture == won)
                << "picture " << won << " was won and is lost; " << where;
        for (int won : levelsWon)
            EXPECT_TRUE(MovedPast(*after, won) || after->pending == won)
                << "level " << won << " was won and is lost: "
                << "the store plays level " << after->level << " with nothing pending; " << where;
        // A start on a pending ordinary win shows its screen again before anything else.
        if (before.pending && before.pendingPicture.empty() && before.pending == before.level &&
            !MovedPast(before, before.level) && !log.events.empty()) {
            EXPECT_EQ(log.shownAgain, std::vector<int>{*before.pending}) << where;
        }
        shownAgain += static_cast<int>(log.shownAgain.size());

        std::map<int, int> paidNow;
        long long paidCoins = 0, durableCoins = 0;
        for (std::size_t i = 0; i < log.events.size(); ++i) {
            const auto& e = log.events[i];
            const bool last = i + 1 == log.events.size();
            if (e.win && e.picture) {
                if (after->pictures.count(e.name) || after->pendingPicture == e.name)
                    picturesWon.insert(e.name);
                else if (last)
                    ++caughtBeforeTheWrite;
                else
                    ADD_FAILURE() << "picture " << e.name << " was won and is not in the store; " << where;
            } else if (e.win) {
                // A win is on disk from the frame it happens in: only a kill in that very
                // frame (nothing logged after it) may leave it unwritten, to be played again.
                if (MovedPast(*after, e.level) || after->pending == e.level)
                    levelsWon.insert(e.level);
                else if (last)
                    ++caughtBeforeTheWrite;
                else
                    ADD_FAILURE() << "level " << e.level << " was won and is not in the store; " << where;
            } else {
                ++payouts;
                paidCoins += e.coins;
                if (e.picture) continue;
                EXPECT_FALSE(MovedPast(before, e.level))
                    << "level " << e.level << " paid again, after the store had it paid; " << where;
                EXPECT_EQ(++paidNow[e.level], 1) << "level " << e.level << " paid twice in one run; " << where;
                if (e.level > before.paid && e.level <= after->paid) durableCoins += e.coins;
            }
        }
        // The coins moved by what was paid: no more than the pay-outs logged, and at least
        // those whose paid mark reached the disk (both go in one store write).
        EXPECT_LE(after->coins - before.coins, paidCoins) << where;
        EXPECT_GE(after->coins - before.coins, durableCoins) << where;
        if (::testing::Test::HasFailure()) return;
        before = *after;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "kill test: %zu levels and %zu pictures won over %d kills in %.1f s (seed %llu); %d won screens shown "
        "again, %d pay-outs, %d wins killed before their write, up to level %d with %d coins\n",
        levelsWon.size(), picturesWon.size(), kills, seconds, static_cast<unsigned long long>(seed), shownAgain,
        payouts, caughtBeforeTheWrite, before.level, before.coins);
}

}  // namespace
