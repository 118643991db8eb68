#pragma once
// tumble-service started as a real program on a free loopback port, and a PostgreSQL of its
// own for the tests that ask for one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace servicetest {

// Output and exit code of a command run to its end.
struct Ran {
    int code = -1;
    std::string out;
};
inline Ran RunCommand(const std::string& command) {
    Ran r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A throw-away PostgreSQL; `address` is empty when none could be started (the reason in `why`).
class Postgres {
public:
    // Right under /tmp: a PostgreSQL started for root runs as "nobody", who must reach it.
    Postgres() : dir_("tumble-pg", "/tmp") {
        const Ran r = RunCommand(std::string("'") + TUMBLE_ROOT + "/tools/service/postgres.sh' start '" +
                                 dir_.path().string() + "'");
        if (r.code == 0 && r.out.rfind("postgresql://", 0) == 0)
            address = r.out.substr(0, r.out.find('\n'));
        else
            why = r.out;
    }
    ~Postgres() {
        RunCommand(std::string("'") + TUMBLE_ROOT + "/tools/service/postgres.sh' stop '" + dir_.path().string() + "'");
    }
    std::string address;
    std::string why;

private:
    testing_support::TempFolder dir_;
};

class ServiceProcess {
public:
    // store: "sqlite:FILE" or a PostgreSQL address.
    ServiceProcess(const std::string& store, const std::filesystem::path& configDir) {
        // A peer that hangs up mid-request is an answer for the test, not the end of it.
        signal(SIGPIPE, SIG_IGN);
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args{TUMBLE_SERVICE_BIN, "serve", "--port",       "0",
                                      "--store",          store,   "--config-dir", configDir.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // The service goes when the test does, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(TUMBLE_SERVICE_BIN, argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = fdopen(out[0], "r");
        char line[512];
        if (out_ && std::fgets(line, sizeof line, out_)) {
            std::smatch m;
            const std::string text = line;
            if (std::regex_search(text, m, std::regex(R"(127\.0\.0\.1:(\d+))"))) port = std::stoi(m[1]);
        }
    }
    ~ServiceProcess() { Stop(); }
    // Stops it as an operator would (SIGTERM) and waits for it.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (out_) {
            std::fclose(out_);
            out_ = nullptr;
        }
    }
    // The most memory the program has held (kB), from the kernel's count.
    long PeakKilobytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

}  // namespace servicetest
