#include <emscripten.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/LinkOpener.hpp"
#include "engine/platform/Memory.hpp"

namespace engine::platform {

// The page's memory is one heap that only grows.
double ResidentMegabytes() {
    return 0;
}
void ReturnFreedMemory() {}

void PlayHaptic(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact:
            EM_ASM({
                if (navigator['vibrate']) navigator['vibrate'](12);
            });
            break;
        case HapticPattern::MediumImpact:
            EM_ASM({
                if (navigator['vibrate']) navigator['vibrate'](25);
            });
            break;
        case HapticPattern::Selection:
            EM_ASM({
                if (navigator['vibrate']) navigator['vibrate'](6);
            });
            break;
        case HapticPattern::Success:
            EM_ASM({
                if (navigator['vibrate']) navigator['vibrate']([ 20, 60, 30 ]);
            });
            break;
        case HapticPattern::Win:
            // Three rising beats: longer than any roll's single tick.
            EM_ASM({
                if (navigator['vibrate']) navigator['vibrate']([ 30, 70, 40, 70, 90 ]);
            });
            break;
    }
}

bool OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Warningf("refusing to open link: {}", url);
        return false;
    }
    // A string_view need not end in a zero byte, and UTF8ToString reads up to one, so the copy
    // supplies it.
    const std::string link(url);
    // With noopener the browser returns no handle, so there is nothing more to check.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, link.c_str());
    return true;
}

}  // namespace engine::platform
