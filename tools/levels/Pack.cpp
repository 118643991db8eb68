/*
 * Gathers the level files of one folder into a single pack string. Each file goes through
 * LoadLevel as a check and for its name, then is read again as raw text, since the pack carries
 * the original bytes and not a rewritten level. The first bad file ends the run.
 */
#include "levels/Pack.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/progression/LevelPack.hpp"
#include "levels/LevelFile.hpp"

namespace levels {

namespace fs = std::filesystem;

bool PackFolder(const fs::path& folder, std::string& pack, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + ": not a folder";
        return false;
    }
    std::vector<fs::path> files;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        error = folder.string() + ": cannot be listed (" + ec.message() + ")";
        return false;
    }
    // Directory order is unspecified, and the order here becomes the order in the pack. Paths
    // compare as text, so 10.json comes before 2.json unless numbers are padded with zeros.
    std::sort(files.begin(), files.end());
    std::vector<game::LevelPack::Source> sources;
    sources.reserve(files.size());
    for (const fs::path& file : files) {
        LevelFile level;
        std::string fault;
        if (!LoadLevel(file, level, fault)) {
            error = file.string() + ": " + fault;
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            error = file.string() + ": cannot be read";
            return false;
        }
        // The game names a level without a name after its file.
        sources.push_back(
            {file.filename().string(), level.name.empty() ? file.stem().string() : level.name, text.str()});
    }
    return game::LevelPack::Write(sources, pack, error);
}

}  // namespace levels
