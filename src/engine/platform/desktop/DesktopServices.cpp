#include <malloc.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/LinkOpener.hpp"
#include "engine/platform/Memory.hpp"
#include "engine/platform/Shaper.hpp"

extern char** environ;

namespace engine::platform {

void ReturnFreedMemory() {
    // Fixed limits: by default a freed large block raises both (to 32 and 64 MB), and the
    // allocator then keeps that much freed memory at the top of its heap between trims. At
    // most two heaps: by default each thread that allocates (a software GL driver starts one a
    // core) gets a heap of its own, each keeping what its thread freed.
    static const bool fixed = mallopt(M_ARENA_MAX, 2) == 1 && mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1 &&
                              mallopt(M_TRIM_THRESHOLD, 4 << 20) == 1;
    (void)fixed;
    malloc_trim(0);
}

double ResidentMegabytes() {
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long pages = 0, resident = 0;
    const bool read = fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    fclose(statm);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void PlayHaptic(HapticPattern pattern) {
    static bool logged = false;
    if (logged) return;
    logged = true;
    static const char* NAMES[] = {"light impact", "medium impact", "selection", "success", "win"};
    Log::Infof("haptics: no vibration motor here, ignoring patterns (first: {})", NAMES[static_cast<int>(pattern)]);
}

bool OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Warningf("refusing to open link: {}", url);
        return false;
    }
    std::string link(url);
    char program[] = "xdg-open";
    // "--" is not understood by xdg-open; the link is known to start with http(s) so it
    // cannot be taken for an option.
    char* argv[] = {program, link.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warningf("cannot open link {}: xdg-open not started", url);
        return false;
    }
    // The opener's exit status does not matter to the game: reap it off the frame thread.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// HarfBuzz is linked in: nothing to fetch.
TextShaper* PlatformShaper() {
    return NativeShaper();
}

void LoadShaper() {}

bool ShaperLoaded() {
    return NativeShaper() != nullptr;
}

}  // namespace engine::platform
