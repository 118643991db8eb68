/*
 * Lays out a tree of elements, draws it, finds the element under a point and turns pointer events
 * into clicks. Layout must run before Draw and Hit, which read the rectangles and scale it stored.
 * The dispatcher remembers the pressed element by pointer from down to up, so the element must
 * outlive its press.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

UiElement& UiElement::AddChild(std::string childName) {
    children_.push_back(std::make_unique<UiElement>(std::move(childName)));
    // Each child has its own allocation, so this reference survives later additions.
    return *children_.back();
}

UiElement* UiElement::Find(std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->name != head) continue;
        // Only the first child with a matching name is followed; if the rest of the path fails
        // there, siblings of the same name are not tried.
        if (slash == std::string_view::npos) return c.get();
        return c->Find(path.substr(slash + 1));
    }
    return nullptr;
}

Canvas::Canvas(Vec2 referenceResolution, float match) : reference_(referenceResolution), match_(match) {
    root_.rect.anchorMin = {0, 0};
    root_.rect.anchorMax = {1, 1};
    root_.rect.sizeDelta = {0, 0};
}

void Canvas::LayoutTree(UiElement& e, const Rect& parent, float scale) {
    e.screenRect_ = e.rect.Resolve(parent, scale);
    // Inactive elements are laid out too, so they have a rectangle when switched on.
    for (auto& c : e.children_) LayoutTree(*c, e.screenRect_, scale);
}

void Canvas::Layout(int width, int height) {
    const float screenW = static_cast<float>(width), h = static_cast<float>(height);
    // A positive maximum aspect narrows the area, which is then centred: 2400 x 1000 with a limit
    // of 2 gives a width of 2000, starting at x = 200.
    const float w = maxAspect_ > 0 ? std::min(screenW, h * maxAspect_) : screenW;
    const float logW = std::log2(w / reference_.x), logH = std::log2(h / reference_.y);
    // Blending logarithms gives a geometric mean: ratios of 2 and 0.5 with match 0.5 make a scale
    // of 1, where a plain average would give 1.25.
    scale_ = std::exp2(logW + (logH - logW) * match_);
    LayoutTree(root_, {(screenW - w) * 0.5f, 0, w, h}, scale_);
}

namespace {

void DrawTree(const UiElement& e, const UiAtlas& atlas, float scale, SpriteBatch& batch) {
    if (!e.active) return;
    const Rect& r = e.ScreenRect();
    if (e.hasImage) {
        glm::vec4 color = e.color;
        if (e.pressed) color *= e.pressedTint;
        const SpriteFrame* f = atlas.FindSprite(e.sprite);
        // An unknown sprite name still draws, as the white frame in the element's colour.
        if (!f) f = &atlas.White();
        if (f->border > 0) {
            const float border = f->border * scale;
            // The border is needed twice, in screen units and as a share of the frame's uv: 8 of
            // 32 wide is a quarter of uv.w.
            batch.AddSliced(r, f->uv, border, f->uv.w * f->border / f->w, f->uv.h * f->border / f->h, color);
        } else {
            batch.AddQuad(r, f->uv, color);
        }
    }
    if (e.hasText && !e.text.empty()) {
        TextStyle style = e.textStyle;
        style.size *= scale;
        style.minSize *= scale;
        DrawText(atlas, e.text, r, style, batch);
    }
    for (const auto& c : e.Children()) DrawTree(*c, atlas, scale, batch);
}

UiElement* HitTree(UiElement& e, Vec2 p) {
    if (!e.active) return nullptr;
    // Later children draw on top, so they are tested first.
    for (auto it = e.Children().rbegin(); it != e.Children().rend(); ++it)
        if (UiElement* hit = HitTree(**it, p)) return hit;
    // Children are tried without checking the parent's rectangle, so one that sticks out can still
    // be hit. Elements that are not raycast targets let the point through.
    return e.raycastTarget && e.ScreenRect().Contains(p) ? &e : nullptr;
}

}  // namespace

void Canvas::Draw(const UiAtlas& atlas, SpriteBatch& batch) const {
    DrawTree(root_, atlas, scale_, batch);
}

UiElement* Canvas::Hit(Vec2 point) {
    return HitTree(root_, point);
}

bool EventDispatcher::PointerDown(int finger, Vec2 point) {
    UiElement* hit = canvas_.Hit(point);
    if (!hit) return false;
    for (auto& p : presses_) {
        if (p.finger != -1) continue;
        if (hit->onClick && hit->interactable) {
            p = {finger, hit};
            hit->pressed = true;
        }
        break;
    }
    // Any hit counts as taken, even when the element has no click handler or no press slot is
    // free.
    return true;
}

void EventDispatcher::PointerUp(int finger, Vec2 point) {
    for (auto& p : presses_) {
        if (p.finger != finger || !p.element) continue;
        UiElement* e = p.element;
        // The slot and pressed flag are reset before onClick, so the handler sees the press as
        // over.
        p = {};
        e->pressed = false;
        // State is checked again, because the element may have been disabled or hidden since the
        // press.
        if (e->active && e->interactable && e->ScreenRect().Contains(point) && e->onClick) e->onClick();
    }
}

void EventDispatcher::PointerCancel(int finger) {
    for (auto& p : presses_) {
        if (p.finger != finger || !p.element) continue;
        p.element->pressed = false;
        p = {};
    }
}

}  // namespace engine
