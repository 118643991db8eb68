#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"

namespace engine {

enum class SwipeDirection { None, Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight, Other };

enum class GesturePhase { Start, Swipe, End };

// One report of the gesture layer: a swipe starting, in progress or ending.
struct Gesture {
    GesturePhase phase = GesturePhase::Swipe;
    SwipeDirection direction = SwipeDirection::None;
    int fingerIndex = 0;
    Vec2 screenPosition{0.0f};  // pixels, origin top-left
    bool overUi = false;        // the touch started over an interface element
};

// The gesture layer's reports, raised on the frame thread by the platform's input code.
struct Gestures {
    static Event<const Gesture&>& OnSwipeStart();
    static Event<const Gesture&>& OnSwipe();
    static Event<const Gesture&>& OnSwipeEnd();
};

}  // namespace engine
