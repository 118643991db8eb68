#pragma once
#include "engine/io/FileStore.hpp"

namespace engine::platform {

// Files through POSIX calls, shared by the desktop and the browser (emscripten's file
// system): an atomic replace is a temporary file beside the old one, flushed to disk and
// renamed over it, then the folder flushed. Only regular files are read or appended to, and
// a temporary file is always a new one (never a link or a file someone left there). Each
// platform says where the data folder is.
class PosixFileStore : public IFileStore {
public:
    bool Exists(const std::filesystem::path& path) override;
    std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path) override;
    FileRead Read(const std::filesystem::path& path, std::uintmax_t maxBytes = MAX_DATA_FILE_BYTES) override;
    bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error,
                         bool durable) override;
    bool AppendToFile(const std::filesystem::path& path, std::string_view content, std::string* error) override;
    std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                                   AsideMode mode = AsideMode::Replace) override;
    int RemoveStaleTemporaries(const std::filesystem::path& folder) override;

protected:
    // Makes the folder when missing and returns it.
    static std::filesystem::path Made(std::filesystem::path dir);
};

}  // namespace engine::platform
