/*
 * Turns level files into LevelFile values and back. LoadLevel checks the path and hands the text
 * to ParseLevel, where the game's own parser decides whether it is a level before the tools'
 * members are read. In the other direction SaveLevel has LevelToJson build the whole text before
 * WriteTextFile touches the disk.
 */
#include "levels/LevelFile.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/CheckedNumber.hpp"

namespace levels {

namespace fs = std::filesystem;
using nlohmann::json;

bool ParseLevel(std::string_view text, bool pictureFolder, LevelFile& out, std::string& error) {
    // The last argument turns exceptions off: broken JSON gives a discarded value that is not an
    // object, and the verdict is left to ParseChunkConfig.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    const bool picture = pictureFolder || (doc.is_object() && doc.contains("chunkColors"));
    LevelFile level;
    level.picture = picture;
    if (!game::ParseChunkConfig(text, picture, level.config, error)) return false;
    // The tools' members are optional, so one of the wrong kind is skipped and does not fail the
    // level: a name that is a number leaves the string empty.
    if (auto it = doc.find("name"); it != doc.end() && it->is_string()) level.name = it->get<std::string>();
    if (auto it = doc.find("solution"); it != doc.end() && it->is_string()) level.solution = it->get<std::string>();
    if (auto it = doc.find("shortest"); it != doc.end())
        if (auto n = engine::WholeFromJson(*it, 0, std::numeric_limits<int>::max()))
            level.shortest = static_cast<int>(*n);
    if (auto it = doc.find("difficulty"); it != doc.end())
        if (auto d = engine::NumberFromJson(*it, 0, 1e6)) level.difficulty = *d;
    // Assigned only here, so a failed parse leaves the caller's level as it was.
    out = std::move(level);
    return true;
}

bool LoadLevel(const fs::path& path, LevelFile& out, std::string& error) {
    // Only a regular file of a level's size is opened: a pipe would block, a huge file
    // would fill the memory.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = fs::exists(path, ec) ? "is not a regular file" : "cannot be read";
        return false;
    }
    if (const auto size = fs::file_size(path, ec); ec || size > game::MAX_LEVEL_FILE_BYTES) {
        error = fmt::format("is larger than the {} bytes a level file may have", game::MAX_LEVEL_FILE_BYTES);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Only the immediate parent counts: picture/old/a.json does not lie in a picture folder.
    return ParseLevel(buffer.str(), path.parent_path().filename() == "picture", out, error);
}

namespace {

// Shortest text of a number to three decimals: 0.5 goes from "0.500" to "0.5", and 20 from
// "20.000" through "20." to "20". The point stops the loop before it eats zeros of the whole part.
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
    // dump adds the quotes and escapes, and throws on text that is not UTF-8, which SaveLevel
    // catches.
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
                // A picture level without colours is written all white, so chunkColors still has
                // an entry for each cell.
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
    // Written in every case and last, so the optional members above can each end in a comma.
    out += fmt::format("  \"solution\": {}\n", json(level.solution).dump());
    out += "}\n";
    return out;
}

bool SaveLevel(const fs::path& path, const LevelFile& level, std::string& error) {
    // The text first: a level that cannot be written out (a name that is not UTF-8) leaves
    // no file behind.
    std::string text;
    try {
        text = LevelToJson(level);
    } catch (const json::exception&) {
        error = "the level's name is not UTF-8 text";
        return false;
    }
    return WriteTextFile(path, text, error);
}

bool WriteTextFile(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Beside the target, so the rename stays within one folder and readers see the old file or the
    // new one.
    const fs::path temp = path.string() + ".tmp";
    bool written = false;
    {
        // The enclosing braces close the stream before the file is removed or renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        written = out && (out << text) && out.flush();
    }
    if (!written) {
        fs::remove(temp, ec);
        error = "cannot be written";
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is taken first because the remove below overwrites ec.
        error = "cannot be written: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace levels
