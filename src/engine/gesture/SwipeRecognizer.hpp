#pragma once
#include <array>
#include <functional>

#include "engine/gesture/Gesture.hpp"

namespace engine {

// Turns pointer and key input into the gesture layer's swipe reports.
//
// One stroke of a finger (or one drag of the mouse) is one swipe, whatever its length or
// speed: a Start and a single Swipe report once the stroke's direction is known, and an
// End report when the finger lifts. A new swipe needs the finger to lift first.
//
// The direction is that of the stroke's chord (from where the finger went down to where it
// is now), so a curved thumb arc counts in its dominant direction. The swipe is reported
// as soon as the chord is `minDistanceDp` long and lies within `clearAngleDegrees` of an
// axis; a chord further off the axis waits for `sureDistanceDp` of travel or for the lift,
// and then counts along its dominant axis unless it lies within `diagonalDeadZoneDegrees`
// of a diagonal, which is reported as a diagonal. Distances are in density-independent
// pixels, so a swipe is the same length of finger on every screen.
// A key press is a whole swipe at once: Start, Swipe and End.
class SwipeRecognizer {
public:
    struct Settings {
        float minDistanceDp = 22.0f;
        float sureDistanceDp = 66.0f;
        float clearAngleDegrees = 30.0f;
        float diagonalDeadZoneDegrees = 8.0f;
    };

    using Report = std::function<void(const Gesture&)>;

    SwipeRecognizer();
    explicit SwipeRecognizer(Settings settings);

    // Whether a screen position lies over an interface element (the event dispatcher).
    void SetOverUiTest(std::function<bool(Vec2)> test) { overUi_ = std::move(test); }
    void SetPixelsPerDp(float pixelsPerDp) { pixelsPerDp_ = pixelsPerDp > 0 ? pixelsPerDp : 1.0f; }
    // Where the reports go; by default the Gestures events.
    void SetReport(Report report) { report_ = std::move(report); }

    void PointerDown(int finger, Vec2 position);
    void PointerMove(int finger, Vec2 position);
    void PointerUp(int finger, Vec2 position);
    void PointerCancel(int finger);
    void KeySwipe(SwipeDirection direction, Vec2 position);

    // The direction of a screen delta (y grows downwards) by its dominant axis; a delta
    // within `deadZoneDegrees` of a diagonal is that diagonal; a zero delta is None.
    static SwipeDirection Classify(Vec2 delta, float deadZoneDegrees);
    // Degrees between a delta and the nearest screen axis, 0 .. 45.
    static float DegreesOffAxis(Vec2 delta);

private:
    struct Track {
        bool down = false;
        bool reported = false;  // this stroke's one swipe is out
        bool overUi = false;
        int id = 0;
        Vec2 start{0};
    };
    Track* Find(int finger);
    int IndexOf(const Track& track) const;
    void Emit(GesturePhase phase, SwipeDirection direction, const Track& track, Vec2 position);
    void ReportSwipe(Track& track, SwipeDirection direction, Vec2 position);

    Settings settings_;
    float pixelsPerDp_ = 1.0f;
    std::function<bool(Vec2)> overUi_;
    Report report_;
    std::array<Track, 5> tracks_{};  // fingers beyond five are ignored
};

}  // namespace engine
