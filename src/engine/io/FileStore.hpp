#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The largest settings, storage or configuration file the game reads: a bigger one is
// refused as damaged (and kept) instead of stalling the start and filling the memory.
inline constexpr std::uintmax_t MAX_DATA_FILE_BYTES = 1u << 20;

// Why a read gave nothing. Only a file that was read whole can be judged damaged by its
// content; one that could not be read says nothing about what is in it.
enum class ReadFault {
    None,
    Missing,     // no such file
    NotAFile,    // a folder, a pipe, a device: never opened for reading
    TooLarge,    // a regular file over the reader's cap
    Unreadable,  // permission denied, an I/O error
};

struct FileRead {
    std::optional<std::string> text;
    ReadFault fault = ReadFault::None;
    std::string error;  // what went wrong, for the log line
};

// Where a file moved aside goes when the name is taken.
enum class AsideMode {
    Replace,    // over the older one (rotating logs)
    KeepOlder,  // next to it, numbered: ".corrupt", ".corrupt.2", ...
};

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
    // The whole of a regular file of at most maxBytes; anything else is a fault and nothing
    // is read (a pipe or a device never blocks the caller).
    virtual FileRead Read(const std::filesystem::path& path, std::uintmax_t maxBytes = MAX_DATA_FILE_BYTES) = 0;
    // Read() for callers that only need the text (error says why there is none).
    std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                        std::uintmax_t maxBytes = MAX_DATA_FILE_BYTES);
    // Replaces the file as a whole: a crash leaves either the old or the new content.
    // durable = false skips the flushes to disk: a reader still never sees a half-written
    // file, but a crash may lose the new content (for files rewritten every frame).
    virtual bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                                 std::string* error = nullptr, bool durable = true) = 0;
    // Adds to the end of a regular file, making it when missing.
    virtual bool AppendToFile(const std::filesystem::path& path, std::string_view content,
                              std::string* error = nullptr) = 0;
    // Moves the file to path + suffix; the name it now has, or nothing when it did not move.
    virtual std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                                           AsideMode mode = AsideMode::Replace) = 0;
    // Removes the temporaries of atomic replaces that a stopped program left in the folder
    // (regular files named NAME.tmp.<16 hex digits>, untouched for a minute, so a write in
    // flight elsewhere is never cut short); how many went.
    virtual int RemoveStaleTemporaries(const std::filesystem::path& folder) = 0;
};

// The store in use. Until the program installs one, every read and write fails with
// "no file store installed" and the data folder is empty.
IFileStore& Files();
// Installs the store (null: none again); it must outlive its use.
void SetFileStore(IFileStore* store);

}  // namespace engine
