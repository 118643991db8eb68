#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/LinkOpener.hpp"
#include "engine/platform/Shaper.hpp"

extern char** environ;

namespace engine::platform {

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
