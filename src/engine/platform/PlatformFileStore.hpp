#pragma once
#include "engine/io/FileStore.hpp"

namespace engine::platform {

// The platform's file store: POSIX files with the data folder under $XDG_DATA_HOME on the
// desktop, the page's IndexedDB-backed folder in the browser. One per process.
IFileStore& PlatformFileStore();

// Installs it as the store in use (engine::Files()); programs call this first thing.
inline void UsePlatformFileStore() {
    SetFileStore(&PlatformFileStore());
}

}  // namespace engine::platform
