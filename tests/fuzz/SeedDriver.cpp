// Runs a fuzz target without libFuzzer: every seed file once, then cheap variations of the
// seeds (cut short, a byte changed, a part repeated): a fixed number of them (--inputs N,
// what ctest runs: the same inputs on any machine), or as many as fit in a time
// (--seconds S). A fault stops the program through the sanitizers or the target's own
// trap, like the fuzzer would.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/CheckedNumber.hpp"

// Defined by the target linked with this driver, one target per program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void Collect(const std::filesystem::path& path, std::vector<std::string>& seeds) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        // In name order: a folder lists its files in no fixed order, and the variations
        // depend on the seeds' order.
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) Collect(file, seeds);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    seeds.push_back(s.str());
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<double> seconds;
    std::optional<long long> inputs;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = engine::NumberFromText(argv[++i], 0, 86400);
            if (!seconds) return std::fprintf(stderr, "error: --seconds needs a number from 0 to 86400\n"), 2;
        } else if (arg == "--inputs" && i + 1 < argc) {
            inputs = engine::WholeFromText(argv[++i], 0, 100000000);
            if (!inputs) return std::fprintf(stderr, "error: --inputs needs a whole number from 0 to 100000000\n"), 2;
        } else {
            Collect(arg, seeds);
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "error: no seeds\n");
        return 2;
    }
    if (!inputs && !seconds) seconds = 3;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // With a count every seed runs; with a time the seeds too stop when it is up.
    auto more = [&](std::size_t runs) {
        return inputs ? runs < seeds.size() + static_cast<std::size_t>(*inputs) : elapsed() < *seconds;
    };
    std::size_t runs = 0;
    for (const auto& s : seeds) {
        Feed(s);
        ++runs;
        if (!inputs && !more(runs)) break;
    }
    std::mt19937_64 random(1);
    while (more(runs)) {
        std::string s = seeds[random() % seeds.size()];
        switch (random() % 3) {
            case 0:
                s.resize(s.empty() ? 0 : random() % s.size());
                break;
            case 1:
                if (!s.empty()) s[random() % s.size()] = static_cast<char>(random());
                break;
            default:
                if (!s.empty()) {
                    const std::size_t at = random() % s.size();
                    s.insert(at, s.substr(at, random() % 64));
                }
        }
        Feed(s);
        ++runs;
    }
    std::printf("%zu inputs from %zu seeds in %.1f s\n", runs, seeds.size(), elapsed());
    return 0;
}
