#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {
// How far an over-stretched content follows the finger: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::Content() const {
    GameObject* o = GetScene().Find(content);
    return o ? o->GetComponentExact<RectTransform>() : nullptr;
}

float ScrollRect::PixelsPerUnit() const {
    RectTransform* c = Content();
    if (!c || !c->Owner().Parent()) return 1.0f;
    const auto* parent = c->Owner().Parent()->GetComponentExact<RectTransform>();
    const float s = parent ? parent->ScreenMatrix().scale.y : 1.0f;
    return std::fabs(s) > 1e-6f ? std::fabs(s) : 1.0f;
}

float ScrollRect::ScrollY() const {
    RectTransform* c = Content();
    auto* view = Owner().GetComponentExact<RectTransform>();
    if (!c || !view) return 0.0f;
    return (view->ScreenRect().y - c->ScreenRect().y) / PixelsPerUnit();
}

float ScrollRect::MaxScrollY() const {
    RectTransform* c = Content();
    auto* view = Owner().GetComponentExact<RectTransform>();
    if (!c || !view) return 0.0f;
    return std::max(0.0f, (c->ScreenRect().h - view->ScreenRect().h) / PixelsPerUnit());
}

void ScrollRect::BeginDrag(Vec2 screen) {
    RectTransform* c = Content();
    if (!c || !vertical) return;
    dragging_ = true;
    releasing_ = false;
    velocity_ = 0.0f;
    pendingDrag_ = 0.0f;
    dragStartY_ = screen.y;
    lastPointerY_ = screen.y;
    dragStartContentY_ = c->anchoredPosition.y;
    Engine::Get().GetTweens().Cancel(c->Owner());
}

void ScrollRect::Drag(Vec2 screen) {
    RectTransform* c = Content();
    if (!dragging_ || !c) return;
    const float ppu = PixelsPerUnit();
    pendingDrag_ += (screen.y - lastPointerY_) / ppu;
    lastPointerY_ = screen.y;
    // Where the finger would put the content, then held back past either end.
    float y = dragStartContentY_ + (screen.y - dragStartY_) / ppu;
    c->anchoredPosition.y = y;
    const float scroll = ScrollY(), maxScroll = MaxScrollY();
    const float viewH = Owner().GetComponentExact<RectTransform>()->ScreenRect().h / ppu;
    float over = 0.0f;
    if (scroll < 0.0f) over = scroll;
    if (scroll > maxScroll) over = scroll - maxScroll;
    if (over != 0.0f) c->anchoredPosition.y = y + over - RubberDelta(over, viewH);
}

void ScrollRect::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // Moves since the last frame still count towards the speed: a quick flick can go down,
    // move and lift between two frames.
    releasing_ = inertia;
    if (!inertia) velocity_ = 0.0f;
}

void ScrollRect::Update(float dt) {
    RectTransform* c = Content();
    if (!c || dt <= 0.0f) return;
    // The bounds need the content's size now, also on a frame that draws nothing (headless):
    // cells added since the last layout count at once.
    if (auto* grid = c->Owner().GetComponentExact<GridLayoutGroup>()) grid->Arrange();
    const float realDt = Engine::Get().GetTime().unscaledDeltaTime > 0 ? Engine::Get().GetTime().unscaledDeltaTime : dt;
    if (dragging_ || releasing_) {
        // The content's speed while dragged: what it moved this frame, smoothed.
        const float frameSpeed = pendingDrag_ / realDt;
        if (pendingDrag_ != 0.0f || dragging_) velocity_ += (frameSpeed - velocity_) * std::min(1.0f, realDt * 10.0f);
        pendingDrag_ = 0.0f;
        releasing_ = false;
        if (dragging_) return;
    }
    if (Engine::Get().GetTweens().IsTweening(c->Owner())) {
        velocity_ = 0.0f;
        return;
    }
    const float scroll = ScrollY(), maxScroll = MaxScrollY();
    float over = 0.0f;
    if (scroll < 0.0f) over = scroll;
    if (scroll > maxScroll) over = scroll - maxScroll;
    if (over != 0.0f) {
        // Back inside: most of the way within `elasticity` seconds. Positive scroll is
        // content moved up, that is a lower anchored y.
        const float k = 1.0f - std::exp(-realDt * 4.0f / std::max(elasticity, 0.01f));
        float back = over * k;
        if (std::fabs(over - back) < 0.5f) back = over;
        c->anchoredPosition.y += back;
        velocity_ = 0.0f;
        return;
    }
    if (velocity_ != 0.0f) {
        c->anchoredPosition.y += velocity_ * realDt;
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), realDt);
        if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
    }
}

}  // namespace engine
