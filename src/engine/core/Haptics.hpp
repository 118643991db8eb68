#pragma once
#include <functional>

namespace engine {

enum class HapticPattern { LightImpact, MediumImpact, Selection, Success };

// The haptics facility. The platform installs the backend (the browser vibrates, the
// desktop logs); without one, requests are only counted.
class Haptics {
public:
    static void Play(HapticPattern pattern);
    static void SetBackend(std::function<void(HapticPattern)> backend);
    static int PlayedCount(HapticPattern pattern);
    static void ResetCounts();
};

}  // namespace engine
