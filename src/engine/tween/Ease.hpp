#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Ease kinds of the tweening layer. Punch rises towards the target and swings back to
// where it started; Curve means "use the tween's animation curve".
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    Punch,
    Curve,
};

// The eased fraction for t in [0, 1]. Every ease maps 0 to 0; every ease but Punch maps 1 to 1.
float EvaluateEase(Ease ease, float t);

// "OutExpo" -> Ease::OutExpo; false when the name is unknown.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
