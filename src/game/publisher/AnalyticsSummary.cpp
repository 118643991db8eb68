/*
 * Tallies analytics events by name from files holding one JSON object per line, then prints the
 * totals. Read adds the rotated file and the current one into the same summary, and Format derives
 * its event total and funnel from those tallies.
 */
#include "game/publisher/AnalyticsSummary.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/FileStore.hpp"

namespace game {

AnalyticsSummary AnalyticsSummary::Read(const std::filesystem::path& file) {
    AnalyticsSummary s;
    std::filesystem::path rotated = file;
    rotated += ".1";
    for (const auto& path : {rotated, file}) {
        // A file that can't be read counts as empty, so a missing rotation doesn't stop the
        // summary.
        std::istringstream in(engine::Files().ReadFile(path).value_or(""));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            ++s.lines;
            // With exceptions off, malformed text gives a discarded value, which fails the object
            // test below and counts as unreadable.
            const auto doc = nlohmann::json::parse(line, nullptr, false);
            if (!doc.is_object() || !doc.contains("event") || !doc["event"].is_string()) {
                ++s.unreadable;
                continue;
            }
            ++s.counts[doc["event"].get<std::string>()];
        }
    }
    return s;
}

long long AnalyticsSummary::count(const std::string& name) const {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

std::string AnalyticsSummary::Format() const {
    std::string out = fmt::format("{} events", lines - unreadable);
    if (unreadable) out += fmt::format(" ({} unreadable lines skipped)", unreadable);
    out += "\n";
    for (const auto& [name, n] : counts) out += fmt::format("  {:<28} {}\n", name, n);
    out += fmt::format("level funnel: started {} -> completed {} -> failed {}\n", count("level_started"),
                       count("level_completed"), count("level_failed"));
    return out;
}

}  // namespace game
