// Runs a fuzz target without libFuzzer: every seed file once, then cheap variations of the
// seeds (cut short, a byte changed, a part repeated) until the time is up. A fault stops
// the program through the sanitizers or the target's own trap, like the fuzzer would.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Defined by the target linked with this driver, one target per program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Directories are walked recursively and each regular file becomes one seed, with its bytes read
// unchanged in binary mode.
void Collect(const std::filesystem::path& path, std::vector<std::string>& seeds) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file()) Collect(it->path(), seeds);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    seeds.push_back(s.str());
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else
            Collect(arg, seeds);
    }
    // Without seeds the modulo by seeds.size() below would divide by zero.
    if (seeds.empty()) {
        std::fprintf(stderr, "error: no seeds\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::size_t runs = 0;
    // The clock is read after each run, so at least one seed is fed even with a limit of 0, and a
    // large set may be cut short.
    for (const auto& s : seeds) {
        Feed(s);
        ++runs;
        if (elapsed() > seconds) break;
    }
    // A fixed seed repeats the same series of changes for the same seed order; the time limit
    // decides how far it gets.
    std::mt19937_64 random(1);
    while (elapsed() < seconds) {
        std::string s = seeds[random() % seeds.size()];
        switch (random() % 3) {
            case 0:
                // The new length is from 0 to size - 1, so a seed that is not empty gets shorter.
                s.resize(s.empty() ? 0 : random() % s.size());
                break;
            case 1:
                if (!s.empty()) s[random() % s.size()] = static_cast<char>(random());
                break;
            default:
                if (!s.empty()) {
                    // A part of up to 63 bytes is doubled in place: "abcd" with at = 1 and length
                    // 2 becomes "abcbcd". substr stops at the end of the string.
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
