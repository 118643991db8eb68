#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The kit's file access, forwarded to the engine's file helpers so every document of the
// game is written the same atomic way (temporary file, flush, rename).
std::optional<std::string> KitReadFile(const std::filesystem::path& path);
bool KitWriteFileAtomic(const std::filesystem::path& path, std::string_view text);

}  // namespace game
