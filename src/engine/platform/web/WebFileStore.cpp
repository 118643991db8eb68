#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/PlatformFileStore.hpp"
#include "engine/platform/posix/PosixFileStore.hpp"

namespace engine::platform {

namespace {

// The player's data lives in the folder the page mounts on the browser's IndexedDB
// ($TUMBLE_DATA_DIR as the page's start sets it, else /save); the page copies it out.
class WebFileStore final : public PosixFileStore {
public:
    std::filesystem::path DataDirectory() override {
        if (const char* over = std::getenv("TUMBLE_DATA_DIR"); over && *over) return Made(over);
        return Made("/save");
    }

    // Each replaced file is copied to the browser's storage right away (the page coalesces
    // the copies, one at a time), so a reload just after a win still finds it.
    bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error,
                         bool durable) override {
        const bool ok = PosixFileStore::WriteFileAtomic(path, content, error, durable);
        if (ok) {
            EM_ASM({
                if (Module.tumbleCopyOut) Module.tumbleCopyOut();
            });
        }
        return ok;
    }
};

}  // namespace

IFileStore& PlatformFileStore() {
    static WebFileStore store;
    return store;
}

}  // namespace engine::platform
