#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteBatch.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiAtlas.hpp"

namespace engine {

// One interface element: a layout rectangle with an optional image, text and button.
class UiElement {
public:
    explicit UiElement(std::string elementName) : name(std::move(elementName)) {}

    std::string name;
    RectLayout rect;
    bool active = true;

    // Image: a sprite of the atlas (sliced when it has a border), tinted.
    bool hasImage = false;
    std::string sprite = "white";
    glm::vec4 color{1, 1, 1, 1};
    // Whether a touch on it counts as over the interface (and cannot start a swipe).
    bool raycastTarget = false;

    // Text, drawn over the image.
    bool hasText = false;
    std::string text;
    TextStyle textStyle;

    // Button: pressed while a finger that went down on it stays down; a release over it clicks.
    std::function<void()> onClick;
    bool interactable = true;
    bool pressed = false;
    glm::vec4 pressedTint{0.82f, 0.82f, 0.86f, 1.0f};

    UiElement& AddChild(std::string childName);
    UiElement* Find(std::string_view path);
    const std::vector<std::unique_ptr<UiElement>>& Children() const { return children_; }
    const Rect& ScreenRect() const { return screenRect_; }

private:
    friend class Canvas;
    std::vector<std::unique_ptr<UiElement>> children_;
    Rect screenRect_;
};

// The interface root: scales a 1080 x 1920 reference layout to the screen, blending
// between fitting the width and the height by `match` (0 = width, 1 = height) in log space.
class Canvas {
public:
    explicit Canvas(Vec2 referenceResolution = {1080.0f, 1920.0f}, float match = 0.5f);

    UiElement& Root() { return root_; }
    const UiElement& Root() const { return root_; }
    float Scale() const { return scale_; }

    void Layout(int width, int height);
    void Draw(const UiAtlas& atlas, SpriteBatch& batch) const;

    // The topmost active raycast target under the point, or null.
    UiElement* Hit(Vec2 point);

private:
    static void LayoutTree(UiElement& e, const Rect& parent, float scale);

    Vec2 reference_;
    float match_;
    float scale_ = 1.0f;
    UiElement root_{"Canvas"};
};

// Routes pointers to buttons and answers whether a point is over the interface.
class EventDispatcher {
public:
    explicit EventDispatcher(Canvas& canvas) : canvas_(canvas) {}

    bool IsPointerOverUi(Vec2 point) { return canvas_.Hit(point) != nullptr; }
    // Returns true when the pointer went down over the interface.
    bool PointerDown(int finger, Vec2 point);
    void PointerUp(int finger, Vec2 point);
    void PointerCancel(int finger);

private:
    Canvas& canvas_;
    struct Press {
        int finger = -1;
        UiElement* element = nullptr;
    };
    Press presses_[5];
};

}  // namespace engine
