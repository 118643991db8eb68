// tumble-soak: kills the running game at random moments and checks its store each time.
//   tumble-soak N [--seed S] [--price P] [--max-delay-ms D] [--keep]
// Each round starts the game (this program with --child) on a settings file in a
// temporary data folder, lets it play stored solutions at simulated time, SIGKILLs it
// after a random delay, then checks that the store opens, the level number never went
// back, and the owned skins and coins match what was earned and paid.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "app/scene/Content.hpp"
#include "app/soak/SoakCheck.hpp"
#include "app/soak/SoakChild.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "engine/platform/PlatformFileStore.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The most one level pays on the level-complete screen (a picture level; an ordinary
// one pays 10 to 20).
constexpr int MAX_LEVEL_REWARD = 40;
// Low enough that skins are bought every few levels, above one level's pay so that a
// skin gained without paying (or paid without gaining) cannot hide in a reward.
constexpr int SOAK_PRICE = 60;

int Usage() {
    std::fprintf(stderr, "usage: tumble soak-kill N [--seed S] [--price P] [--max-delay-ms D] [--keep]\n");
    return 2;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;
};

Child Launch(const std::string& self, const fs::path& dataDir, int price, std::uint64_t seed) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const std::string priceArg = std::to_string(price), seedArg = std::to_string(seed);
    const std::string log = (dataDir / "game.log").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        std::FILE* err = std::freopen(log.c_str(), "a", stderr);
        (void)err;
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("TUMBLE_DATA_DIR", dataDir.c_str(), 1);
        ::execl(self.c_str(), self.c_str(), "--child", "--price", priceArg.c_str(), "--seed", seedArg.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0], {}};
}

// Reads what the child printed, for at most `wait` or until `until` returns true.
// False when the child closed its output (it ended).
bool Drain(Child& c, std::chrono::microseconds wait, const std::function<bool()>& until = {}) {
    const auto end = Clock::now() + wait;
    char buffer[4096];
    for (;;) {
        if (until && until()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left < 0) return true;
        pollfd p{c.out, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready < 0) return true;
        if (ready == 0) {
            if (Clock::now() >= end) return true;
            continue;
        }
        const ssize_t n = ::read(c.out, buffer, sizeof buffer);
        if (n <= 0) return false;
        c.text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string Tail(const fs::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return {};
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    long long kills = -1;
    std::uint64_t seed = 1;
    int price = SOAK_PRICE, maxDelayMs = 60;
    bool child = false, keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        // Every number through the checked conversion: a bad one is one error line.
        auto number = [&](const char* name, const std::string& text, long long min, long long max, long long& out) {
            const auto n = engine::WholeFromText(text, min, max);
            if (!n)
                std::fprintf(stderr, "error: %s: \"%s\" is not a whole number from %lld to %lld\n", name, text.c_str(),
                             min, max);
            if (n) out = *n;
            return n.has_value();
        };
        long long n = 0;
        if (arg == "--child") {
            child = true;
        } else if (arg == "--seed") {
            if (!number("--seed", value(), 0, std::numeric_limits<long long>::max(), n)) return 2;
            seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--price") {
            if (!number("--price", value(), 1, 1'000'000'000, n)) return 2;
            price = static_cast<int>(n);
        } else if (arg == "--max-delay-ms") {
            if (!number("--max-delay-ms", value(), 1, 600'000, n)) return 2;
            maxDelayMs = static_cast<int>(n);
        } else if (arg == "--keep") {
            keep = true;
        } else if (arg == "-h" || arg == "--help") {
            return Usage(), 0;
        } else if (kills < 0 && !arg.empty() && arg[0] != '-') {
            if (!number("the kill count", arg, 1, 1'000'000, kills)) return 2;
        } else {
            return Usage();
        }
    }
    if (child) return app::soak::RunSoakChild(price, seed);
    if (kills < 1 || price <= MAX_LEVEL_REWARD || maxDelayMs < 1) return Usage();

    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const app::MainSceneOptions content = app::DefaultSceneOptions();
    app::soak::SoakRules rules{price, MAX_LEVEL_REWARD, content.skins.defaultSponge, content.skins.skins};

    std::string dirTemplate = (fs::temp_directory_path() / "tumble-soak-XXXXXX").string();
    if (!::mkdtemp(dirTemplate.data())) {
        std::fprintf(stderr, "tumble-soak: cannot make a temporary folder\n");
        return 1;
    }
    const fs::path dataDir = dirTemplate;
    const fs::path store = dataDir / "prefs.json";
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    engine::Random random(seed);
    app::soak::StoreSnapshot before;
    before.owned = {rules.defaultSponge};
    long long rewards = 0, buys = 0, beforeReady = 0, players = 1;
    int topLevel = 1;
    const auto started = Clock::now();
    auto fail = [&](long long round, const std::vector<std::string>& faults) {
        std::fprintf(stderr, "tumble-soak: kill %lld of %lld:\n", round, kills);
        for (const auto& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
        std::fprintf(stderr, "store and game log kept in %s\n--- game log (tail) ---\n%s", dataDir.c_str(),
                     Tail(dataDir / "game.log").c_str());
        return 1;
    };

    for (long long round = 1; round <= kills; ++round) {
        Child c = Launch(self, dataDir, price, seed * 1000003ull + static_cast<std::uint64_t>(round));
        if (c.pid < 0) return fail(round, {"the game could not be started"});
        // Most kills land in play, some while the game is still starting.
        const bool inStartUp = random.Range(0, 5) == 0;
        bool open = true;
        if (!inStartUp) {
            open = Drain(c, std::chrono::seconds(30), [&] { return c.text.find("ready\n") != std::string::npos; });
            if (open && c.text.find("ready\n") == std::string::npos) {
                ::kill(c.pid, SIGKILL);
                ::waitpid(c.pid, nullptr, 0);
                return fail(round, {"the game did not start within 30 s"});
            }
        }
        const auto delay = std::chrono::microseconds(random.Range(0, maxDelayMs * 1000));
        if (open) open = Drain(c, delay);
        ::kill(c.pid, SIGKILL);
        while (Drain(c, std::chrono::seconds(5))) {
        }
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        ::close(c.out);
        if (!open || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return fail(round, {"the game ended by itself before the kill", "its output: " + c.text});

        const auto report = app::soak::ParseReport(c.text);
        beforeReady += !report.ready;
        std::string fault;
        const auto after = app::soak::ReadStore(store, rules, &fault);
        if (!after) return fail(round, {fault});
        const auto faults = app::soak::CheckKill(before, *after, report, rules);
        if (!faults.empty()) {
            auto all = faults;
            all.push_back("the game printed:\n" + c.text);
            return fail(round, all);
        }
        for (int r : report.rewards) rewards += r;
        buys += static_cast<long long>(report.bought.size());
        before = *after;
        topLevel = std::max(topLevel, before.level);
        if (before.owned.size() >= rules.catalogue.size()) {
            // Every skin owned: a new player, so that buying stays in the soak.
            ++players;
            std::error_code ec;
            fs::remove(store, ec);
            before = {};
            before.owned = {rules.defaultSponge};
        }
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("soak-kill: %lld kills (%lld while starting) in %.1f s, every store sound\n", kills, beforeReady,
                seconds);
    std::printf(
        "  %lld players (a new one each time all %zu skins were owned), up to level %d; %lld coins of rewards "
        "and %lld skins bought reported\n",
        players, rules.catalogue.size(), topLevel, rewards, buys);
    if (keep) {
        std::printf("  store kept in %s\n", dataDir.c_str());
    } else {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    return 0;
}
