#pragma once
#include "engine/io/FileStore.hpp"

namespace engine::platform {

// Files through POSIX calls, shared by the desktop and the browser (emscripten's file
// system): an atomic replace is a temporary file beside the old one, flushed to disk and
// renamed over it, then the folder flushed. Each platform says where the data folder is.
class PosixFileStore : public IFileStore {
public:
    bool Exists(const std::filesystem::path& path) override;
    std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path) override;
    std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error) override;
    bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error,
                         bool durable) override;
    bool AppendToFile(const std::filesystem::path& path, std::string_view content, std::string* error) override;
    bool MoveAside(const std::filesystem::path& path, std::string_view suffix) override;

protected:
    // Makes the folder when missing and returns it.
    static std::filesystem::path Made(std::filesystem::path dir);
};

}  // namespace engine::platform
