#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/SpriteBatch.hpp"

namespace engine {

class UiCanvas;
class Image;
class Text;
class Button;
class CanvasGroup;
class RectMask;
class ScrollRect;
class GridLayoutGroup;

// Where one interface element's own units land on the screen: screen = offset + scale * p,
// with p in reference units from the element's top-left corner (y down).
struct UiMatrix {
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset{0.0f, 0.0f};

    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    Vec2 Inverse(Vec2 screen) const;
};

// The layout rectangle of an interface element, relative to its parent's rectangle, in the
// canvas's reference units (1080 x 1920 by default). Anchors and pivot are fractions of the
// parent (x right, y down from the top-left corner); anchoredPosition moves the pivot from
// the anchors' reference point (its z is kept for transitions and not drawn). Stretch by
// giving the anchors different values. The element's scale is its object's LocalScale,
// applied about the pivot to the element and everything under it. An object under a canvas
// without a RectTransform takes its parent's rectangle.
class RectTransform final : public ComponentOf<RectTransform> {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec3 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Sets every layout value at once.
    RectTransform& Set(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 pivotValue, Vec3 position, Vec2 size);
    // Anchors all at `anchor`, pivot there too.
    RectTransform& Anchor(Vec2 anchor);
    // Fills the parent, grown by `grow` reference units in each direction.
    RectTransform& Stretch(Vec2 grow = {0.0f, 0.0f});

    // Computed at once from the current values along the parent chain (no need to wait for
    // the frame's layout): the rectangle in screen pixels, its size in its own reference
    // units, and the map from its own units to the screen.
    Rect ScreenRect() const;
    Vec2 Size() const;
    UiMatrix ScreenMatrix() const;

    // Interface positions: the pivot's place on the screen in pixels, z = anchoredPosition.z.
    // Coins fly between elements of different parents through these.
    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& screenPoint);
    // The anchored position that puts the pivot at a screen point, and back.
    Vec3 ScreenToAnchored(const Vec3& screenPoint) const;
    Vec3 AnchoredToScreen(const Vec3& anchored) const;

    // The canvas this element belongs to; null when it is under none.
    UiCanvas* Canvas() const;

    // Results of the canvas's last layout (drawing and hit testing use these).
    const Rect& LaidOutRect() const { return laidOutRect_; }
    const UiMatrix& LaidOutMatrix() const { return laidOutMatrix_; }
    Vec2 LaidOutSize() const { return laidOutSize_; }
    // Stores a layout result (the canvas does this for every element it lays out).
    void StoreLayout(const UiMatrix& matrix, Vec2 size);

    // The element's interface components on the same object (looked up once, again when
    // components are added).
    Image* GetImage() const;
    Text* GetText() const;
    Button* GetButton() const;
    CanvasGroup* GetCanvasGroup() const;
    RectMask* GetRectMask() const;
    ScrollRect* GetScrollRect() const;
    GridLayoutGroup* GetGridLayout() const;

    // Places this element in a parent matrix and rectangle (reference units of the parent):
    // the element's own rectangle in the parent's units and its matrix.
    void Resolve(const UiMatrix& parent, Vec2 parentSize, UiMatrix& out, Vec2& outSize) const;

private:
    friend class UiCanvas;
    void Refresh() const;

    Rect laidOutRect_;
    UiMatrix laidOutMatrix_;
    Vec2 laidOutSize_{0.0f, 0.0f};

    struct Siblings {
        std::size_t componentCount = 0;
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        ScrollRect* scroll = nullptr;
        GridLayoutGroup* grid = nullptr;
    };
    mutable Siblings siblings_;
};

}  // namespace engine
