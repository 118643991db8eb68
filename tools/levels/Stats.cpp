/*
 * Loads the levels of the two flow folders into rows of plain values and shows those rows as text,
 * JSON or a picture. CollectStats does all the file reading and puts the ordinary rows before the
 * picture rows. The three output functions only read the vector it returns, so they can be called
 * in any order and keep nothing between calls.
 */
#include "levels/Stats.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "levels/Difficulty.hpp"
#include "levels/LevelFile.hpp"

namespace levels {

namespace fs = std::filesystem;

std::vector<LevelStats> CollectStats(const fs::path& levelsDir, const fs::path& repoRoot,
                                     std::vector<std::string>& faults) {
    std::vector<LevelStats> out;
    for (const char* kind : {"ordinary", "picture"}) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(levelsDir / kind, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Directory iteration has no promised order; sorting by path makes the index below follow
        // the file names.
        std::sort(files.begin(), files.end());
        int index = 0;
        for (const auto& f : files) {
            LevelFile level;
            std::string error;
            if (!LoadLevel(f, level, error)) {
                faults.push_back(f.string() + ": " + error);
                continue;
            }
            LevelStats s;
            s.kind = kind;
            s.index = index++;
            s.name = level.name;
            s.file = fs::relative(f, repoRoot, ec).generic_string();
            // fs::relative clears ec when it succeeds, so reusing ec is fine here. It gives an
            // empty path on error, and then the path as found is kept.
            if (ec || s.file.empty()) s.file = f.generic_string();
            s.rows = level.config.rows;
            s.columns = level.config.columns;
            s.floor = level.config.FloorCount();
            s.solution = level.solution;
            s.shortest = level.shortest;
            // A difficulty stored in the level wins. The score from floor count and solution
            // length stands in only when there is none.
            s.difficulty = level.difficulty.value_or(DifficultyScore(s.floor, static_cast<int>(s.solution.size())));
            out.push_back(std::move(s));
        }
    }
    return out;
}

std::string StatsTable(const std::vector<LevelStats>& rows) {
    std::string out = fmt::format("{:<9} {:>5}  {:<24} {:>7} {:>6} {:>9} {:>12} {:>10}\n", "kind", "index", "name",
                                  "size", "floor", "solution", "shortest", "difficulty");
    // The widths match the header's and are minimums: a name longer than 24 characters is not cut
    // but pushes its row to the right.
    for (const auto& s : rows)
        out += fmt::format("{:<9} {:>5}  {:<24} {:>7} {:>6} {:>9} {:>12} {:>10.1f}\n", s.kind, s.index, s.name,
                           fmt::format("{}x{}", s.rows, s.columns), s.floor, s.solution.size(),
                           s.shortest ? std::to_string(*s.shortest) : std::string("not proven"), s.difficulty);
    return out;
}

std::string StatsJson(const std::vector<LevelStats>& rows) {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& s : rows) {
        nlohmann::json o{{"kind", s.kind}, {"index", s.index},     {"name", s.name},   {"file", s.file},
                         {"rows", s.rows}, {"columns", s.columns}, {"floor", s.floor}, {"solution", s.solution}};
        // The key is always written, with null for an unproven level, so readers need not test for
        // it. Both arms are wrapped in json because ?: needs one common type.
        o["shortest"] = s.shortest ? nlohmann::json(*s.shortest) : nlohmann::json(nullptr);
        // Rounds to one decimal: 37.26 becomes 372.6, then 373, then 37.3.
        o["difficulty"] = std::round(s.difficulty * 10.0) / 10.0;
        arr.push_back(std::move(o));
    }
    return arr.dump(1) + "\n";
}

Image DifficultyPlot(const std::vector<LevelStats>& rows) {
    std::vector<double> d;
    for (const auto& s : rows)
        if (s.kind == "ordinary") d.push_back(s.difficulty);
    const int w = 900, h = 420, left = 60, right = 20, top = 40, bottom = 50;
    Image img(w, h, {255, 255, 255, 255});
    const Rgba axis{60, 60, 60, 255}, grid{225, 225, 225, 255}, dot{232, 92, 60, 255}, mean{40, 90, 200, 255};
    const double maxD = d.empty() ? 1.0 : std::max(1.0, *std::max_element(d.begin(), d.end()));
    // The top of the scale is the next multiple of 20: a maximum of 43 gives 60. As maxD is at
    // least 1, yMax is at least 20 and py never divides by zero, even with no levels.
    const double yMax = std::ceil(maxD / 20.0) * 20.0;
    const int n = std::max<int>(1, static_cast<int>(d.size()));
    auto px = [&](double i) {
        return left + static_cast<int>(std::lround(i * (w - left - right) / std::max(1, n - 1)));
    };
    // Image y grows downward, so values are subtracted from the bottom edge. With yMax 60, the
    // value 20 lies 110 of the 330 plot pixels up, at y 260.
    auto py = [&](double v) { return h - bottom - static_cast<int>(std::lround(v * (h - top - bottom) / yMax)); };
    for (double v = 0; v <= yMax + 1e-9; v += 20.0) {
        img.Line(left, py(v), w - right, py(v), grid);
        img.Text(left - 30, py(v) - 4, fmt::format("{:>3}", static_cast<int>(v)), axis, 1);
    }
    for (int i = 0; i < n; i += 25) {
        img.Line(px(i), h - bottom, px(i), h - bottom + 5, axis);
        img.Text(px(i) - 6, h - bottom + 10, std::to_string(i), axis, 1);
    }
    img.Line(left, top, left, h - bottom, axis, 2);
    img.Line(left, h - bottom, w - right, h - bottom, axis, 2);
    img.Text(left, 12, "difficulty of ordinary levels along the flow (dots), mean of 9 (line)", axis, 2);
    img.Text(w / 2 - 60, h - 22, "level index in the flow", axis, 1);
    for (std::size_t i = 0; i < d.size(); ++i) img.Disc(px(static_cast<double>(i)), py(d[i]), 2, dot);
    // -1 means no point yet; px never returns less than left, so it cannot be mistaken for a real
    // position.
    int prevX = -1, prevY = -1;
    for (std::size_t i = 0; i < d.size(); ++i) {
        // The window is four levels to each side and shrinks at the ends: for i = 1 in a long list
        // it covers 0 to 5, and the sum is divided by 6. Testing i first keeps the unsigned
        // subtraction from wrapping.
        const std::size_t a = i >= 4 ? i - 4 : 0, b = std::min(d.size() - 1, i + 4);
        double sum = 0;
        for (std::size_t j = a; j <= b; ++j) sum += d[j];
        const int x = px(static_cast<double>(i)), y = py(sum / static_cast<double>(b - a + 1));
        if (prevX >= 0) img.Line(prevX, prevY, x, y, mean, 2);
        prevX = x;
        prevY = y;
    }
    return img;
}

}  // namespace levels
