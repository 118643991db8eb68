// tumble-sim: plays a level headless through the real game code and prints the board.
//   tumble-sim LEVEL.json --moves RRDLU [--seed N]
//   tumble-sim LEVEL.json --solution
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scene/Replay.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/CheckedNumber.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "game/board/ChunkConfig.hpp"

namespace {

// Gives back the exit status 2, so main can return the call directly; the help branch drops it and
// exits with 0.
int Usage() {
    std::fprintf(stderr,
                 "usage: tumble sim LEVEL.json (--moves MOVES | --solution) [--seed N]\n"
                 "  MOVES: R = right (column + 1), L = left, U = up (row - 1), D = down\n");
    return 2;
}

// Shares status 2 with Usage: 2 means the run never began, while 1 is kept for a replay whose
// result holds "error".
int Fail(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "error: %s: %s\n", file.c_str(), what.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    std::string file, moves;
    bool useSolution = false, haveMoves = false;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --moves or --seed that comes last has no value, fails its test and, starting with '-',
        // ends in the usage branch.
        if (arg == "--moves" && i + 1 < argc) {
            moves = argv[++i];
            haveMoves = true;
        } else if (arg == "--solution") {
            useSolution = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            const std::string text = argv[++i];
            // The upper bound is the largest long long and the lower one is 0, so the cast to the
            // unsigned seed keeps the value.
            const auto n = engine::WholeFromText(text, 0, std::numeric_limits<long long>::max());
            if (!n) return Fail("--seed", "\"" + text + "\" is not a whole number from 0 to 2^63 - 1");
            seed = static_cast<std::uint64_t>(*n);
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
            file = arg;
        } else {
            return Usage();
        }
    }
    // Equal flags mean that neither or both sources of moves were given. Testing haveMoves instead
    // of an empty string lets --moves "" replay a level without a move.
    if (file.empty() || haveMoves == useSolution) return Usage();

    std::string error;
    auto text = engine::Files().ReadFile(file, &error, game::MAX_LEVEL_FILE_BYTES);
    if (!text) return Fail(file, "cannot read (" + error + ")");
    // With exceptions off, malformed text gives a discarded value, which the next line tests.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return Fail(file, "not valid JSON");
    if (!doc.is_object()) return Fail(file, "a level must be a JSON object");
    if (useSolution) {
        auto s = doc.find("solution");
        if (s == doc.end() || !s->is_string()) return Fail(file, "no \"solution\" string member");
        moves = s->get<std::string>();
    }
    // Runs after the solution is read, so moves from either source are checked before the replay.
    for (char c : moves)
        if (std::string("RLUDrlud").find(c) == std::string::npos)
            return Fail(file, std::string("unknown move '") + c + "' (use R, L, U, D)");

    app::LevelFile level;
    level.file = file;
    // The replay gets the file's own text; the parsed document serves only the solution, the
    // picture flag and the name.
    level.json = *text;
    level.picture = doc.contains("chunkColors");
    // The fallback name: "levels/07.json" gives "07", and a non-empty "name" string in the file
    // replaces it.
    level.name = std::filesystem::path(file).stem().string();
    if (auto n = doc.find("name"); n != doc.end() && n->is_string() && !n->get<std::string>().empty())
        level.name = n->get<std::string>();

    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const auto result = app::Replay::Run(level, moves, seed);
    std::cout << result.dump() << "\n";
    // The result is printed in both cases; only the exit status differs.
    return result.contains("error") ? 1 : 0;
}
