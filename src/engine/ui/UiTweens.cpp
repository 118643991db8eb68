/*
 * Starts tweens on interface elements through the engine's shared tween system. Apart from Scale,
 * each passes the owner object, a getter, a target and a setter; values travel as Vec4, with a
 * single number read back from x. The lambdas keep plain pointers, so the component must live as
 * long as its tween runs.
 */
#include "engine/ui/UiTweens.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine::UiTweens {

namespace {
Tweens& T() {
    return Engine::Get().GetTweens();
}
}  // namespace

TweenRef MoveAnchored(RectTransform& rect, const Vec3& to, float seconds) {
    RectTransform* r = &rect;
    return T().Custom(
        rect.Owner(), [r] { return Vec4(r->anchoredPosition, 0.0f); }, Vec4(to, 0.0f), seconds,
        [r](const Vec4& v) { r->anchoredPosition = Vec3(v); });
}

// The target is fixed at the call, so the tween does not follow another element that moves later.
TweenRef MoveWorld(RectTransform& rect, const Vec3& screenTo, float seconds) {
    RectTransform* r = &rect;
    return T().Custom(
        rect.Owner(), [r] { return Vec4(r->WorldPosition(), 0.0f); }, Vec4(screenTo, 0.0f), seconds,
        [r](const Vec4& v) { r->SetWorldPosition(Vec3(v)); });
}

TweenRef Scale(RectTransform& rect, const Vec3& to, float seconds) {
    return T().Scale(rect.Owner(), to, seconds);
}

// Writes alpha along with the colour, so it competes with an ImageAlpha running on the same image.
TweenRef ImageColor(Image& image, const Color& to, float seconds) {
    Image* i = &image;
    return T().Custom(
        image.Owner(), [i] { return i->color; }, to, seconds, [i](const Vec4& v) { i->color = v; });
}

TweenRef ImageAlpha(Image& image, float to, float seconds) {
    Image* i = &image;
    return T().Custom(
        image.Owner(), [i] { return Vec4(i->color.a); }, Vec4(to), seconds, [i](const Vec4& v) { i->color.a = v.x; });
}

TweenRef FillAmount(Image& image, float to, float seconds) {
    Image* i = &image;
    return T().Custom(
        image.Owner(), [i] { return Vec4(i->FillAmount()); }, Vec4(to), seconds,
        [i](const Vec4& v) { i->SetFillAmount(v.x); });
}

TweenRef TextColor(Text& text, const Color& to, float seconds) {
    Text* t = &text;
    return T().Custom(
        text.Owner(), [t] { return t->color; }, to, seconds, [t](const Vec4& v) { t->color = v; });
}

TweenRef TextAlpha(Text& text, float to, float seconds) {
    Text* t = &text;
    return T().Custom(
        text.Owner(), [t] { return Vec4(t->color.a); }, Vec4(to), seconds, [t](const Vec4& v) { t->color.a = v.x; });
}

// Fades everything below the group, as drawing multiplies its alpha down the tree. Hit tests do
// not look at alpha: a group at 0 still takes taps unless blocksRaycasts is false.
TweenRef GroupAlpha(CanvasGroup& group, float to, float seconds) {
    CanvasGroup* g = &group;
    return T().Custom(
        group.Owner(), [g] { return Vec4(g->alpha); }, Vec4(to), seconds, [g](const Vec4& v) { g->alpha = v.x; });
}

}  // namespace engine::UiTweens
