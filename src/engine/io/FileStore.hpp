#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Files as the engine and the game reach them. The platform layer implements it (POSIX
// files natively, the browser's file system on the web) and the program installs it at
// start (SetFileStore); nothing else in the engine or the game touches the file system.
class IFileStore {
public:
    virtual ~IFileStore() = default;

    // The folder the game keeps the player's data in; created on demand.
    virtual std::filesystem::path DataDirectory() = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    // The file's size in bytes; nothing when there is no such file.
    virtual std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path) = 0;
    // The whole file, or nothing when it cannot be read (error says why).
    virtual std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr) = 0;
    // Replaces the file as a whole: a crash leaves either the old or the new content.
    // durable = false skips the flushes to disk: a reader still never sees a half-written
    // file, but a crash may lose the new content (for files rewritten every frame).
    virtual bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                                 std::string* error = nullptr, bool durable = true) = 0;
    // Adds to the end of the file, making it when missing.
    virtual bool AppendToFile(const std::filesystem::path& path, std::string_view content,
                              std::string* error = nullptr) = 0;
    // Moves the file to path + suffix, replacing an older one there.
    virtual bool MoveAside(const std::filesystem::path& path, std::string_view suffix) = 0;
};

// The store in use. Until the program installs one, every read and write fails with
// "no file store installed" and the data folder is empty.
IFileStore& Files();
// Installs the store (null: none again); it must outlive its use.
void SetFileStore(IFileStore* store);

}  // namespace engine
