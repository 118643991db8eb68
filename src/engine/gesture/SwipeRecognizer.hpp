#pragma once
#include <array>
#include <functional>

#include "engine/gesture/Gesture.hpp"

namespace engine {

// Turns pointer and key input into the gesture layer's swipe reports.
//
// A finger that travels `minDistanceDp` from where it went down starts a swipe: a Start
// and a Swipe report with the direction of that travel. Each further stretch of the same
// length reports another Swipe (so a long drag keeps rolling), and lifting the finger ends
// the swipe with an End report in the direction of the whole drag. Distances are in
// density-independent pixels, so a swipe is the same length of finger on every screen.
// A key press is a whole swipe at once: Start, Swipe and End.
class SwipeRecognizer {
public:
    struct Settings {
        float minDistanceDp = 22.0f;
        // A move counts as straight when its long side is this many times its short
        // side (about 34 degrees off the axis); otherwise it is a diagonal.
        float straightRatio = 1.5f;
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

    static SwipeDirection Classify(Vec2 delta, float straightRatio);

private:
    struct Track {
        bool down = false;
        bool swiping = false;
        bool overUi = false;
        int id = 0;
        Vec2 start{0}, anchor{0};
    };
    Track* Find(int finger);
    int IndexOf(const Track& track) const;
    void Emit(GesturePhase phase, SwipeDirection direction, const Track& track, Vec2 position);

    Settings settings_;
    float pixelsPerDp_ = 1.0f;
    std::function<bool(Vec2)> overUi_;
    Report report_;
    std::array<Track, 5> tracks_{};  // fingers beyond five are ignored
};

}  // namespace engine
