#pragma once
#include "engine/core/Haptics.hpp"

namespace engine::platform {

// The platform's haptics backend, installed with Haptics::SetBackend: the browser
// vibrates; the desktop has no motor and logs the first pattern once.
void PlayHaptic(HapticPattern pattern);

}  // namespace engine::platform
