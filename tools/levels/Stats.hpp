#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "levels/Image.hpp"

namespace levels {

struct LevelStats {
    std::string kind;  // "ordinary" or "picture"
    int index = 0;     // place in its flow
    std::string name;
    std::string file;  // relative to the repository
    int rows = 0;
    int columns = 0;
    int floor = 0;
    std::string solution;
    std::optional<int> shortest;
    double difficulty = 0.0;
};

// One row per level of the two flow folders under levelsDir (ordinary/, picture/), in
// flow order. Unreadable files are skipped with their fault in `faults`.
std::vector<LevelStats> CollectStats(const std::filesystem::path& levelsDir, const std::filesystem::path& repoRoot,
                                     std::vector<std::string>& faults);

std::string StatsTable(const std::vector<LevelStats>& rows);
std::string StatsJson(const std::vector<LevelStats>& rows);
// Difficulty along the ordinary flow (dots and their running mean).
Image DifficultyPlot(const std::vector<LevelStats>& rows);

}  // namespace levels
