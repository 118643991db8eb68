/*
 * Guards the engine's read and atomic write against an empty path, which gives nullopt or false
 * without calling the engine.
 */
#include "game/publisher/KitFiles.hpp"

#include "engine/platform/FileSystem.hpp"

namespace game {

std::optional<std::string> KitReadFile(const std::filesystem::path& path) {
    if (path.empty()) return std::nullopt;
    return engine::platform::ReadFile(path);
}

bool KitWriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
    if (path.empty()) return false;
    return engine::platform::WriteFileAtomic(path, text);
}

}  // namespace game
