#include "levels/LevelFile.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levels {

namespace fs = std::filesystem;
using nlohmann::json;

bool LoadLevel(const fs::path& path, LevelFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const json doc = json::parse(text, nullptr, false);
    const bool picture = path.parent_path().filename() == "picture" || (doc.is_object() && doc.contains("chunkColors"));
    LevelFile level;
    level.picture = picture;
    if (!game::ParseChunkConfig(text, picture, level.config, error)) return false;
    if (auto it = doc.find("name"); it != doc.end() && it->is_string()) level.name = it->get<std::string>();
    if (auto it = doc.find("solution"); it != doc.end() && it->is_string()) level.solution = it->get<std::string>();
    if (auto it = doc.find("shortest"); it != doc.end() && it->is_number_integer()) level.shortest = it->get<int>();
    if (auto it = doc.find("difficulty"); it != doc.end() && it->is_number()) level.difficulty = it->get<double>();
    out = std::move(level);
    return true;
}

namespace {

std::string Number(float v) {
    const float rounded = std::round(v * 1000.0f) / 1000.0f;
    std::string s = fmt::format("{:.3f}", rounded);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string LevelToJson(const LevelFile& level) {
    const auto& cfg = level.config;
    std::string out = "{\n";
    out += fmt::format("  \"name\": {},\n", json(level.name).dump());
    out += fmt::format("  \"rows\": {},\n  \"columns\": {},\n", cfg.rows, cfg.columns);
    out += "  \"chunkMatrix\": [\n";
    for (int r = 0; r < cfg.rows; ++r) {
        out += "    [";
        for (int c = 0; c < cfg.columns; ++c) out += fmt::format("{}{}", c ? "," : "", cfg.IsFloor(r, c) ? 1 : 0);
        out += r + 1 < cfg.rows ? "],\n" : "]\n";
    }
    out += "  ],\n";
    if (level.picture) {
        out += "  \"chunkColors\": [\n";
        for (int r = 0; r < cfg.rows; ++r) {
            out += "    [";
            for (int c = 0; c < cfg.columns; ++c) {
                const auto col = cfg.HasColors() ? cfg.ColorAt(r, c) : glm::vec3(1.0f);
                out += fmt::format("{}{{\"x\":{},\"y\":{},\"z\":{}}}", c ? "," : "", Number(col.x), Number(col.y),
                                   Number(col.z));
            }
            out += r + 1 < cfg.rows ? "],\n" : "]\n";
        }
        out += "  ],\n";
    }
    out += fmt::format("  \"startTile\": {{\"x\": {}, \"y\": {}}},\n", cfg.startTile.x, cfg.startTile.y);
    if (level.shortest) out += fmt::format("  \"shortest\": {},\n", *level.shortest);
    if (level.difficulty) out += fmt::format("  \"difficulty\": {},\n", Number(static_cast<float>(*level.difficulty)));
    out += fmt::format("  \"solution\": {}\n", json(level.solution).dump());
    out += "}\n";
    return out;
}

bool SaveLevel(const fs::path& path, const LevelFile& level, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot be written";
            return false;
        }
        out << LevelToJson(level);
        if (!out.flush()) {
            error = "cannot be written";
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot be written: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace levels
