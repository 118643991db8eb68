#pragma once
#include "engine/core/Math.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

class RectTransform;
class Image;
class Text;
class CanvasGroup;

// Tweens of interface elements over the engine's tweens. Each belongs to the element's
// object, so cancelling that object's tweens stops it; its start value is read when it
// starts (after its delay). They run on game time; TweenRef::SetIgnoreTimeScale() makes
// one real-time, and TweenRef::SetEase(Ease::Punch) turns a move or scale into a punch
// (out towards the target and back). Scale tweens are the engine's own (Tweens::Scale on
// the element's object).
namespace UiTweens {

TweenRef MoveAnchored(RectTransform& rect, const Vec3& to, float seconds);
// To an interface position (RectTransform::WorldPosition) of another element.
TweenRef MoveWorld(RectTransform& rect, const Vec3& screenTo, float seconds);
TweenRef Scale(RectTransform& rect, const Vec3& to, float seconds);
TweenRef ImageColor(Image& image, const Color& to, float seconds);
TweenRef ImageAlpha(Image& image, float to, float seconds);
TweenRef FillAmount(Image& image, float to, float seconds);
TweenRef TextColor(Text& text, const Color& to, float seconds);
TweenRef TextAlpha(Text& text, float to, float seconds);
TweenRef GroupAlpha(CanvasGroup& group, float to, float seconds);

}  // namespace UiTweens

}  // namespace engine
