#pragma once
#include <functional>

namespace engine {

// Win: a won board, a pattern of its own so it never feels like one more roll.
enum class HapticPattern { LightImpact, MediumImpact, Selection, Success, Win };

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
