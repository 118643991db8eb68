/*
 * Turns finger events into button presses, clicks and scroll drags, and lists the interface's
 * elements for tools. Each hit test collects the canvases again and lays them out from the top one
 * down until something is hit; the parents of that element are then searched for the button and
 * the scroll view concerned. One press slot per finger carries these from down to up or cancel,
 * and the handles in it are checked at each use, since a component may be gone by then. Widgets
 * walks the same trees in drawing order instead.
 */
#include "engine/ui/UiEventSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiCanvas.hpp"

namespace engine {

namespace {

// A Button does not count by itself: it is reached through an image, a text or a scroll view on
// its object or below it.
bool TakesTaps(const RectTransform& rt) {
    if (const Image* image = rt.GetImage(); image && image->Enabled() && image->raycastTarget) return true;
    if (const Text* text = rt.GetText(); text && text->Enabled() && text->raycastTarget) return true;
    // A scroll view takes drags that start between its cells.
    if (const ScrollRect* scroll = rt.GetScrollRect(); scroll && scroll->Enabled()) return true;
    return false;
}

// Top-down: later children are drawn over earlier ones, so they are tried first.
bool HitTree(GameObject& object, Vec2 p, bool interactable, RectTransform*& hit, bool& hitInteractable) {
    RectTransform* rt = object.GetComponentExact<RectTransform>();
    if (rt) {
        if (const CanvasGroup* group = rt->GetCanvasGroup()) {
            // Drops the whole subtree, even where a group further down blocks raycasts. Likewise
            // interactable can only turn from true to false on the way down.
            if (!group->blocksRaycasts) return false;
            interactable = interactable && group->interactable;
        }
        if (const RectMask* mask = rt->GetRectMask(); mask && mask->Enabled() && !rt->LaidOutRect().Contains(p))
            return false;
    }
    const auto& children = object.Children();
    // The index is unsigned, so it is tested before it is decremented; an empty list ends at once
    // and does not wrap round.
    for (std::size_t i = children.size(); i-- > 0;) {
        GameObject* child = children[i];
        if (!child->ActiveSelf() || child->GetComponentExact<UiCanvas>()) continue;
        if (HitTree(*child, p, interactable, hit, hitInteractable)) return true;
    }
    // The element itself comes last because its children are drawn over it.
    if (rt && TakesTaps(*rt) && rt->LaidOutRect().Contains(p)) {
        hit = rt;
        hitInteractable = interactable;
        return true;
    }
    return false;
}

}  // namespace

UiEventSystem::UiEventSystem(Scene& scene) : scene_(scene) {
    // Hit tests refill this list each time; the reserve lets up to 16 canvases do so without
    // allocating.
    canvases_.reserve(16);
}

std::uint64_t UiEventSystem::Frame() const {
    return scene_.GetEngine().GetTime().frameCount;
}

void UiEventSystem::Collect() {
    UiCanvas::Collect(scene_, canvases_);
}

UiEventSystem::Hit UiEventSystem::HitAt(Vec2 screen) {
    Collect();
    for (std::size_t i = canvases_.size(); i-- > 0;) {
        UiCanvas* canvas = canvases_[i];
        // The search reads stored rectangles, so each canvas is laid out just before it. Canvases
        // below the first hit are not laid out.
        canvas->Layout();
        Hit hit;
        const auto& children = canvas->Owner().Children();
        for (std::size_t c = children.size(); c-- > 0;) {
            GameObject* child = children[c];
            if (!child->ActiveSelf() || child->GetComponentExact<UiCanvas>()) continue;
            if (HitTree(*child, screen, true, hit.element, hit.interactable)) return hit;
        }
    }
    return {};
}

RectTransform* UiEventSystem::HitTest(Vec2 screen) {
    return HitAt(screen).element;
}

// Climbs from the hit element to the nearest enabled button, so a tap on a label inside a button
// counts for the button. A button that is not interactable is still returned and ends the climb,
// so the tap does not pass to one further out. The canvas's own object is the last one looked at.
Button* UiEventSystem::ButtonFor(const Hit& hit) const {
    for (GameObject* o = hit.element ? &hit.element->Owner() : nullptr; o; o = o->Parent()) {
        if (auto* rt = o->GetComponentExact<RectTransform>())
            if (Button* b = rt->GetButton(); b && b->Enabled()) return b;
        if (o->GetComponentExact<UiCanvas>()) break;
    }
    return nullptr;
}

// Independent of the button search, so a button inside a scroll view yields both, and the press
// can still become either a click or a drag.
ScrollRect* UiEventSystem::ScrollFor(const Hit& hit) const {
    for (GameObject* o = hit.element ? &hit.element->Owner() : nullptr; o; o = o->Parent()) {
        if (auto* rt = o->GetComponentExact<RectTransform>())
            if (ScrollRect* s = rt->GetScrollRect(); s && s->IsActiveAndEnabled()) return s;
        if (o->GetComponentExact<UiCanvas>()) break;
    }
    return nullptr;
}

// A free slot has finger -1, so Find(-1) looks for an empty one. This is why the pointer methods
// turn negative fingers away.
UiEventSystem::Press* UiEventSystem::Find(int finger) {
    for (auto& p : presses_)
        if (p.finger == finger) return &p;
    return nullptr;
}

bool UiEventSystem::PointerDown(int finger, Vec2 screen) {
    PointerCancel(finger);  // a finger that went down twice starts over
    const Hit hit = HitAt(screen);
    if (!hit.element) return false;
    Press* slot = Find(-1);
    // With all five slots taken the press is not tracked, but it still counts as over the
    // interface.
    if (!slot) return true;
    Button* button = ButtonFor(hit);
    // A button that cannot be pressed is dropped, while a scroll view around it may still take the
    // press.
    if (button && (!button->interactable || !hit.interactable || button->Pressed())) button = nullptr;
    ScrollRect* scroll = ScrollFor(hit);
    if (!button && !scroll) return true;
    *slot = Press{};
    slot->finger = finger;
    slot->down = screen;
    if (button) {
        slot->button = button;
        button->SetPressed(true);
    }
    if (scroll) slot->scroll = scroll;
    return true;
}

void UiEventSystem::PointerMove(int finger, Vec2 screen) {
    Press* p = Find(finger);
    if (!p || finger < 0) return;
    ScrollRect* scroll = p->scroll.Get();
    // Without a scroll view, movement changes nothing: the button stays pressed until the finger
    // lifts.
    if (!scroll) return;
    if (!p->dragging) {
        // With a threshold of 20, a move of (12, 16) has length 20 and starts the drag; anything
        // shorter waits.
        if (glm::length(screen - p->down) < scroll->dragThreshold) return;
        // The finger travels: a drag of the scroll view, never a tap of the cell under it.
        p->dragging = true;
        if (Button* b = p->button.Get()) b->SetPressed(false);
        p->button.Reset();
        // Begins at the point where the finger went down and is followed by Drag with the current
        // one, so the scroll view is told of the travel before the threshold too.
        scroll->BeginDrag(p->down);
    }
    scroll->Drag(screen);
}

void UiEventSystem::PointerUp(int finger, Vec2 screen) {
    Press* p = Find(finger);
    if (!p || finger < 0) return;
    // The slot is copied and freed first, so code run by EndDrag or Invoke already finds this
    // finger released.
    Press press = *p;
    *p = Press{};
    if (ScrollRect* scroll = press.scroll.Get(); scroll && press.dragging) scroll->EndDrag();
    Button* button = press.button.Get();
    if (!button) return;
    button->SetPressed(false);
    // Tests again at the lifting point with a fresh layout: a button that was moved, covered or
    // disabled during the press gets no click.
    const Hit hit = HitAt(screen);
    if (ButtonFor(hit) != button || !hit.interactable || !button->interactable || !button->IsActiveAndEnabled()) return;
    // Two fingers lifted in one frame never click two buttons.
    if (lastClickFrame_ == Frame()) return;
    // Recorded before Invoke, so a lift handled inside the callback cannot click a second button
    // in this frame.
    lastClickFrame_ = Frame();
    button->Invoke();
}

void UiEventSystem::PointerCancel(int finger) {
    Press* p = Find(finger);
    if (!p || finger < 0) return;
    if (Button* b = p->button.Get()) b->SetPressed(false);
    if (ScrollRect* s = p->scroll.Get(); s && p->dragging) s->EndDrag();
    *p = Press{};
}

std::vector<UiWidget> UiEventSystem::Widgets() {
    std::vector<UiWidget> out;
    Collect();
    struct Walker {
        std::vector<UiWidget>& out;
        // Adds an element before its children, and the canvases come lowest first, which puts the
        // topmost last.
        void Visit(GameObject& o, const std::string& prefix, float alpha, bool interactable, const Rect* clip) {
            RectTransform* rt = o.GetComponentExact<RectTransform>();
            // An unnamed element (a scroll view's viewport) only holds its children: it adds
            // nothing to their paths.
            const std::string path = o.Name().empty() ? prefix : prefix.empty() ? o.Name() : prefix + "/" + o.Name();
            Rect clipRect;
            if (rt) {
                if (const CanvasGroup* g = rt->GetCanvasGroup()) {
                    alpha *= g->alpha;
                    // blocksRaycasts counts here too, because the hit test skips such a subtree
                    // and its buttons cannot be tapped.
                    interactable = interactable && g->interactable && g->blocksRaycasts;
                }
                Rect r = rt->LaidOutRect();
                // Reports only the part left by the masks above: x from 0 to 100 under a clip from
                // 80 to 200 becomes x = 80, width 20. An element wholly outside gets size 0 and is
                // left out below.
                if (clip) {
                    const float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
                    const float x1 = std::min(r.x + r.w, clip->x + clip->w);
                    const float y1 = std::min(r.y + r.h, clip->y + clip->h);
                    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                }
                const Button* button = rt->GetButton();
                const Text* text = rt->GetText();
                const Image* image = rt->GetImage();
                const bool hasButton = button && button->Enabled();
                const bool hasText = text && text->Enabled() && !text->text.empty();
                if (alpha > 0.0f && r.w > 0.0f && r.h > 0.0f &&
                    (hasButton || hasText || (image && image->raycastTarget))) {
                    UiWidget w;
                    w.path = path;
                    w.rect = r;
                    if (hasText) w.text = text->text;
                    if (image && image->Enabled() && !image->texture) w.sprite = image->sprite;
                    w.interactable = hasButton && button->interactable && interactable;
                    out.push_back(std::move(w));
                }
                if (const RectMask* m = rt->GetRectMask(); m && m->Enabled()) {
                    // Applies to the children only. clip points at this call's own clipRect, which
                    // stays valid because the children are visited before the call returns.
                    clipRect = clip ? r : rt->LaidOutRect();
                    clip = &clipRect;
                }
            }
            for (GameObject* child : o.Children())
                if (child->ActiveSelf() && !child->GetComponentExact<UiCanvas>())
                    Visit(*child, path, alpha, interactable, clip);
        }
    };
    Walker walker{out};
    for (UiCanvas* canvas : canvases_) {
        canvas->Layout();
        for (GameObject* child : canvas->Owner().Children())
            if (child->ActiveSelf() && !child->GetComponentExact<UiCanvas>())
                walker.Visit(*child, "", 1.0f, true, nullptr);
    }
    return out;
}

}  // namespace engine
