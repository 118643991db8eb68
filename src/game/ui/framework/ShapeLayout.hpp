#pragma once
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class UiCanvas;
}

namespace game {

// The shape a screen or popup is laid out for: a page wider than tall, and texts that read
// right to left (their rows are mirrored).
struct LayoutShape {
    bool wide = false;
    bool rightToLeft = false;
    engine::Vec2 size{0.0f};  // the canvas's room in reference units
    bool operator==(const LayoutShape&) const = default;
};

// Runs `arrange` on its element's layout for the shape of the canvas above it and the text
// language's direction: when it is enabled and whenever the canvas's room changes (a page
// turned or resized), so elements (and their slides) move to their places before they are
// seen.
class ShapeLayout : public engine::ComponentOf<ShapeLayout> {
public:
    ShapeLayout() { ReceiveUpdates(); }

    std::function<void(LayoutShape)> arrange;

    // Arranges now if the shape changed; `force` arranges anyway (a new language).
    void Refresh(bool force = false);
    const LayoutShape& Applied() const { return applied_; }

protected:
    void OnEnable() override { Refresh(true); }
    void Update(float) override { Refresh(); }

private:
    const engine::UiCanvas* Canvas() const;

    LayoutShape applied_;
    bool arranged_ = false;
};

}  // namespace game
