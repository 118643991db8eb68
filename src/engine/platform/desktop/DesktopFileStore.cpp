/*
 * Chooses the desktop's data folder from the environment at each call and inherits the rest of the
 * store from PosixFileStore.
 */
#include <cstdlib>

#include "engine/platform/PlatformFileStore.hpp"
#include "engine/platform/posix/PosixFileStore.hpp"

namespace engine::platform {

namespace {

// The player's data: $TUMBLE_DATA_DIR when set (tests, the soak), else
// $XDG_DATA_HOME/tumbletile, else ~/.local/share/tumbletile.
class DesktopFileStore final : public PosixFileStore {
public:
    std::filesystem::path DataDirectory() override {
        namespace fs = std::filesystem;
        // A variable set to an empty string counts as unset, here and below.
        if (const char* over = std::getenv("TUMBLE_DATA_DIR"); over && *over) return Made(over);
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Made(fs::path(xdg) / "tumbletile");
        if (const char* home = std::getenv("HOME"); home && *home)
            return Made(fs::path(home) / ".local" / "share" / "tumbletile");
        // With no variable to go by, a folder relative to the working directory.
        return Made("tumbletile-data");
    }
};

}  // namespace

IFileStore& PlatformFileStore() {
    // Built at the first call, which C++ makes thread-safe.
    static DesktopFileStore store;
    return store;
}

}  // namespace engine::platform
