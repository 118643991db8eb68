/*
 * Runs tweens as pooled records that a factory call creates, a TweenRef configures and Advance
 * moves forward. Make takes a pool slot and appends its index to active_; Advance then walks that
 * list and hands the records to Step, which counts down the delay, reads the start value through
 * Capture, writes the eased value through Apply and finally runs onComplete. Cancelling never
 * touches active_ or the pool: it clears a flag or changes the target's epoch, and a later Advance
 * frees the slot. Callbacks may therefore create or cancel tweens while the list is being walked.
 */
#include "engine/tween/Tweens.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

// A finished or cancelled tween keeps its slot and generation until Advance releases it, so the
// alive flag is checked as well. The returned pointer is for immediate use, and the raw owner_
// pointer means a ref must not outlive its Tweens.
TweenData* TweenRef::Data() const {
    if (!owner_) return nullptr;
    TweenData* t = owner_->pool_.Get(index_, generation_);
    return (t && t->alive) ? t : nullptr;
}

bool TweenRef::IsAlive() const {
    return Data() != nullptr;
}

TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* t = Data()) t->ease = ease;
    return *this;
}
// A null curve is accepted: Apply then uses the plain fraction, which is linear.
TweenRef& TweenRef::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (auto* t = Data()) {
        t->curve = std::move(curve);
        t->ease = Ease::Curve;
    }
    return *this;
}
// Step checks the delay before anything else, even on a started tween, so setting one midway holds
// the tween at its current value until the delay has passed.
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* t = Data()) t->delay = seconds;
    return *this;
}
TweenRef& TweenRef::SetLoopPingPong(int loops) {
    if (auto* t = Data()) t->pingPongLoops = loops;
    return *this;
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool realtime) {
    if (auto* t = Data()) t->realtime = realtime;
    return *this;
}
TweenRef& TweenRef::SetOnStart(std::function<void()> action) {
    if (auto* t = Data()) t->onStart = std::move(action);
    return *this;
}
TweenRef& TweenRef::SetOnComplete(std::function<void()> action) {
    if (auto* t = Data()) t->onComplete = std::move(action);
    return *this;
}
Ease TweenRef::GetEase() const {
    auto* t = Data();
    return t ? t->ease : Ease::Linear;
}
float TweenRef::Duration() const {
    auto* t = Data();
    return t ? t->duration : 0.0f;
}

Tweens::Tweens(Scene& scene) : scene_(scene) {}

void Tweens::Reserve(std::size_t count) {
    active_.reserve(count);
    pool_.Reserve(count);
}

// Stamps the record with the target's current epoch, which TargetValid later compares, and with
// the current frame, which makes Advance skip it until the next one. A negative duration becomes
// 0.
TweenRef Tweens::Make(TweenKind kind, GameObject* target, float seconds) {
    const SlotId slot = pool_.Acquire();
    const std::uint32_t index = slot.index;
    TweenData& t = pool_[index];
    t.alive = true;
    t.kind = kind;
    t.target = target ? target->Id() : NO_OBJECT;
    t.targetEpoch = target ? target->TweenEpoch() : 0;
    t.createdFrame = frame_;
    t.duration = std::fmax(0.0f, seconds);
    active_.push_back(index);
    return TweenRef(this, index, slot.generation);
}

TweenRef Tweens::MakeVector(TweenKind kind, GameObject& target, const Vec3& to, float seconds) {
    TweenRef r = Make(kind, &target, seconds);
    pool_[r.index_].to = Vec4(to, 0.0f);
    return r;
}

TweenRef Tweens::Move(GameObject& target, const Vec3& to, float seconds) {
    return MakeVector(TweenKind::Move, target, to, seconds);
}
TweenRef Tweens::MoveLocal(GameObject& target, const Vec3& to, float seconds) {
    return MakeVector(TweenKind::MoveLocal, target, to, seconds);
}
TweenRef Tweens::Rotate(GameObject& target, const Vec3& eulerTo, float seconds) {
    return MakeVector(TweenKind::Rotate, target, eulerTo, seconds);
}
TweenRef Tweens::RotateLocal(GameObject& target, const Vec3& eulerTo, float seconds) {
    return MakeVector(TweenKind::RotateLocal, target, eulerTo, seconds);
}
TweenRef Tweens::Scale(GameObject& target, const Vec3& to, float seconds) {
    return MakeVector(TweenKind::Scale, target, to, seconds);
}
// The start value is fixed here rather than read by Capture, and Apply passes only the x component
// to the setter.
TweenRef Tweens::Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> setter) {
    TweenRef r = Make(TweenKind::Value, owner, seconds);
    TweenData& t = pool_[r.index_];
    t.from = Vec4(from);
    t.to = Vec4(to);
    t.onFloat = std::move(setter);
    return r;
}
TweenRef Tweens::Color(GameObject* owner, const engine::Color& from, const engine::Color& to, float seconds,
                       std::function<void(const engine::Color&)> setter) {
    TweenRef r = Make(TweenKind::Vector, owner, seconds);
    TweenData& t = pool_[r.index_];
    t.from = from;
    t.to = to;
    t.onVector = std::move(setter);
    return r;
}
// Capture calls `read` on the first step after the delay, not here, so changes made to the value
// in between are picked up.
TweenRef Tweens::Custom(GameObject& target, std::function<Vec4()> read, const Vec4& to, float seconds,
                        std::function<void(const Vec4&)> write) {
    TweenRef r = Make(TweenKind::Custom, &target, seconds);
    TweenData& t = pool_[r.index_];
    t.to = to;
    t.onCapture = std::move(read);
    t.onVector = std::move(write);
    return r;
}
// The wait is the tween's duration and the action sits in onComplete, so calling SetOnComplete on
// the returned ref replaces the action.
TweenRef Tweens::DelayedCall(GameObject* owner, float seconds, std::function<void()> action) {
    TweenRef r = Make(TweenKind::Delay, owner, seconds);
    pool_[r.index_].onComplete = std::move(action);
    return r;
}

// Tweens stamped with the earlier epoch fail TargetValid at their next step and are dropped there,
// while tweens made after this call carry the new epoch and run.
void Tweens::Cancel(GameObject& target) {
    target.BumpTweenEpoch();
}

void Tweens::Cancel(TweenRef tween) {
    if (TweenData* t = tween.Data()) {
        t->alive = false;  // released at the next advance
        t->onStart = nullptr;
        // Needed when a setter cancels its own tween during the last step: Step goes on to look at
        // onComplete after Apply returns. The setter itself is left in place, as clearing it could
        // destroy the function that is running.
        t->onComplete = nullptr;
    }
}

void Tweens::DropOrphans() {
    for (std::uint32_t i : active_) {
        TweenData& t = pool_[i];
        if (!t.alive) continue;
        GameObject* target = nullptr;
        // TargetValid accepts a tween without a target, so that case is tested first in order to
        // drop it.
        if (!t.target.IsNone() && TargetValid(t, target)) continue;
        t.alive = false;  // released at the next advance
        t.onStart = nullptr;
        t.onComplete = nullptr;
    }
}

bool Tweens::IsTweening(const GameObject& target) const {
    for (std::uint32_t i : active_) {
        const TweenData& t = pool_[i];
        if (t.alive && t.target == target.Id() && t.targetEpoch == target.TweenEpoch()) return true;
    }
    return false;
}

bool Tweens::AnyMoving() const {
    for (std::uint32_t i : active_) {
        const TweenData& t = pool_[i];
        // `started` is set only once the delay has run out, which excludes tweens that are still
        // waiting.
        if (t.alive && t.started && t.kind != TweenKind::Delay) return true;
    }
    return false;
}

// Returns true with a null `target` for a tween that has no object, so callers must check the
// pointer separately.
bool Tweens::TargetValid(const TweenData& t, GameObject*& target) const {
    target = nullptr;
    if (t.target.IsNone()) return true;
    target = scene_.Find(t.target);
    return target && target->TweenEpoch() == t.targetEpoch;
}

void Tweens::Capture(TweenData& t, GameObject* target) {
    switch (t.kind) {
        case TweenKind::Move:
            t.from = Vec4(target->Position(), 0.0f);
            break;
        case TweenKind::MoveLocal:
            t.from = Vec4(target->LocalPosition(), 0.0f);
            break;
        case TweenKind::Rotate:
            t.from = Vec4(target->EulerAngles(), 0.0f);
            break;
        case TweenKind::RotateLocal:
            t.from = Vec4(target->LocalEulerAngles(), 0.0f);
            break;
        case TweenKind::Scale:
            t.from = Vec4(target->LocalScale(), 0.0f);
            break;
        case TweenKind::Custom:
            if (t.onCapture) t.from = t.onCapture();
            break;
        default:
            break;
    }
    if (t.kind == TweenKind::Rotate || t.kind == TweenKind::RotateLocal) {
        // Turn the short way round: 350 -> 10 goes through 0.
        for (int i = 0; i < 3; ++i) {
            // From 350 to 10, d is -340, becomes 20, and the end is stored as 370. Apply can then
            // interpolate in a straight line.
            float d = std::fmod(t.to[i] - t.from[i], 360.0f);
            if (d > 180.0f) d -= 360.0f;
            if (d < -180.0f) d += 360.0f;
            t.to[i] = t.from[i] + d;
        }
    }
}

void Tweens::Apply(TweenData& t, GameObject* target, float fraction) {
    float e;
    if (t.ease == Ease::Curve)
        e = t.curve ? t.curve->Evaluate(fraction) : fraction;
    else
        e = EvaluateEase(t.ease, fraction);
    // The eased fraction is not clamped, so a curve that reaches 1.1 takes a tween from 10 to 20
    // as far as 21.
    const Vec4 v = t.from + (t.to - t.from) * e;
    switch (t.kind) {
        case TweenKind::Move:
            target->SetPosition(Vec3(v));
            break;
        case TweenKind::MoveLocal:
            target->SetLocalPosition(Vec3(v));
            break;
        case TweenKind::Rotate:
            target->SetEulerAngles(Vec3(v));
            break;
        case TweenKind::RotateLocal:
            target->SetLocalEulerAngles(Vec3(v));
            break;
        case TweenKind::Scale:
            target->SetLocalScale(Vec3(v));
            break;
        case TweenKind::Value:
            if (t.onFloat) t.onFloat(v.x);
            break;
        case TweenKind::Vector:
        case TweenKind::Custom:
            if (t.onVector) t.onVector(v);
            break;
        case TweenKind::Delay:
            break;
    }
}

bool Tweens::Step(TweenData& t, float dt) {
    GameObject* target = nullptr;
    if (!t.alive || !TargetValid(t, target)) return false;
    if (t.delay > 0.0f) {
        t.delay -= dt;
        if (t.delay > 0.0f) return true;
        // Time beyond the delay counts towards the tween: a delay of 0.25 with a dt of 0.4 leaves
        // 0.15 to advance by.
        dt = -t.delay;
        t.delay = 0.0f;
    }
    if (!t.started) {
        t.started = true;
        // The start value is read before onStart runs, so what that callback does to the target
        // does not alter it.
        if (target) Capture(t, target);
        if (t.onStart) {
            // Held in a local because Cancel clears t.onStart, which would otherwise destroy the
            // function while it runs.
            auto action = std::move(t.onStart);  // runs once; it may cancel this tween
            t.onStart = nullptr;
            action();
            if (!t.alive || !TargetValid(t, target)) return false;
        }
    }
    t.elapsed += dt;
    // One leg is one pass over the duration. Two round trips of 0.5 seconds make 4 legs and a
    // total of 2 seconds.
    const int legs = t.pingPongLoops < 0 ? -1 : (t.pingPongLoops == 0 ? 1 : 2 * t.pingPongLoops);
    const float total = legs < 0 ? INFINITY : t.duration * static_cast<float>(legs);
    const bool done = t.elapsed >= total;
    float fraction;
    if (done) {
        fraction = legs == 1 ? 1.0f : 0.0f;  // ping-pong ends back at the start
    } else if (t.duration <= 0.0f) {
        // Reached only by an endless loop of zero duration; it keeps the divisions below away from
        // zero.
        fraction = 1.0f;
    } else {
        const float legTime = std::fmod(t.elapsed, t.duration);
        const int leg = static_cast<int>(t.elapsed / t.duration);
        const float p = legTime / t.duration;
        // Odd legs run backwards: with a duration of 0.5 and 0.7 elapsed, leg is 1, p is 0.4 and
        // the fraction is 0.6.
        fraction = (leg % 2 == 0) ? p : 1.0f - p;
    }
    if (t.kind != TweenKind::Delay) Apply(t, target, fraction);
    if (!done) return true;
    // Cleared before onComplete, so the callback already sees this tween as ended. The slot stays
    // taken until Step returns, so a tween made in the callback cannot overwrite it.
    t.alive = false;
    if (t.onComplete) {
        auto action = std::move(t.onComplete);
        t.onComplete = nullptr;
        action();
    }
    return false;
}

void Tweens::Release(std::uint32_t index) {
    pool_.Release(index);  // drops the curve and the callbacks with their captures
}

void Tweens::Advance(float dt, float unscaledDt) {
    // Callbacks may append to active_ during the loop, so the count is fixed first and entries are
    // reached by index, which stays valid if the vector reallocates. Survivors are packed towards
    // the front in their original order.
    const std::size_t count = active_.size();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        TweenData& t = pool_[index];
        bool alive = t.alive;
        if (alive && t.createdFrame != frame_) alive = Step(t, t.realtime ? unscaledDt : dt);
        if (alive)
            active_[keep++] = index;
        else
            Release(index);
    }
    // Tweens made by callbacks during this advance stay, in creation order.
    for (std::size_t i = count; i < active_.size(); ++i) active_[keep++] = active_[i];
    active_.resize(keep);
    ++frame_;
}

}  // namespace engine
