#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// One key of an animation clip: at `time` seconds the channels it sets have these values.
struct AnimationKey {
    float time = 0.0f;
    Vec3 position{0.0f};
    Vec3 scale{1.0f};
    float alpha = 1.0f;
    Vec3 rotation{0.0f};  // local Euler angles, degrees
};

// A named clip of keyframes, linear between keys. Which channels it drives: the anchored
// position of the element (or the local position of a plain object), the local scale, the
// local rotation, and the alpha of a CanvasGroup on the object.
struct AnimationClip {
    std::string name;
    std::vector<AnimationKey> keys;
    bool loop = false;
    bool animatesPosition = false;
    bool animatesScale = true;
    bool animatesAlpha = false;
    bool animatesRotation = false;

    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    AnimationKey Sample(float time) const;
};

// Plays named clips on its object ("Chest_Idle", "Chest_Opening"): one at a time, looped
// or once (a clip played once stays on its last key).
class Animation : public ComponentOf<Animation> {
public:
    Animation() { ReceiveUpdates(); }

    std::vector<AnimationClip> clips;
    float speed = 1.0f;
    // Plays the clip on enable when set.
    std::string playOnEnable;

    void AddClip(AnimationClip clip);
    // Rewinds the clip to 0 and plays it; false when there is no clip of that name.
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    const AnimationClip* Find(std::string_view name) const;
    float CurrentTime() const { return time_; }

protected:
    void OnEnable() override;
    void Update(float dt) override;

private:
    void Apply(const AnimationClip& clip, float time);
    int playing_ = -1;
    float time_ = 0.0f;
};

}  // namespace engine
