/*
 * Maps a progress fraction to an eased one with closed formulas, and finds eases by name.
 * EvaluateEase settles both ends before its switch, so the formulas deal with t between 0 and 1.
 * The bounce and punch shapes sit in helpers, and InOutExpo is built by calling EvaluateEase again
 * on each half.
 */
#include "engine/tween/Ease.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;

// Four parabolas of equal steepness, each shifted and lifted so that neighbours meet. At t =
// 1/2.75 the first gives 7.5625 / 7.5625 = 1 and the second 0.25 + 0.75 = 1.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A damped swing: up to 1 early, a smaller overshoot back, settling at 0.
float PunchRaw(float t) {
    return std::sin(3.0f * PI * t) * (1.0f - t) * (1.0f - t);
}

// Takes the highest of 1001 samples on the first call and keeps it; dividing by it scales the
// swing to a top of about 1.
float PunchPeak() {
    static const float peak = [] {
        float best = 0.0f;
        for (int i = 0; i <= 1000; ++i) best = std::fmax(best, PunchRaw(static_cast<float>(i) / 1000.0f));
        return best;
    }();
    return peak;
}

// Must stay in the order of the Ease enum, because EaseFromName casts the index of a match to
// Ease.
constexpr std::array<std::string_view, 22> NAMES{
    "Linear",   "InQuad",     "OutQuad",   "InOutQuad", "InCubic",   "OutCubic", "InOutCubic", "InQuart",
    "OutQuart", "InOutQuart", "InSine",    "OutSine",   "InOutSine", "InExpo",   "OutExpo",    "InOutExpo",
    "InBack",   "OutBack",    "InOutBack", "OutBounce", "Punch",     "Curve"};

}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return ease == Ease::Punch ? 0.0f : 1.0f;
    switch (ease) {
        case Ease::Linear:
        // No curve object reaches this function, so Curve passes t through; Tweens::Apply
        // evaluates the curve itself.
        case Ease::Curve:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * std::pow(1.0f - t, 3.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - 8.0f * std::pow(1.0f - t, 4.0f);
        case Ease::InSine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(PI * t));
        case Ease::InExpo:
            // The power alone would start at 2^-10; the small term cancels that at t = 0 and fades
            // out towards t = 1.
            return std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.0009765625f * (1.0f - t);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t) + 0.0009765625f * t;
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * EvaluateEase(Ease::InExpo, 2.0f * t)
                            : 0.5f + 0.5f * EvaluateEase(Ease::OutExpo, 2.0f * t - 1.0f);
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((BACK + 1.0f) * t - BACK);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s = BACK * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::Punch:
            return PunchRaw(t) / PunchPeak();
    }
    return t;
}

bool EaseFromName(std::string_view name, Ease& out) {
    // The match is exact and case-sensitive; out is left untouched on failure.
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
