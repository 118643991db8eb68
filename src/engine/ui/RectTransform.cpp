/*
 * Finds where interface elements land on the screen by climbing from an object to its canvas, or
 * to the topmost ancestor without one, then resolving each RectTransform on the way back down.
 * Each step turns the parent's matrix and size into the child's. Position queries and conversions
 * repeat this walk on every call, so they see layout values changed a moment ago. StoreLayout
 * fills a separate snapshot that those queries don't read.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiCanvas.hpp"

namespace engine {

// An axis with zero scale divides by 1 instead, which keeps the result finite, though Apply can't
// lead back from it.
Vec2 UiMatrix::Inverse(Vec2 screen) const {
    const Vec2 s{scale.x != 0.0f ? scale.x : 1.0f, scale.y != 0.0f ? scale.y : 1.0f};
    return (screen - offset) / s;
}

// Copies the layout values only. The sibling pointers belong to the other object's components, so
// the copy starts with an empty cache and looks up its own.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentOf<RectTransform>(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta) {}

RectTransform& RectTransform::Set(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 pivotValue, Vec3 position, Vec2 size) {
    anchorMin = anchorMinValue;
    anchorMax = anchorMaxValue;
    pivot = pivotValue;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

// Position and size stay as they were. With both anchors equal, the size comes from sizeDelta
// alone.
RectTransform& RectTransform::Anchor(Vec2 anchor) {
    anchorMin = anchorMax = pivot = anchor;
    return *this;
}

RectTransform& RectTransform::Stretch(Vec2 grow) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = Vec3(0.0f);
    // Doubled because the centred pivot splits the growth over two sides: a grow of 10 in a parent
    // 100 wide gives 120, from -10 to 110.
    sizeDelta = grow * 2.0f;
    return *this;
}

void RectTransform::Resolve(const UiMatrix& parent, Vec2 parentSize, UiMatrix& out, Vec2& outSize) const {
    const Vec2 a0 = anchorMin * parentSize;
    const Vec2 a1 = anchorMax * parentSize;
    // A negative sizeDelta larger than the anchored span would turn the rectangle inside out, so
    // the size stops at zero.
    const Vec2 size = glm::max(a1 - a0 + sizeDelta, Vec2(0.0f));
    const Vec2 pivotAt = a0 + (a1 - a0) * pivot + Vec2(anchoredPosition);
    const Vec2 s = OwnerId().IsNone() ? Vec2(1.0f) : Vec2(Owner().LocalScale());
    out.scale = parent.scale * s;
    // Stepping back from the pivot by the scaled distance keeps the pivot still under scaling. A
    // pivot at 540 with width 100, pivot 0.5 and scale 2 puts the left edge at 440 and the right
    // at 640.
    out.offset = parent.Apply(pivotAt - s * (size * pivot));
    outSize = size;
}

namespace {

// The chain of objects from the canvas (or the topmost ancestor) down to `object`.
// Interface trees are shallow; deeper chains are cut at the top.
constexpr std::size_t MAX_DEPTH = 48;

struct Frame {
    UiMatrix matrix;
    Vec2 size{0.0f};
};

Frame RootFrame(const GameObject& top) {
    if (const auto* canvas = top.GetComponentExact<UiCanvas>()) return {canvas->RootMatrix(), canvas->Size()};
    return {UiMatrix{}, Vec2(1080.0f, 1920.0f)};
}

// The frame of `object` itself (its matrix and its size).
Frame FrameOf(const GameObject& object) {
    std::array<const GameObject*, MAX_DEPTH> chain{};
    std::size_t n = 0;
    bool underCanvas = false;
    for (const GameObject* o = &object; o && n < MAX_DEPTH; o = o->Parent()) {
        chain[n++] = o;
        if (o->GetComponentExact<UiCanvas>()) {
            underCanvas = true;
            break;
        }
    }
    // The canvas's own object fills the screen; without a canvas the top object is laid
    // out in the reference rectangle like any other.
    Frame f = RootFrame(*chain[n - 1]);
    // The chain is stored child first, so it is read backwards. Under a canvas the last entry is
    // skipped, as RootFrame already stands for it.
    for (std::size_t i = underCanvas ? n - 1 : n; i-- > 0;) {
        if (const auto* rt = chain[i]->GetComponentExact<RectTransform>()) {
            Frame next;
            rt->Resolve(f.matrix, f.size, next.matrix, next.size);
            f = next;
        }
    }
    return f;
}

Frame ParentFrame(const GameObject& object) {
    if (object.GetComponentExact<UiCanvas>() || !object.Parent()) return RootFrame(object);
    return FrameOf(*object.Parent());
}

Rect RectOf(const UiMatrix& m, Vec2 size) {
    const Vec2 a = m.Apply({0.0f, 0.0f}), b = m.Apply(size);
    // Negative scale swaps the corners: offset 100, scale -1 and size 50 give 100 and 50, sorted
    // into x 50, width 50.
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

Rect RectTransform::ScreenRect() const {
    const Frame f = FrameOf(Owner());
    return RectOf(f.matrix, f.size);
}

Vec2 RectTransform::Size() const {
    return FrameOf(Owner()).size;
}

UiMatrix RectTransform::ScreenMatrix() const {
    return FrameOf(Owner()).matrix;
}

Vec3 RectTransform::WorldPosition() const {
    const Frame f = FrameOf(Owner());
    return Vec3(f.matrix.Apply(f.size * pivot), anchoredPosition.z);
}

// Works in the parent's frame, since anchored positions are in its units. With a parent 1080 wide
// at scale 0.5 and offset 0, and centred anchors, screen x 300 becomes 600, less the reference
// 540, so 60.
Vec3 RectTransform::ScreenToAnchored(const Vec3& screenPoint) const {
    const Frame p = ParentFrame(Owner());
    const Vec2 a0 = anchorMin * p.size, a1 = anchorMax * p.size;
    const Vec2 reference = a0 + (a1 - a0) * pivot;
    return Vec3(p.matrix.Inverse(Vec2(screenPoint)) - reference, screenPoint.z);
}

// Must use the same reference point as ScreenToAnchored, or a round trip would shift the element.
Vec3 RectTransform::AnchoredToScreen(const Vec3& anchored) const {
    const Frame p = ParentFrame(Owner());
    const Vec2 a0 = anchorMin * p.size, a1 = anchorMax * p.size;
    const Vec2 reference = a0 + (a1 - a0) * pivot;
    return Vec3(p.matrix.Apply(reference + Vec2(anchored)), anchored.z);
}

// Replaces z as well, and leaves the stored layout untouched until the next StoreLayout.
void RectTransform::SetWorldPosition(const Vec3& screenPoint) {
    anchoredPosition = ScreenToAnchored(screenPoint);
}

void RectTransform::StoreLayout(const UiMatrix& matrix, Vec2 size) {
    laidOutMatrix_ = matrix;
    laidOutSize_ = size;
    laidOutRect_ = RectOf(matrix, size);
}

// The search starts at the element's own object, and the nearest canvas wins.
UiCanvas* RectTransform::Canvas() const {
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        if (auto* c = o->GetComponentExact<UiCanvas>()) return c;
    return nullptr;
}

void RectTransform::Refresh() const {
    const auto& components = Owner().Components();
    // The component count is the cache key. Missing kinds are remembered as null, so they cost no
    // new search while the count holds.
    if (siblings_.componentCount == components.size()) return;
    siblings_ = {};
    siblings_.componentCount = components.size();
    for (const auto& c : components) {
        Component* p = c.get();
        // The first match in component order is kept; later ones of the same kind are ignored.
        if (!siblings_.image) siblings_.image = dynamic_cast<Image*>(p);
        if (!siblings_.text) siblings_.text = dynamic_cast<Text*>(p);
        if (!siblings_.button) siblings_.button = dynamic_cast<Button*>(p);
        if (!siblings_.group) siblings_.group = dynamic_cast<CanvasGroup*>(p);
        if (!siblings_.mask) siblings_.mask = dynamic_cast<RectMask*>(p);
        if (!siblings_.scroll) siblings_.scroll = dynamic_cast<ScrollRect*>(p);
        if (!siblings_.grid) siblings_.grid = dynamic_cast<GridLayoutGroup*>(p);
    }
}

Image* RectTransform::GetImage() const {
    Refresh();
    return siblings_.image;
}
Text* RectTransform::GetText() const {
    Refresh();
    return siblings_.text;
}
Button* RectTransform::GetButton() const {
    Refresh();
    return siblings_.button;
}
CanvasGroup* RectTransform::GetCanvasGroup() const {
    Refresh();
    return siblings_.group;
}
RectMask* RectTransform::GetRectMask() const {
    Refresh();
    return siblings_.mask;
}
ScrollRect* RectTransform::GetScrollRect() const {
    Refresh();
    return siblings_.scroll;
}

GridLayoutGroup* RectTransform::GetGridLayout() const {
    Refresh();
    return siblings_.grid;
}

}  // namespace engine
