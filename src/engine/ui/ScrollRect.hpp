#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectId.hpp"

namespace engine {

class RectTransform;

// A vertical scroll view. Its own element is the viewport (give it a RectMask to clip);
// `content` is the element that moves, by its anchored position's y (y down: scrolling
// towards the end raises y). A finger that goes down over the viewport drags the content
// once it has travelled `dragThreshold` pixels, and a drag never clicks a button under
// it. Let go, the content glides on with the speed it had and slows by `decelerationRate`
// per second; past either end it is pulled back (elastic) within `elasticity` seconds.
// Content may also be moved by its anchored position or a tween at any time.
class ScrollRect : public ComponentOf<ScrollRect> {
public:
    ScrollRect() { ReceiveUpdates(); }

    ObjectId content;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float elasticity = 0.1f;
    float dragThreshold = 20.0f;  // screen pixels

    // The content's scroll position in reference units (0 = top) and its bounds.
    float ScrollY() const;
    float MaxScrollY() const;
    float Velocity() const { return velocity_; }
    bool Dragging() const { return dragging_; }
    void StopMovement() { velocity_ = 0.0f; }

    // Pointer routing from the event system (screen pixels).
    void BeginDrag(Vec2 screen);
    void Drag(Vec2 screen);
    void EndDrag();

protected:
    void Update(float dt) override;

private:
    RectTransform* Content() const;
    float PixelsPerUnit() const;

    bool dragging_ = false;
    bool releasing_ = false;  // let go since the last frame
    float velocity_ = 0.0f;   // reference units per second
    float lastPointerY_ = 0.0f;
    float dragStartY_ = 0.0f;
    float dragStartContentY_ = 0.0f;
    float pendingDrag_ = 0.0f;
};

}  // namespace engine
