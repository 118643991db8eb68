#pragma once
#include <vector>

namespace engine {

// A value over normalised time, made of keys joined by cubic Hermite segments.
// Used as a tween's ease.
class AnimationCurve {
public:
    struct Key {
        float time;
        float value;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    static AnimationCurve Linear() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
    static AnimationCurve EaseInOut() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

    // Clamped outside the first and last key; 0 for a curve without keys.
    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
