/*
 * Keeps the process-wide pointer to the file store in use, which Files() hands out and
 * SetFileStore changes. Before an install it points at a built-in store that holds nothing and
 * refuses writes, so callers get an ordinary failure instead of a null pointer. The pointer does
 * not own its store, and nothing here locks it.
 */
#include "engine/io/FileStore.hpp"

namespace engine {

namespace {

constexpr const char* NO_STORE = "no file store installed";

class NoFileStore final : public IFileStore {
public:
    std::filesystem::path DataDirectory() override { return {}; }
    bool Exists(const std::filesystem::path&) override { return false; }
    std::optional<std::uintmax_t> FileSize(const std::filesystem::path&) override { return std::nullopt; }
    FileRead Read(const std::filesystem::path&, std::uintmax_t) override {
        return {std::nullopt, ReadFault::Missing, NO_STORE};  // it holds no files at all
    }
    bool WriteFileAtomic(const std::filesystem::path&, std::string_view, std::string* error, bool) override {
        if (error) *error = NO_STORE;
        return false;
    }
    bool AppendToFile(const std::filesystem::path&, std::string_view, std::string* error) override {
        if (error) *error = NO_STORE;
        return false;
    }
    std::optional<std::filesystem::path> MoveAside(const std::filesystem::path&, std::string_view, AsideMode) override {
        return std::nullopt;
    }
    int RemoveStaleTemporaries(const std::filesystem::path&) override { return 0; }
};

NoFileStore noStore;
// Never null: SetFileStore puts noStore back for a null argument, so Files() can dereference it
// unchecked.
IFileStore* current = &noStore;

}  // namespace

std::optional<std::string> IFileStore::ReadFile(const std::filesystem::path& path, std::string* error,
                                                std::uintmax_t maxBytes) {
    FileRead r = Read(path, maxBytes);
    // Written only on failure, so the caller's string keeps its old content after a successful
    // read.
    if (!r.text && error) *error = std::move(r.error);
    return std::move(r.text);
}

IFileStore& Files() {
    return *current;
}

void SetFileStore(IFileStore* store) {
    current = store ? store : &noStore;
}

}  // namespace engine
