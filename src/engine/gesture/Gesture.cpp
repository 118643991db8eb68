/*
 * Holds the three swipe events as function-local statics, each built on first use and shared by
 * its callers.
 */
#include "engine/gesture/Gesture.hpp"

namespace engine {

Event<const Gesture&>& Gestures::OnSwipeStart() {
    static Event<const Gesture&> e;
    return e;
}
Event<const Gesture&>& Gestures::OnSwipe() {
    static Event<const Gesture&> e;
    return e;
}
Event<const Gesture&>& Gestures::OnSwipeEnd() {
    static Event<const Gesture&> e;
    return e;
}

}  // namespace engine
