#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/SpriteBatch.hpp"

namespace engine {

class Button;
class RectTransform;
class Scene;
class ScrollRect;
class UiCanvas;

// One element of the interface as tools see it (the read-only state hook).
struct UiWidget {
    std::string path;  // "MainScreen/shopButton": names from the canvas root's child down (unnamed ones left out)
    Rect rect;         // screen pixels
    std::string text;
    std::string sprite;
    bool interactable = false;
};

// Routes pointers to the interface of a scene, top-down over every active canvas.
//
// The one hit test serves taps and the swipes' "over an interface element" test: the
// topmost raycast target under the point (an image, a text that asks, a scroll view), skipping
// inactive objects, subtrees under a CanvasGroup with blocksRaycasts false and parts
// clipped away by a RectMask. A finger that goes down on a button presses it; lifting it
// over the same button clicks; moving it past a scroll view's drag threshold turns the
// press into a drag, and a cancel drops it. At most one button clicks per frame, and a
// button pressed by one finger ignores the others. Hit tests lay the canvases out first,
// so they see every change made since the last frame.
class UiEventSystem {
public:
    explicit UiEventSystem(Scene& scene);

    // The topmost raycast target under the point, or null.
    RectTransform* HitTest(Vec2 screen);
    bool IsPointerOverUi(Vec2 screen) { return HitTest(screen) != nullptr; }

    // True when the pointer went down over the interface.
    bool PointerDown(int finger, Vec2 screen);
    void PointerMove(int finger, Vec2 screen);
    void PointerUp(int finger, Vec2 screen);
    void PointerCancel(int finger);

    // Every visible element that takes taps or shows text, topmost last. Allocates.
    std::vector<UiWidget> Widgets();

private:
    struct Press {
        int finger = -1;
        ComponentHandle<Button> button;
        ComponentHandle<ScrollRect> scroll;
        Vec2 down{0.0f};
        bool dragging = false;
    };
    struct Hit {
        RectTransform* element = nullptr;
        bool interactable = true;  // no CanvasGroup above says otherwise
    };
    Press* Find(int finger);
    void Collect();
    Hit HitAt(Vec2 screen);
    Button* ButtonFor(const Hit& hit) const;
    ScrollRect* ScrollFor(const Hit& hit) const;
    std::uint64_t Frame() const;

    Scene& scene_;
    std::vector<UiCanvas*> canvases_;
    std::array<Press, 5> presses_{};
    std::uint64_t lastClickFrame_ = UINT64_MAX;
};

}  // namespace engine
