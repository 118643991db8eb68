/*
 * Plays keyframe clips on the owning object. Play picks a clip by index and shows its first pose
 * at once; Update then moves the clock, wraps or ends it, and Apply writes the sampled channels.
 * Sample and Length need keys in time order: AddClip sorts them, but clips put straight into the
 * public vector must already be sorted.
 */
#include "engine/ui/Animation.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

AnimationKey AnimationClip::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // Of several keys at the same time, the last is taken as the left neighbour, which makes a
    // jump: with keys at 0, 1, 1, 2, time 1 starts from the second key at 1.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float k = span > 0.0f ? (time - a.time) / span : 1.0f;
    AnimationKey out;
    out.time = time;
    out.position = a.position + (b.position - a.position) * k;
    out.scale = a.scale + (b.scale - a.scale) * k;
    out.alpha = a.alpha + (b.alpha - a.alpha) * k;
    // Angles blend as plain numbers, without the short way round: 350 to 10 passes through 180.
    out.rotation = a.rotation + (b.rotation - a.rotation) * k;
    return out;
}

void Animation::AddClip(AnimationClip clip) {
    std::stable_sort(clip.keys.begin(), clip.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    for (auto& c : clips)
        if (c.name == clip.name) {
            // Replacing in place keeps the clip's index, so playing_ stays correct and a running
            // clip goes on with the new keys.
            c = std::move(clip);
            return;
        }
    clips.push_back(std::move(clip));
}

const AnimationClip* Animation::Find(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) {
            playing_ = static_cast<int>(i);
            time_ = 0.0f;
            Apply(clips[i], 0.0f);
            return true;
        }
    return false;
}

void Animation::Stop() {
    // The clock and the pose stay where they are.
    playing_ = -1;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    // clips is public and may have shrunk since Play, hence the bounds check.
    return playing_ >= 0 && static_cast<std::size_t>(playing_) < clips.size() && clips[playing_].name == name;
}

void Animation::OnEnable() {
    if (!playOnEnable.empty()) Play(playOnEnable);
}

void Animation::Update(float dt) {
    if (playing_ < 0 || static_cast<std::size_t>(playing_) >= clips.size()) return;
    const AnimationClip& clip = clips[static_cast<std::size_t>(playing_)];
    time_ += dt * speed;
    const float length = clip.Length();
    // A looping clip of length 0 must not enter the subtraction, which would never end; it
    // finishes like a one-shot clip.
    if (clip.loop && length > 0.0f) {
        while (time_ >= length) time_ -= length;
    } else if (time_ >= length) {
        time_ = length;
        Apply(clip, time_);
        playing_ = -1;
        return;
    }
    Apply(clip, time_);
}

void Animation::Apply(const AnimationClip& clip, float time) {
    const AnimationKey k = clip.Sample(time);
    GameObject& o = Owner();
    if (clip.animatesPosition) {
        if (auto* rt = o.GetComponentExact<RectTransform>())
            rt->anchoredPosition = k.position;
        else
            o.SetLocalPosition(k.position);
    }
    if (clip.animatesScale) o.SetLocalScale(k.scale);
    if (clip.animatesRotation) o.SetLocalEulerAngles(k.rotation);
    // Without a CanvasGroup the alpha channel has no effect.
    if (clip.animatesAlpha)
        if (auto* g = o.GetComponent<CanvasGroup>()) g->alpha = k.alpha;
}

}  // namespace engine
