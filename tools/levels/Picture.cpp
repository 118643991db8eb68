/*
 * Turns a small picture, read from a PNG or a text grid, into a level whose floor is the opaque
 * pixels. The block covers two cells lying down, so some pixels may be out of reach;
 * PictureToLevel first tries each floor cell as the start, then adds background cells until no
 * pixel is stranded, and then takes back the added cells it can spare. Measure, which rebuilds the
 * graph for a trial board, judges the starts and the additions. The solver runs last, on the
 * finished floor, and out is written only after it succeeds.
 */
#include "levels/Picture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <tuple>

#include "game/hint/BlockGraph.hpp"
#include "game/hint/ReplayResult.hpp"
#include "game/hint/Solver.hpp"
#include "levels/Validator.hpp"

namespace levels {

namespace fs = std::filesystem;

namespace {

// Carriage returns are stripped too, so files with Windows line ends read the same. A blank line
// gives an empty string.
std::string Trim(std::string s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Takes six hex digits with or without a leading '#': "f6f0e2" gives 246, 240, 226 with alpha 255.
// The digits are checked first, so stoul cannot throw, and out is untouched on failure.
bool ParseHex(const std::string& text, Rgba& out) {
    std::string h = Trim(text);
    if (!h.empty() && h[0] == '#') h.erase(0, 1);
    if (h.size() != 6 || h.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const auto v = std::stoul(h, nullptr, 16);
    out = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>((v >> 8) & 0xFF),
           static_cast<std::uint8_t>(v & 0xFF), 255};
    return true;
}

// Palette lines look like "r = d83a2e"; returns false on a line that is not one.
bool ReadPaletteLine(const std::string& line, std::map<char, Rgba>& palette) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = Trim(line.substr(0, eq));
    Rgba c;
    // A key is exactly one character, as each grid character stands for one cell. A later line for
    // the same key replaces the earlier one.
    if (key.size() != 1 || !ParseHex(line.substr(eq + 1), c)) return false;
    palette[key[0]] = c;
    return true;
}

bool LoadTextPicture(const fs::path& path, PictureSource& out, std::string& error) {
    std::map<char, Rgba> palette;
    // The shared palette is optional and is read first, so the picture's own lines can override
    // its colours. Lines in it that do not parse are skipped, while in the picture file they are
    // errors.
    const fs::path shared = path.parent_path() / "palette.txt";
    if (std::ifstream in(shared); in) {
        std::string line;
        while (std::getline(in, line)) {
            line = Trim(line);
            if (!line.empty() && line[0] != '#') ReadPaletteLine(line, palette);
        }
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::vector<std::string> rows;
    std::string line;
    bool inGrid = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // After "grid:" every line that is not blank is a row, so a row may begin with '#' without
        // being taken for a comment.
        if (inGrid) {
            line = Trim(line);
            if (!line.empty()) rows.push_back(line);
            continue;
        }
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line == "grid:")
            inGrid = true;
        else if (line.rfind("name:", 0) == 0)
            out.name = Trim(line.substr(5));
        else if (line.rfind("background:", 0) == 0) {
            // 11 is the length of "background:", as 5 is that of "name:" above.
            if (!ParseHex(line.substr(11), out.background)) {
                error = fmt::format("line {}: background must be a colour like f6f0e2", lineNo);
                return false;
            }
        } else if (!ReadPaletteLine(line, palette)) {
            error = fmt::format("line {}: expected \"name:\", \"background:\", \"X = rrggbb\" or \"grid:\"", lineNo);
            return false;
        }
    }
    if (rows.empty()) {
        error = "has no grid";
        return false;
    }
    // The first row sets the width, and the loop below refuses a row of another length before
    // reading its cells.
    const int w = static_cast<int>(rows[0].size());
    out.image = Image(w, static_cast<int>(rows.size()), {0, 0, 0, 0});
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        if (static_cast<int>(rows[static_cast<std::size_t>(y)].size()) != w) {
            error = fmt::format("grid row {} has {} cells, the first has {}", y + 1,
                                rows[static_cast<std::size_t>(y)].size(), w);
            return false;
        }
        for (int x = 0; x < w; ++x) {
            const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // '.' is tested before the palette, so it stays transparent even if a palette line
            // gives it a colour. The image starts with alpha 0, which later means no floor.
            if (ch == '.') continue;
            auto it = palette.find(ch);
            if (it == palette.end()) {
                error = fmt::format("grid row {} uses '{}', which has no colour", y + 1, ch);
                return false;
            }
            out.image.Set(x, y, it->second);
        }
    }
    return true;
}

glm::vec3 ToColor(Rgba c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

struct Fit {
    int uncovered;  // picture cells the block cannot reach
    int positions;  // block positions reachable
};

// Counts stranded cells of the picture only; an added background cell out of reach does not count
// against a trial. A start off the floor gets the largest possible count, so it loses to any start
// that works.
Fit Measure(const game::ChunkConfig& cfg, const std::vector<bool>& original) {
    const game::BlockGraph g(cfg);
    Fit f{0, g.PositionCount()};
    for (const auto& t : g.UncoverableCells())
        if (original[static_cast<std::size_t>(t.x * cfg.columns + t.y)]) ++f.uncovered;
    if (!g.StartOnFloor()) f.uncovered = std::numeric_limits<int>::max();
    return f;
}

}  // namespace

bool LoadPicture(const fs::path& path, PictureSource& out, std::string& error) {
    // The match is exact and case-sensitive, and other extensions are read as PNG. That path fills
    // the image alone, leaving name and background as the caller set them.
    if (path.extension() == ".txt") return LoadTextPicture(path, out, error);
    return LoadPng(path, out.image, error);
}

bool PictureToLevel(const PictureSource& picture, const std::string& name, LevelFile& out, PictureLevelReport& report,
                    std::string& error) {
    const Image& img = picture.image;
    if (img.width < MIN_PICTURE_SIDE || img.height < MIN_PICTURE_SIDE || img.width > MAX_PICTURE_SIDE ||
        img.height > MAX_PICTURE_SIDE) {
        error = fmt::format("picture is {}x{} pixels; each side must be {} to {}", img.width, img.height,
                            MIN_PICTURE_SIDE, MAX_PICTURE_SIDE);
        return false;
    }
    game::ChunkConfig cfg;
    cfg.rows = img.height;
    cfg.columns = img.width;
    std::vector<bool> original;
    for (int r = 0; r < cfg.rows; ++r)
        for (int c = 0; c < cfg.columns; ++c) {
            // Image coordinates are x then y, so the column goes first here, while the level's
            // arrays are filled row by row.
            const Rgba px = img.At(c, r);
            const bool opaque = px[3] >= 128;
            cfg.chunkMatrix.push_back(opaque ? 1 : 0);
            // Transparent cells get the background colour now, so a cell added to the floor later
            // already has one.
            cfg.chunkColors.push_back(ToColor(opaque ? px : picture.background));
            original.push_back(opaque);
        }
    if (cfg.FloorCount() < 2) {
        error = "picture has fewer than two opaque pixels";
        return false;
    }

    // The start that leaves the fewest pixels out of reach; nearer the viewer on ties.
    Fit bestFit{std::numeric_limits<int>::max(), 0};
    // Rows run from the bottom up and the comparison is strict, so among equal starts the one in
    // the lowest row wins, and within it the leftmost.
    for (int r = cfg.rows - 1; r >= 0; --r)
        for (int c = 0; c < cfg.columns; ++c) {
            if (!cfg.IsFloor(r, c)) continue;
            auto trial = cfg;
            trial.startTile = {r, c};
            const Fit f = Measure(trial, original);
            if (f.uncovered < bestFit.uncovered) {
                bestFit = f;
                cfg.startTile = {r, c};
            }
        }

    // Add background cells one at a time: the one that frees the most pixels, or else
    // the one nearest to a stranded pixel that lets the block reach further.
    std::vector<int> added;
    // Each step adds one cell, so the number of cells on the board bounds the loop.
    for (int step = 0; bestFit.uncovered > 0 && step < cfg.rows * cfg.columns; ++step) {
        const game::BlockGraph g(cfg);
        std::vector<game::CurrentTile> stranded;
        for (const auto& t : g.UncoverableCells())
            if (original[static_cast<std::size_t>(t.x * cfg.columns + t.y)]) stranded.push_back(t);
        int pick = -1;
        Fit pickFit{};
        std::tuple<int, int, int, int> pickRank{};
        for (int r = 0; r < cfg.rows; ++r)
            for (int c = 0; c < cfg.columns; ++c) {
                if (cfg.IsFloor(r, c)) continue;
                const bool touches = (r > 0 && cfg.IsFloor(r - 1, c)) || (r + 1 < cfg.rows && cfg.IsFloor(r + 1, c)) ||
                                     (c > 0 && cfg.IsFloor(r, c - 1)) || (c + 1 < cfg.columns && cfg.IsFloor(r, c + 1));
                // Only cells sharing an edge with floor are tried, as a detached cell could not
                // extend the block's reach.
                if (!touches) continue;
                auto trial = cfg;
                trial.chunkMatrix[static_cast<std::size_t>(r * cfg.columns + c)] = 1;
                const Fit f = Measure(trial, original);
                int distance = std::numeric_limits<int>::max();
                // Distance is counted in rows plus columns: cell (1,4) is 2 + 1 = 3 away from a
                // stranded pixel at (3,5).
                for (const auto& s : stranded) distance = std::min(distance, std::abs(s.x - r) + std::abs(s.y - c));
                // Fewest stranded pixels, then a cell that lets the block reach further,
                // then the nearest to a stranded pixel.
                const std::tuple<int, int, int, int> rank{f.uncovered, f.positions > bestFit.positions ? 0 : 1,
                                                          distance, -f.positions};
                if (pick < 0 || rank < pickRank) {
                    pick = r * cfg.columns + c;
                    pickFit = f;
                    pickRank = rank;
                }
            }
        // No background cell touches the floor any more; the check after the loop reports the
        // pixels still stranded.
        if (pick < 0) break;
        cfg.chunkMatrix[static_cast<std::size_t>(pick)] = 1;
        added.push_back(pick);
        // The position count kept here is the baseline for "reaches further" in the next step.
        bestFit = pickFit;
    }
    if (bestFit.uncovered > 0) {
        error = fmt::format("{} pixel(s) stay out of the block's reach", bestFit.uncovered);
        return false;
    }
    // Take back every added cell the picture can do without.
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        auto trial = cfg;
        trial.chunkMatrix[static_cast<std::size_t>(*it)] = 0;
        if (game::BlockGraph(trial).UncoverableCells().empty()) cfg = trial;
    }
    {
        // Picture cells are all covered by now, so what this clears can only be added cells that
        // no reachable position uses. Leaving them would make the level impossible to complete.
        const game::BlockGraph g(cfg);
        for (const auto& t : g.UncoverableCells())
            cfg.chunkMatrix[static_cast<std::size_t>(t.x * cfg.columns + t.y)] = 0;
    }
    report.addedCells = 0;
    // Counted from the final floor rather than from the added list, which still holds cells that
    // were taken back.
    for (std::size_t i = 0; i < original.size(); ++i)
        if (cfg.chunkMatrix[i] && !original[i]) ++report.addedCells;

    const game::BlockGraph graph(cfg);
    const auto solved = game::Solver::Solve(graph, {2.0, 1'500'000, true});
    if (!solved.solvable) {
        error = "no solution found";
        return false;
    }
    out = {};
    out.name = name;
    out.picture = true;
    out.config = cfg;
    out.solution = solved.moves;
    // The search is limited, so it may return a solution without proving it shortest; shortest
    // then stays unset.
    if (solved.proven) out.shortest = static_cast<int>(solved.moves.size());
    return true;
}

}  // namespace levels
