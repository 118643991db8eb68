#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace levels {

struct Fault {
    std::string file;
    std::string what;
};

struct ValidateReport {
    int files = 0;
    std::vector<Fault> faults;
};

// Size limits of shipped levels: what a portrait phone shows comfortably.
inline constexpr int MAX_ORDINARY_COLUMNS = 10;
inline constexpr int MAX_ORDINARY_ROWS = 14;
inline constexpr int MIN_PICTURE_SIDE = 8;
inline constexpr int MAX_PICTURE_SIDE = 16;

// The level files named by the arguments: files as given, folders searched through
// (sorted, *.json only). An empty list means the folder given as fallback.
std::vector<std::filesystem::path> CollectLevelFiles(const std::vector<std::filesystem::path>& args,
                                                     std::vector<Fault>& faults);

// Checks each file (schema, sizes, start on floor, colours of every cell, unique names,
// numbering inside a flow folder) and replays its solution with the game's rule.
ValidateReport Validate(const std::vector<std::filesystem::path>& args);

}  // namespace levels
