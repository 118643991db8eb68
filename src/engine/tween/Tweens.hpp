#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/ObjectId.hpp"
#include "engine/core/SlotPool.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class GameObject;
class Scene;
class Tweens;

// A reference to a running tween for configuring it; stale references do nothing.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Tweens* owner, std::uint32_t index, std::uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }

    TweenRef& SetEase(Ease ease);
    TweenRef& SetEase(std::shared_ptr<const AnimationCurve> curve);
    TweenRef& SetDelay(float seconds);
    // Goes to the target and back, loops times (-1 = for ever).
    TweenRef& SetLoopPingPong(int loops = -1);
    // Runs on unscaled time (ignores the time scale).
    TweenRef& SetIgnoreTimeScale(bool realtime = true);
    TweenRef& SetOnStart(std::function<void()> action);
    TweenRef& SetOnComplete(std::function<void()> action);

    Ease GetEase() const;
    float Duration() const;

private:
    friend class Tweens;
    struct TweenData* Data() const;
    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

enum class TweenKind : std::uint8_t { Move, MoveLocal, Rotate, RotateLocal, Scale, Value, Vector, Custom, Delay };

struct TweenData {
    bool alive = false;  // false once finished or cancelled; released at the next advance
    bool started = false;
    bool realtime = false;
    TweenKind kind = TweenKind::Delay;
    Ease ease = Ease::Linear;
    ObjectId target{};
    std::uint32_t targetEpoch = 0;
    std::uint64_t createdFrame = 0;
    Vec4 from{0.0f};
    Vec4 to{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    int pingPongLoops = 0;  // 0 = one way; n = n round trips; -1 = for ever
    std::shared_ptr<const AnimationCurve> curve;
    std::function<void(float)> onFloat;
    std::function<void(const Vec4&)> onVector;
    std::function<Vec4()> onCapture;
    std::function<void()> onStart;
    std::function<void()> onComplete;
};

// The tweening layer: transform, value and colour tweens, delayed calls. Advancing the
// tweens allocates nothing once the pool has grown to the number of live tweens.
//
// A tween starts with the frame after the one it was made in; its start value is read
// when its delay has passed. Tweens and delayed calls belong to an object: cancelling
// the object's tweens drops them all, and they end when the object is destroyed.
class Tweens {
public:
    explicit Tweens(Scene& scene);

    TweenRef Move(GameObject& target, const Vec3& to, float seconds);
    TweenRef MoveLocal(GameObject& target, const Vec3& to, float seconds);
    TweenRef Rotate(GameObject& target, const Vec3& eulerTo, float seconds);
    TweenRef RotateLocal(GameObject& target, const Vec3& eulerTo, float seconds);
    TweenRef Scale(GameObject& target, const Vec3& to, float seconds);
    // Value and colour tweens report each step to the setter; owner may be null.
    TweenRef Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> setter);
    TweenRef Color(GameObject* owner, const engine::Color& from, const engine::Color& to, float seconds,
                   std::function<void(const engine::Color&)> setter);
    TweenRef DelayedCall(GameObject* owner, float seconds, std::function<void()> action);
    // A tween of any value of the target: `read` gives its start value when the tween
    // starts, `write` takes each step (interface positions, colours, alphas).
    TweenRef Custom(GameObject& target, std::function<Vec4()> read, const Vec4& to, float seconds,
                    std::function<void(const Vec4&)> write);

    // Cancels every tween and delayed call of the object; none of their callbacks run.
    void Cancel(GameObject& target);
    void Cancel(TweenRef tween);
    bool IsTweening(const GameObject& target) const;
    std::size_t ActiveCount() const { return active_.size(); }
    // Whether a tween is past its delay and changing its value; delayed calls only wait.
    bool AnyMoving() const;

    // After a scene change: drops every tween whose target object is gone, and every tween
    // that belongs to no object (its callbacks may reach into the old scene). None of their
    // callbacks run. Safe to call from inside a tween's callback.
    void DropOrphans();

    void Reserve(std::size_t count);
    void Advance(float dt, float unscaledDt);

private:
    friend class TweenRef;
    TweenRef Make(TweenKind kind, GameObject* target, float seconds);
    TweenRef MakeVector(TweenKind kind, GameObject& target, const Vec3& to, float seconds);
    bool Step(TweenData& t, float dt);  // false when finished or dropped
    void Apply(TweenData& t, GameObject* target, float fraction);
    void Capture(TweenData& t, GameObject* target);
    bool TargetValid(const TweenData& t, GameObject*& target) const;
    void Release(std::uint32_t index);

    Scene& scene_;
    SlotPool<TweenData> pool_;  // stable addresses while callbacks make new tweens
    std::vector<std::uint32_t> active_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
