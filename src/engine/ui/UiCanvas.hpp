#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class GameObject;
class RectTransform;
class Scene;
class UiAtlas;

// Where a canvas sits among the interface layers, bottom to top. The world and the 3D
// objects in front of the board are drawn before every canvas.
namespace UiLayer {
inline constexpr int SCREENS = 100;
inline constexpr int POPUP_FADE = 200;
inline constexpr int POPUPS = 300;
inline constexpr int KIT_OVERLAYS = 1000;
}  // namespace UiLayer

// The root of an interface tree: scales a reference layout (1080 x 1920) to the screen,
// blending between fitting the width and fitting the height by `match` (0 = width,
// 1 = height) in log space. Canvases draw and take taps by `sortOrder` (higher on top);
// inside one, later children draw over earlier ones.
class UiCanvas final : public ComponentOf<UiCanvas> {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float match = 0.5f;
    int sortOrder = UiLayer::SCREENS;
    // Screens wider than this width / height lay the canvas out in a column of that shape in
    // their middle, so a portrait layout stays one on a landscape page; 0: the whole screen.
    float maxAspect = 0.0f;
    // When set, the reference units across the screen's shorter side: the scale is that side
    // divided by this on every shape (a portrait phone and the same phone turned keep the
    // sizes of things), the canvas spans the whole width, and match and maxAspect do nothing.
    float shortSide = 0.0f;
    // With a short side: at most this many dp (CSS px on a page) per reference unit, so a large
    // screen gets more room instead of larger buttons; 0: no cap.
    float maxDpPerUnit = 0.0f;

    // The screen in pixels; the front end sets it each frame.
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 ScreenSize() const { return screen_; }
    // A strip along the bottom of the screen (pixels) the canvas keeps free: the kit's banner.
    // The scale stays the screen's.
    void SetBottomInset(float pixels) { bottomInset_ = pixels; }
    // Screen pixels per dp (CSS px on a page); the front end sets it with the screen. Until it
    // is set the dp cap does nothing.
    void SetPixelsPerDp(float pixels) { pixelsPerDp_ = pixels > 0 ? pixels : 0.0f; }
    // 0 until the front end has set it.
    float PixelsPerDp() const { return pixelsPerDp_; }
    float BottomInset() const { return bottomInset_; }
    // Whether the layout is a wide one: the part it lays out in is wider than tall.
    bool Wide() const;
    // The part of the screen the canvas lays out in, in pixels.
    Rect Area() const;
    // Screen pixels per reference unit.
    float Scale() const;
    // The canvas's own rectangle in reference units (the screen divided by the scale).
    Vec2 Size() const;
    UiMatrix RootMatrix() const;

    // Lays out the whole tree under the canvas's object (active objects only).
    void Layout();
    // Appends the canvas's visible elements to the batch (lays out first).
    void Draw(const UiAtlas& atlas, SpriteBatch& batch);

    // Every canvas of the scene whose object is active, lowest sortOrder first (stable
    // for equal orders: creation order). Reuses `out`'s storage.
    static void Collect(const Scene& scene, std::vector<UiCanvas*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 screen_{1080.0f, 1920.0f};
    float bottomInset_ = 0.0f;
    float pixelsPerDp_ = 0.0f;
    std::uint64_t order_ = 0;  // when it was enabled, for equal sort orders
};

}  // namespace engine
