/*
 * Gathers level files from the given paths and checks each one, adding problems to a shared fault
 * list instead of stopping at the first bad file. Folders are walked recursively, and numbering is
 * checked during that walk; the content checks follow file by file. A failed load, a start cell
 * off the floor, too many floor cells or a missing solution ends the checks of that file, so the
 * replay runs only on levels that passed them. Other faults let the checks go on, and names are
 * compared across the whole run.
 */
#include "levels/Validator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "levels/LevelFile.hpp"

namespace levels {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool IsFlowFolder(const fs::path& dir) {
    const auto name = dir.filename().string();
    return name == "ordinary" || name == "picture";
}

// Files of a flow folder are named 000.json, 001.json, ... with no gap: the game takes
// their sorted order as the flow index.
void CheckNumbering(const fs::path& dir, const std::vector<fs::path>& files, std::vector<Fault>& faults) {
    // Expects files already sorted; with names of fixed width, text order is also number order.
    int expected = 0;
    for (const auto& f : files) {
        const auto stem = f.stem().string();
        const bool digits =
            stem.size() == 3 && std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
        // A misnamed file leaves the expected index as it was, so the files after it are still
        // judged correctly. The test also guarantees that std::stoi below gets a short, purely
        // numeric string.
        if (!digits) {
            faults.push_back({f.string(), "file name must be three digits (its index in the flow), like 007.json"});
            continue;
        }
        const int index = std::stoi(stem);
        if (index != expected)
            faults.push_back({f.string(), fmt::format("index {} follows a gap: expected {:03}.json in {}", index,
                                                      expected, dir.string())});
        // Continuing from the index found makes one gap give one fault: for 000, 001, 003, 004
        // only 003 is reported, with 002 expected.
        expected = index + 1;
    }
}

void CollectFolder(const fs::path& dir, std::vector<fs::path>& out, std::vector<Fault>& faults) {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.is_directory())
            folders.push_back(e.path());
        else if (e.path().extension() == ".json")
            files.push_back(e.path());
    }
    // When the folder can't be opened, the iterator equals the end iterator, so the loop is
    // skipped and the error is reported here.
    if (ec) faults.push_back({dir.string(), "cannot be read: " + ec.message()});
    // Directory iteration has no defined order; sorting makes the output repeatable and is what
    // the numbering check relies on.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    if (IsFlowFolder(dir)) CheckNumbering(dir, files, faults);
    out.insert(out.end(), files.begin(), files.end());
    for (const auto& f : folders) CollectFolder(f, out, faults);
}

// The type test must come first, because get<double>() throws on a value that isn't a number.
bool InUnitRange(const json& v) {
    return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
}

// Every cell of a picture level carries a colour, also the empty ones.
std::string CheckAllColors(const fs::path& path, int rows, int columns) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const json doc = json::parse(buffer.str(), nullptr, false);
    const auto& colors = doc["chunkColors"];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const auto& cell = colors[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // Each key is tested before it is read, since indexing a const json object with an
            // absent key is undefined. Only the first bad cell is reported; an empty string means
            // that all passed.
            if (!cell.is_object() || !cell.contains("x") || !cell.contains("y") || !cell.contains("z") ||
                !InUnitRange(cell["x"]) || !InUnitRange(cell["y"]) || !InUnitRange(cell["z"]))
                return fmt::format("\"chunkColors\" cell ({}, {}) needs x, y, z between 0 and 1", r, c);
        }
    return {};
}

}  // namespace

std::vector<fs::path> CollectLevelFiles(const std::vector<fs::path>& args, std::vector<Fault>& faults) {
    std::vector<fs::path> out;
    for (const auto& a : args) {
        std::error_code ec;
        // Files named directly are taken whatever their extension, and skip the numbering check,
        // which belongs to folders. The error_code overloads turn a failed lookup into a fault
        // instead of an exception.
        if (fs::is_directory(a, ec))
            CollectFolder(a, out, faults);
        else if (fs::exists(a, ec))
            out.push_back(a);
        else
            faults.push_back({a.string(), "no such file or folder"});
    }
    return out;
}

ValidateReport Validate(const std::vector<fs::path>& args) {
    ValidateReport report;
    const auto files = CollectLevelFiles(args, report.faults);
    std::map<std::string, std::string> names;  // name -> first file holding it
    for (const auto& path : files) {
        ++report.files;
        const std::string file = path.string();
        auto fault = [&](std::string what) { report.faults.push_back({file, std::move(what)}); };
        LevelFile level;
        std::string error;
        if (!LoadLevel(path, level, error)) {
            fault(error);
            continue;
        }
        const auto& cfg = level.config;
        // emplace leaves an existing entry alone, so a third file with the same name is also
        // reported against the first one.
        if (level.name.empty())
            fault("\"name\" is missing or empty");
        else if (auto [it, fresh] = names.emplace(level.name, file); !fresh)
            fault(fmt::format("name \"{}\" is already used by {}", level.name, it->second));

        if (level.picture) {
            if (cfg.rows < MIN_PICTURE_SIDE || cfg.rows > MAX_PICTURE_SIDE || cfg.columns < MIN_PICTURE_SIDE ||
                cfg.columns > MAX_PICTURE_SIDE)
                fault(fmt::format("picture is {}x{}; each side must be {} to {}", cfg.rows, cfg.columns,
                                  MIN_PICTURE_SIDE, MAX_PICTURE_SIDE));
            if (auto what = CheckAllColors(path, cfg.rows, cfg.columns); !what.empty()) fault(what);
        } else if (cfg.columns > MAX_ORDINARY_COLUMNS || cfg.rows > MAX_ORDINARY_ROWS) {
            fault(fmt::format("board is {} rows x {} columns; at most {} x {} fit a phone", cfg.rows, cfg.columns,
                              MAX_ORDINARY_ROWS, MAX_ORDINARY_COLUMNS));
        }
        // Contains is asked first, so IsFloor is consulted only for a cell on the board.
        if (!cfg.Contains(cfg.startTile) || !cfg.IsFloor(cfg.startTile.x, cfg.startTile.y)) {
            fault(fmt::format("start cell ({}, {}) is not a floor cell", cfg.startTile.x, cfg.startTile.y));
            continue;
        }
        if (cfg.FloorCount() > game::MAX_FLOOR_CELLS) {
            fault(fmt::format("{} floor cells; at most {}", cfg.FloorCount(), game::MAX_FLOOR_CELLS));
            continue;
        }
        if (level.solution.empty()) {
            fault("\"solution\" is missing");
            continue;
        }
        const game::BlockGraph graph(cfg);
        const game::ReplayResult replay = game::ReplayMoves(graph, level.solution);
        // At most one of these replay faults is reported, the most basic first. Positions count
        // from zero in the result and from one in the message, so badLetterAt 4 is shown as letter
        // 5.
        if (replay.badLetterAt >= 0)
            fault(fmt::format("solution letter {} ('{}') is not one of R, L, U, D", replay.badLetterAt + 1,
                              level.solution[static_cast<std::size_t>(replay.badLetterAt)]));
        else if (replay.refusedAt >= 0)
            fault(fmt::format("solution move {} ('{}') is refused by the board", replay.refusedAt + 1,
                              level.solution[static_cast<std::size_t>(replay.refusedAt)]));
        else if (!replay.complete)
            fault(fmt::format("solution leaves {} floor cell(s) unpainted", replay.unpainted));
        // The stored solution is itself an upper limit: with 12 moves, a "shortest" of 14
        // contradicts it, while 12 or less passes. This doesn't prove that the value is the true
        // minimum.
        if (level.shortest && *level.shortest > static_cast<int>(level.solution.size()))
            fault(fmt::format("\"shortest\" is {} but the solution has only {} moves", *level.shortest,
                              level.solution.size()));
    }
    return report;
}

}  // namespace levels
