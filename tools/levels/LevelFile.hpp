#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/board/ChunkConfig.hpp"

namespace levels {

// One level file of assets/levels: the game's definition plus the tools' own members
// ("name", "solution", "shortest", "difficulty"), which the game ignores.
struct LevelFile {
    std::string name;
    game::ChunkConfig config;
    std::string solution;
    std::optional<int> shortest;  // proven shortest solution length
    std::optional<double> difficulty;
    bool picture = false;  // has chunkColors
};

// A level is a picture level when it lives in a folder named "picture" or carries colours.
bool LoadLevel(const std::filesystem::path& path, LevelFile& out, std::string& error);
// The same from the file's text; pictureFolder: the file lies in a folder named "picture".
bool ParseLevel(std::string_view text, bool pictureFolder, LevelFile& out, std::string& error);

// Writes the level with one grid row per line, so files stay small and diff well.
std::string LevelToJson(const LevelFile& level);
bool SaveLevel(const std::filesystem::path& path, const LevelFile& level, std::string& error);
// Writes a file whole or not at all (a temporary renamed over it); error says why not.
bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace levels
