// tumble-levels: the level tools behind `./tumble levels <command>`.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/CheckedNumber.hpp"
#include "engine/ui/Utf8.hpp"
#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "game/hint/Solver.hpp"
#include "levels/Difficulty.hpp"
#include "levels/Generator.hpp"
#include "levels/Image.hpp"
#include "levels/LevelFile.hpp"
#include "levels/Pack.hpp"
#include "levels/Picture.hpp"
#include "levels/Render.hpp"
#include "levels/Stats.hpp"
#include "levels/Validator.hpp"

namespace fs = std::filesystem;
using namespace levels;

namespace {

// Runs one level tool per process: main picks a command by its first argument, ParseArgs sorts the
// remaining arguments into an Args, and the command function returns the exit code. Commands check
// their options, load levels or pictures through the levels library, do the work, then write a
// file or print. Solving goes through a BlockGraph built from the level's config and the game's
// own Solver, both for a single file and for the worker threads that prove levels again. ROOT and
// LEVELS are fixed when the tool is built, so default paths do not depend on the working
// directory.
const fs::path ROOT = TUMBLE_ROOT_DIR;
const fs::path LEVELS = ROOT / "assets" / "levels";

constexpr const char* USAGE = R"(usage: tumble-levels <command> [args]

  validate [FILES|DIRS...]        check level files and replay their solutions (default assets/levels)
  solve FILE [--time S] [--write] find a solution and prove the shortest length within S seconds (10);
                                  --write stores it in the file
  render FILE --out PNG           draw the level from above, shaded by the solution's paint order
  generate --count N --seed S --difficulty D|A..B [--out DIR] [--first-index K] [--prove-nodes N]
                                  make new solvable levels with scores near D (or rising from A to B)
  import-picture PNG|TXT --name NAME [--out FILE] [--png OUT]
                                  turn a pixel picture into a picture level
  pack DIR --out FILE             write the level pack the game reads: every level of DIR in order
  stats [--json] [--plot PNG] [--no-plot] [--prove S] [--only ordinary|picture] [DIR]
                                  a table of the shipped levels and a difficulty plot;
                                  --prove S proves each level again within S seconds
)";

// Arguments after the command: --key value pairs and plain values.
struct Args {
    std::vector<std::string> plain;
    // Keys keep their leading dashes, so lookups are written Get("--out"). A key given twice keeps
    // its last value.
    std::map<std::string, std::string> options;
    std::vector<std::string> flags;

    // An option that was given without a value comes back as an empty string, not as nullopt, so
    // callers can tell it from one that was not given.
    std::optional<std::string> Get(const std::string& key) const {
        auto it = options.find(key);
        return it == options.end() ? std::nullopt : std::optional(it->second);
    }
    bool Has(const std::string& flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }
};

// Starts at argv[2], because argv[1] is the command. Only names in flagNames stand alone; other
// words starting with "--" take the next argument as their value. With "--write" listed, "--write
// 007.json" gives a flag and a plain value; unlisted, the file name would become the option's
// value. A new flag must therefore be added to the list that main passes in.
Args ParseArgs(int argc, char** argv, const std::vector<std::string>& flagNames) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            if (std::find(flagNames.begin(), flagNames.end(), s) != flagNames.end())
                a.flags.push_back(s);
            else if (i + 1 < argc)
                a.options[s] = argv[++i];
            else
                a.options[s] = "";
        } else {
            a.plain.push_back(s);
        }
    }
    return a;
}

// Returns the exit code so that a command can stop with "return Fail(...)". Code 2 marks wrong
// usage, while commands return 1 when a level, picture or output file is at fault; pack is the
// exception and reports its file errors through here too.
int Fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 2;
}

// Every number of a flag through the checked conversion: a finite number, all of the text.
bool ToNumber(const std::string& s, double& out) {
    const auto v = engine::NumberFromText(s, -1e300, 1e300);
    // Written only on success, so a default already in the caller's variable survives a failed
    // conversion.
    if (v) out = *v;
    return v.has_value();
}

// The bounds are inclusive as the callers use them: 4 and 128 for a cell size described as 4..128.
bool ToWhole(const std::string& s, long long min, long long max, long long& out) {
    const auto v = engine::WholeFromText(s, min, max);
    if (v) out = *v;
    return v.has_value();
}

// Keeps an error message to one readable line: 15 cells print as 12 pairs followed by "and 3
// more".
std::string CellList(const std::vector<game::CurrentTile>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size() && i < 12; ++i)
        out += fmt::format("{}({}, {})", i ? ", " : "", cells[i].x, cells[i].y);
    if (cells.size() > 12) out += fmt::format(" and {} more", cells.size() - 12);
    return out;
}

bool IsUtf8(const std::string& s) {
    // The loop has no step of its own: NextCodepoint moves i past what it read, and the distance
    // from before tells a broken byte from a real U+FFFD. Empty text passes.
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t before = i;
        // A broken sequence reads as U+FFFD one byte long; a written U+FFFD is three.
        if (engine::NextCodepoint(s, i) == 0xFFFD && i - before == 1) return false;
    }
    return true;
}

int Validate(const Args& a) {
    std::vector<fs::path> targets(a.plain.begin(), a.plain.end());
    if (targets.empty()) targets.push_back(LEVELS);
    // The qualifier is needed: inside this namespace the plain name finds the function being
    // defined, which takes Args.
    const auto report = levels::Validate(targets);
    // Faults go to stdout and the summary to stderr, so a redirected list holds nothing but
    // faults.
    for (const auto& f : report.faults) std::printf("%s: %s\n", f.file.c_str(), f.what.c_str());
    std::fprintf(stderr, "validated %d level file(s): %zu fault(s)\n", report.files, report.faults.size());
    return report.faults.empty() ? 0 : 1;
}

int SolveCommand(const Args& a) {
    if (a.plain.size() != 1) return Fail("solve takes one level file");
    LevelFile level;
    std::string error;
    if (!LoadLevel(a.plain[0], level, error)) {
        std::printf("%s: %s\n", a.plain[0].c_str(), error.c_str());
        return 1;
    }
    game::SolveOptions options;
    if (auto t = a.Get("--time")) {
        // Without --time the limit that SolveOptions starts with stays in force. Zero and negative
        // limits are refused along with text that is not a number.
        if (!ToNumber(*t, options.timeLimitSeconds) || options.timeLimitSeconds <= 0 || options.timeLimitSeconds > 1e6)
            return Fail("--time needs seconds");
    }
    const game::BlockGraph graph(level.config);
    const auto r = game::Solver::Solve(graph, options);
    if (!graph.StartOnFloor()) {
        std::printf("%s: start cell is not a floor cell\n", a.plain[0].c_str());
        return 1;
    }
    if (graph.FloorCount() > game::MAX_FLOOR_CELLS) {
        std::printf("%s: %d floor cells; the solver takes at most %d\n", a.plain[0].c_str(), graph.FloorCount(),
                    game::MAX_FLOOR_CELLS);
        return 1;
    }
    if (!r.solvable) {
        std::printf("%s: unsolvable: floor cell(s) %s can never be painted\n", a.plain[0].c_str(),
                    CellList(r.uncoverable).c_str());
        return 1;
    }
    std::printf("solution: %s\nlength: %zu\n", r.moves.c_str(), r.moves.size());
    // An unproven result is still a full solution; lowerBound then tells how far below its length
    // a shorter one could lie.
    if (r.proven)
        std::printf("shortest: %zu (proven in %.2f s, %zu nodes)\n", r.moves.size(), r.seconds, r.expanded);
    else
        std::printf("shortest: not proven: gave up after %.0f s (%zu nodes); no solution is shorter than %d\n",
                    r.seconds, r.expanded, r.lowerBound);
    if (a.Has("--write")) {
        // Keeps a shorter or proven solution in the file; a longer one never replaces it.
        if (level.solution.empty() || r.moves.size() <= level.solution.size()) level.solution = r.moves;
        // Set only after a proof. Without one, the value loaded from the file is saved back
        // unchanged.
        if (r.proven) level.shortest = static_cast<int>(r.moves.size());
        // Scored from the solution that was kept, not from r.moves, so the stored score and the
        // stored solution agree even when the new one was longer and dropped.
        level.difficulty = DifficultyScore(level.config.FloorCount(), static_cast<int>(level.solution.size()));
        if (!SaveLevel(a.plain[0], level, error)) {
            std::printf("%s: %s\n", a.plain[0].c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}

int RenderCommand(const Args& a) {
    const auto out = a.Get("--out");
    if (a.plain.size() != 1 || !out) return Fail("render takes one level file and --out PNG");
    LevelFile level;
    std::string error;
    if (!LoadLevel(a.plain[0], level, error)) {
        std::printf("%s: %s\n", a.plain[0].c_str(), error.c_str());
        return 1;
    }
    long long cell = 28;
    if (auto c = a.Get("--cell"); c && !ToWhole(*c, 4, 128, cell)) return Fail("--cell needs a whole number 4..128");
    const int side = static_cast<int>(cell);
    // The size tested is the board plus one extra cell each way: 10 columns at 28 pixels need 10 *
    // 28 + 28 = 308. It is tested before drawing, so a board that is too large ends in advice
    // instead of a failed render.
    if (!Image::Fits(level.config.columns * side + side, level.config.rows * side + side))
        return Fail(fmt::format("a {}x{} board at --cell {} is larger than a picture may be; use a smaller --cell",
                                level.config.columns, level.config.rows, cell));
    if (!SavePng(*out, RenderLevel(level, side), error)) {
        std::printf("%s: %s\n", out->c_str(), error.c_str());
        return 1;
    }
    return 0;
}

std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code form makes a folder that cannot be opened read as empty instead of throwing.
    // GenerateCommand relies on this when its output folder does not exist yet.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting gives the same order on each run, and zero-padded
    // names sort by number.
    std::sort(files.begin(), files.end());
    return files;
}

int GenerateCommand(const Args& a) {
    GenerateOptions o;
    // Shared by the whole-number options below; each result is copied into its own field before
    // the next conversion overwrites it.
    long long n = 0;
    const auto count = a.Get("--count");
    if (!count || !ToWhole(*count, 1, 1000, n)) return Fail("--count needs a whole number 1..1000");
    o.count = static_cast<int>(n);
    if (auto s = a.Get("--seed")) {
        if (!ToWhole(*s, 0, std::numeric_limits<long long>::max(), n)) return Fail("--seed needs a whole number");
        o.seed = static_cast<std::uint64_t>(n);
    }
    const std::string d = a.Get("--difficulty").value_or("30");
    // For "10..90" the dots are found at 2, so the ends are substr(0, 2) = "10" and substr(4) =
    // "90". A single score sets both ends to the same value.
    if (auto dots = d.find(".."); dots != std::string::npos) {
        if (!ToNumber(d.substr(0, dots), o.fromDifficulty) || !ToNumber(d.substr(dots + 2), o.toDifficulty))
            return Fail("--difficulty needs a score like 30 or a range like 10..90");
    } else if (!ToNumber(d, o.fromDifficulty)) {
        return Fail("--difficulty needs a score like 30 or a range like 10..90");
    } else {
        o.toDifficulty = o.fromDifficulty;
    }
    if (o.fromDifficulty < 1 || o.toDifficulty < 1 || o.fromDifficulty > 300 || o.toDifficulty > 300)
        return Fail("--difficulty scores lie between 1 and 300");
    if (auto p = a.Get("--prove-nodes")) {
        if (!ToWhole(*p, 0, 1'000'000'000, n)) return Fail("--prove-nodes needs a count up to 1000000000");
        o.proveNodes = static_cast<std::size_t>(n);
    }
    const fs::path out = a.Get("--out").value_or((LEVELS / "ordinary").string());
    const auto existing = JsonFiles(out);
    // Numbering continues after the files already there: with 000 to 011 present, the count 12 is
    // the next number. This holds while the files run from 000 without gaps; --first-index chooses
    // another start.
    int first = static_cast<int>(existing.size());
    if (auto f = a.Get("--first-index")) {
        if (!ToWhole(*f, 0, 999, n)) return Fail("--first-index needs 0..999");
        first = static_cast<int>(n);
    }
    // The last number used is first + count - 1, so 990 with 10 levels ends at 999 and is allowed,
    // while 991 with 10 is not.
    if (first + o.count > 1000) return Fail("level files are numbered 000..999");
    // Levels that stay are taken: their shapes and names are not made again. So are the
    // shipped levels when writing elsewhere.
    auto candidates = existing;
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a relative path to the shipped
    // folder is recognised. If out does not exist, the call returns false through ec and the
    // folder counts as elsewhere.
    const bool elsewhere = !fs::equivalent(out, LEVELS / "ordinary", ec);
    if (elsewhere)
        for (const auto& f : JsonFiles(LEVELS / "ordinary")) candidates.push_back(f);
    for (const auto& f : candidates) {
        const int index = std::atoi(f.stem().string().c_str());
        const bool replaced = f.parent_path() == out || !elsewhere;
        // Files about to be overwritten do not block their own shapes and names. With first 10 and
        // count 5, levels 010 to 014 are skipped here, and 009 and 015 stay taken.
        if (replaced && index >= first && index < first + o.count) continue;
        LevelFile level;
        std::string error;
        // A level that cannot be read reserves nothing, and the run goes on.
        if (!LoadLevel(f, level, error)) continue;
        o.taken.insert(ShapeKey(level.config));
        // Names and shape keys share one set; the prefix keeps the two kinds apart.
        o.taken.insert("name:" + level.name);
    }
    const auto t0 = std::chrono::steady_clock::now();
    // The carriage return redraws one line in place, and the newline comes only with the last step
    // so that later messages start on a fresh line.
    o.progress = [](int done, int total) {
        std::fprintf(stderr, "\rgenerate: %d/%d steps", done, total);
        if (done == total) std::fprintf(stderr, "\n");
    };
    const auto made = GenerateLevels(o);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const fs::path file = out / fmt::format("{:03}.json", first + static_cast<int>(i));
        std::string error;
        // Levels are saved one by one, so a failure here leaves the earlier files of this run in
        // place.
        if (!SaveLevel(file, made[i], error)) {
            std::printf("%s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "generated %zu level(s) into %s in %.1f s\n", made.size(), out.string().c_str(), seconds);
    // The generator may return fewer levels than asked for. Those are saved all the same, and the
    // exit code tells a script that the set is incomplete.
    return made.size() == static_cast<std::size_t>(o.count) ? 0 : 1;
}

int ImportPicture(const Args& a) {
    if (a.plain.size() != 1) return Fail("import-picture takes one picture (PNG or TXT)");
    PictureSource source;
    std::string error;
    if (!LoadPicture(a.plain[0], source, error)) {
        std::printf("%s: %s\n", a.plain[0].c_str(), error.c_str());
        return 1;
    }
    const std::string name = a.Get("--name").value_or(source.name);
    if (name.empty()) return Fail("import-picture needs --name NAME");
    // Checked after the fallback, so it covers a name from the picture source as well as one typed
    // on the command line.
    if (!IsUtf8(name)) return Fail("the picture's name is not UTF-8 text; give one with --name NAME");
    fs::path out;
    if (auto o = a.Get("--out"))
        out = *o;
    else
        out = LEVELS / "picture" / fmt::format("{:03}.json", JsonFiles(LEVELS / "picture").size());
    // Written before the conversion, so the picture as it was read can be looked at even when
    // PictureToLevel rejects it.
    if (auto png = a.Get("--png"); png && !SavePng(*png, source.image, error)) {
        std::printf("%s: %s\n", png->c_str(), error.c_str());
        return 1;
    }
    LevelFile level;
    PictureLevelReport report;
    if (!PictureToLevel(source, name, level, report, error)) {
        std::printf("%s: %s\n", a.plain[0].c_str(), error.c_str());
        return 1;
    }
    if (!SaveLevel(out, level, error)) {
        std::printf("%s: %s\n", out.string().c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: \"%s\" %dx%d, %d floor cells (%d background cell(s) added), solution of %zu moves%s\n",
                out.string().c_str(), name.c_str(), level.config.rows, level.config.columns, level.config.FloorCount(),
                report.addedCells, level.solution.size(), level.shortest ? " (shortest)" : "");
    return 0;
}

// Proves every level again within the time limit, a few at once, and says how far the
// proof reaches.
void Reprove(const fs::path& dir, std::vector<LevelStats>& rows, double seconds) {
    // Both are shared by the workers: next hands out row numbers, done counts finished rows for
    // the progress line.
    std::atomic<int> next{0}, done{0};
    // Guards the progress output only. Rows need no lock, because each index is claimed by one
    // thread and the vector keeps its size while the workers run.
    std::mutex lock;
    auto work = [&] {
        // The atomic next++ claims a row and returns its old value. With 3 rows the workers draw
        // 0, 1 and 2 between them, and a worker that draws 3 or more stops. Slow proofs therefore
        // do not hold up rows that another thread can take.
        for (int i = next++; i < static_cast<int>(rows.size()); i = next++) {
            auto& row = rows[static_cast<std::size_t>(i)];
            LevelFile level;
            std::string error;
            // Cleared first, so a level that fails to load or is not proven in time counts as open
            // instead of keeping its old value.
            row.shortest.reset();
            // Rebuilds the path from the row: kind "picture" and index 7 give picture/007.json
            // below dir.
            if (LoadLevel(dir / row.kind / fmt::format("{:03}.json", row.index), level, error)) {
                const auto r = game::Solver::Solve(game::BlockGraph(level.config), {seconds, 6'000'000, true});
                if (r.proven) row.shortest = static_cast<int>(r.moves.size());
            }
            std::lock_guard<std::mutex> guard(lock);
            std::fprintf(stderr, "\rprove: %d/%zu levels", ++done, rows.size());
        }
    };
    // Each proof may hold about a gigabyte of search nodes: four at a time at most.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    // The workers hold references to this function's locals and to rows, so they must be joined
    // before the rows are read below and before the function returns.
    for (auto& t : pool) t.join();
    int proven = 0, largest = 0, smallestOpen = 0;
    for (const auto& r : rows) {
        if (r.shortest) {
            ++proven;
            // Smallest open floor uses 0 for "none yet", so the first open row always sets it.
            // Still 0 at the end, it means that no row was left open, and that part of the summary
            // is dropped.
            largest = std::max(largest, r.floor);
        } else if (smallestOpen == 0 || r.floor < smallestOpen) {
            smallestOpen = r.floor;
        }
    }
    std::fprintf(stderr,
                 "\nproof within %.0f s on %d thread(s): %d of %zu levels proven shortest; largest floor proven %d",
                 seconds, threads, proven, rows.size(), largest);
    if (smallestOpen) std::fprintf(stderr, "; smallest floor not proven %d", smallestOpen);
    std::fprintf(stderr, "\n");
}

int StatsCommand(const Args& a) {
    const fs::path dir = a.plain.empty() ? LEVELS : fs::path(a.plain[0]);
    std::vector<std::string> faults;
    auto rows = CollectStats(dir, ROOT, faults);
    // Faults and proof progress go to stderr, which leaves stdout holding just the table or the
    // JSON.
    for (const auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    if (auto only = a.Get("--only")) {
        if (*only != "ordinary" && *only != "picture") return Fail("--only takes ordinary or picture");
        // Filtering comes before the proofs, so no time is spent on levels that will not be shown.
        // Faults were collected before it and still count towards the exit code.
        std::erase_if(rows, [&](const LevelStats& r) { return r.kind != *only; });
    }
    if (auto p = a.Get("--prove")) {
        double seconds = 0;
        if (!ToNumber(*p, seconds) || seconds <= 0 || seconds > 1e6) return Fail("--prove needs seconds");
        Reprove(dir, rows, seconds);
    }
    if (a.Has("--json"))
        std::fputs(StatsJson(rows).c_str(), stdout);
    else
        std::fputs(StatsTable(rows).c_str(), stdout);
    const fs::path plot = a.Get("--plot").value_or((ROOT / "docs" / "levels" / "difficulty.png").string());
    std::string error;
    // The plot is written unless --no-plot is given, so a plain "stats" also updates the picture
    // below docs.
    if (!a.Has("--no-plot") && !SavePng(plot, DifficultyPlot(rows), error)) {
        std::fprintf(stderr, "%s: %s\n", plot.string().c_str(), error.c_str());
        return 1;
    }
    return faults.empty() ? 0 : 1;
}

int PackCommand(const Args& a) {
    const auto out = a.Get("--out");
    // The empty test catches a trailing --out, which ParseArgs stores with an empty value.
    if (a.plain.size() != 1 || !out || out->empty()) return Fail("pack takes one folder of levels and --out FILE");
    std::string pack, error;
    if (!levels::PackFolder(a.plain[0], pack, error)) return Fail(error);
    if (!levels::WriteTextFile(*out, pack, error)) return Fail(*out + ": " + error);
    return 0;
}

}  // namespace

// The try covers the whole body, so an exception thrown on this thread by a command, such as a
// filesystem error, reaches the handler below and becomes exit code 2.
int main(int argc, char** argv) try {
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "validate") return Validate(ParseArgs(argc, argv, {}));
    // The list names the options that take no value for this command; "--write" must be here or
    // ParseArgs would give it the next argument.
    if (cmd == "solve") return SolveCommand(ParseArgs(argc, argv, {"--write"}));
    if (cmd == "render") return RenderCommand(ParseArgs(argc, argv, {}));
    if (cmd == "generate") return GenerateCommand(ParseArgs(argc, argv, {}));
    if (cmd == "import-picture") return ImportPicture(ParseArgs(argc, argv, {}));
    if (cmd == "pack") return PackCommand(ParseArgs(argc, argv, {}));
    if (cmd == "stats") return StatsCommand(ParseArgs(argc, argv, {"--json", "--no-plot"}));
    // Help that was asked for goes to stdout with code 0; a missing or unknown command prints the
    // same text to stderr and returns 2.
    if (cmd == "help" || cmd == "--help" || cmd == "-h") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    std::fputs(USAGE, stderr);
    return 2;
} catch (const std::exception& e) {
    // Anything the checks above did not foresee still ends in one line, not an abort.
    std::fprintf(stderr, "error: %s\n", e.what());
    return 2;
}
