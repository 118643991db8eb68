#include "engine/io/FileStore.hpp"

namespace engine {

namespace {

constexpr const char* NO_STORE = "no file store installed";

class NoFileStore final : public IFileStore {
public:
    std::filesystem::path DataDirectory() override { return {}; }
    bool Exists(const std::filesystem::path&) override { return false; }
    std::optional<std::uintmax_t> FileSize(const std::filesystem::path&) override { return std::nullopt; }
    std::optional<std::string> ReadFile(const std::filesystem::path&, std::string* error) override {
        if (error) *error = NO_STORE;
        return std::nullopt;
    }
    bool WriteFileAtomic(const std::filesystem::path&, std::string_view, std::string* error, bool) override {
        if (error) *error = NO_STORE;
        return false;
    }
    bool AppendToFile(const std::filesystem::path&, std::string_view, std::string* error) override {
        if (error) *error = NO_STORE;
        return false;
    }
    bool MoveAside(const std::filesystem::path&, std::string_view) override { return false; }
};

NoFileStore noStore;
IFileStore* current = &noStore;

}  // namespace

IFileStore& Files() {
    return *current;
}

void SetFileStore(IFileStore* store) {
    current = store ? store : &noStore;
}

}  // namespace engine
