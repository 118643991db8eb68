// Every command-line tool turns bad input into one "error:" line and exit status 2, and
// leaves no file behind: run the real programs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace fs = std::filesystem;

namespace {

// One failing command line. The args text goes to the shell unquoted, so its spaces separate the
// arguments.
struct BadInput {
    const char* name;
    const char* program;
    std::string args;
};

class CliBadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The output folder exists beforehand, so its absence cannot be what makes a tool fail,
        // and it counts in the file list taken before the runs.
        fs::create_directories(dir / "out");
        Write("board.json",
              R"({"rows": 2, "columns": 2, "chunkMatrix": [[1,1],[1,1]], "startTile": {"x": 0, "y": 0}})");
        // A full 256 by 256 board, built as text: the first row opens with "[" and later ones with
        // ",[". At --cell 128 its tiles alone span 256 * 128 = 32768 on a side.
        std::string big = R"({"rows": 256, "columns": 256, "chunkMatrix": [)";
        for (int r = 0; r < 256; ++r) {
            big += r ? ",[" : "[";
            for (int c = 0; c < 256; ++c) big += c ? ",1" : "1";
            big += "]";
        }
        Write("big.json", big + R"(], "startTile": {"x": 0, "y": 0}})");
        // The escape ends at the dot, which is no hex digit. A lone E9 byte before a dot is not
        // valid UTF-8.
        Write("caf\xE9.txt", "A = ff0000\ngrid:\nAA\nAA\n");  // a Latin-1 file name
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // tool reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Runs in the folder, so any file a tool leaves is seen.
    std::pair<int, std::string> Run(const std::string& program, const std::string& args) {
        const std::string cmd = "cd '" + dir.string() + "' && " + program + " " + args + " >/dev/null 2>'" +
                                (dir / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        std::stringstream err;
        err << in.rdbuf();
        // The captured errors lie inside the watched folder, so they must go before Files() is
        // compared, or each run would seem to leave a file.
        fs::remove(dir / "err.txt");
        // system() returns a wait status, not the exit code. Exit 2 gives 2, while death by signal
        // 11 gives 128 + 11 = 139, so a crash cannot pass for a clean refusal.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err.str()};
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path().lexically_relative(dir).string());
        // Directory iteration has no fixed order; without sorting, two equal listings could
        // compare unequal.
        std::sort(out.begin(), out.end());
        return out;
    }
    testing_support::TempFolder folder{"tumble-cli"};
    // Must stay below folder, since members are initialized in declaration order and this one
    // reads it.
    fs::path dir = folder.path();
};

TEST_F(CliBadInputTest, BadInputIsOneErrorLineAndExitTwo) {
    const BadInput cases[] = {
        {"a seed that is not a number", TUMBLE_SIM, "board.json --moves R --seed abc"},
        {"a seed past 64 bits", TUMBLE_SIM, "board.json --moves R --seed 12345678901234567890123"},
        {"a count that is not a number", TUMBLE_LEVELS, "generate --count nan --out out"},
        {"a seed for the generator past 64 bits", TUMBLE_LEVELS, "generate --count 1 --seed 1e30 --out out"},
        {"a cell size that is not a number", TUMBLE_LEVELS, "render board.json --out out/x.png --cell nan"},
        {"a cell size with a fraction", TUMBLE_LEVELS, "render board.json --out out/x.png --cell 12.5"},
        {"the largest board at the largest cell", TUMBLE_LEVELS, "render big.json --out out/x.png --cell 128"},
        {"a picture whose name is not UTF-8", TUMBLE_LEVELS, "import-picture caf\xE9.txt --out out/p.json"},
        {"a proof time that is not a number", TUMBLE_LEVELS, "solve board.json --time inf"},
    };
    const auto before = Files();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, err] = Run(c.program, c.args);
        EXPECT_EQ(status, 2);
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(err.rfind("error: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(Files(), before) << "no file left behind";
    }
}

}  // namespace
