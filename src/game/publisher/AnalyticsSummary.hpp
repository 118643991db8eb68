#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace game {

// Counts of the analytics events written to the data folder (the current file and the
// rotated one before it), and the level funnel.
struct AnalyticsSummary {
    std::map<std::string, long long> counts;
    long long lines = 0;
    long long unreadable = 0;  // lines that are not an event object

    static AnalyticsSummary Read(const std::filesystem::path& file);
    long long count(const std::string& name) const;
    // Printable report: one "name count" line per event, then the funnel.
    std::string Format() const;
};

}  // namespace game
