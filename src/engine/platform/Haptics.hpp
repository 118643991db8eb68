#pragma once

namespace engine::platform {

enum class HapticPattern { LightImpact, MediumImpact, Selection, Success };

// Vibrates the device where it can; elsewhere a no-op (logged once).
void PlayHaptic(HapticPattern pattern);

}  // namespace engine::platform
