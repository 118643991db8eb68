/*
 * Counts each haptic request by pattern, then passes it to the installed backend, if there is one;
 * counts and backend are process-wide statics.
 */
#include "engine/core/Haptics.hpp"

#include <array>

namespace engine {

namespace {
std::function<void(HapticPattern)>& Backend() {
    static std::function<void(HapticPattern)> backend;
    return backend;
}
std::array<int, 5>& Counts() {
    // One slot per HapticPattern value, indexed by the enum from LightImpact (0) to Win (4).
    static std::array<int, 5> counts{};
    return counts;
}
}  // namespace

void Haptics::Play(HapticPattern pattern) {
    ++Counts()[static_cast<std::size_t>(pattern)];
    if (Backend()) Backend()(pattern);
}
void Haptics::SetBackend(std::function<void(HapticPattern)> backend) {
    Backend() = std::move(backend);
}
int Haptics::PlayedCount(HapticPattern pattern) {
    return Counts()[static_cast<std::size_t>(pattern)];
}
void Haptics::ResetCounts() {
    Counts() = {};
}

}  // namespace engine
