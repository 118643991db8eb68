#pragma once
#include <cstdint>

namespace game {

// Whether value is a multiple of period, for the level periods of scene data: a negative
// period -n counts as n, and with a period of 0 only 0 is a multiple. In 64 bits, so any
// 32-bit period, the most negative one too, is safe.
constexpr bool IsMultipleOf(std::int64_t value, std::int64_t period) {
    if (period == 0) return value == 0;
    const std::int64_t n = period < 0 ? -period : period;
    return value % n == 0;
}

}  // namespace game
