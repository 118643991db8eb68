#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// The folder the game keeps the player's data in: $TUMBLE_DATA_DIR when set (tests),
// else $XDG_DATA_HOME/tumbletile, else ~/.local/share/tumbletile. Created on demand.
std::filesystem::path DataDirectory();

// The whole file, or nothing when it cannot be read (error says why).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Replaces the file as a whole: writes a temporary file beside it, flushes it to disk and
// renames it over the old one, so a crash leaves either the old or the new content.
// durable = false skips the flushes: a reader still never sees a half-written file, but a
// crash may lose the new content (for files rewritten every frame).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr,
                     bool durable = true);

// Keeps a damaged file for the player: moves it to path + suffix (replacing an older one).
bool MoveAside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace engine::platform
