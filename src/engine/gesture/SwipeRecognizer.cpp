/*
 * Follows up to five fingers and turns a stroke into a Start, a Swipe and an End. PointerDown
 * fills a free Track; PointerMove and PointerUp find it by finger id, measure the chord from its
 * start and pass a decided direction through ReportSwipe to Emit, which hands it to the installed
 * report function or else to the Gestures events. KeySwipe uses no Track and sends its three
 * phases itself. Input for a finger without a Track is ignored.
 */
#include "engine/gesture/SwipeRecognizer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

SwipeRecognizer::SwipeRecognizer() : SwipeRecognizer(Settings{}) {}

SwipeRecognizer::SwipeRecognizer(Settings settings) : settings_(settings) {}

float SwipeRecognizer::DegreesOffAxis(Vec2 d) {
    const float ax = std::abs(d.x), ay = std::abs(d.y);
    if (ax == 0.0f && ay == 0.0f) return 0.0f;
    // Smaller over larger component folds the whole circle into 0 to 45: (30, -10) gives atan2(10,
    // 30), about 18.4 degrees.
    return glm::degrees(std::atan2(std::min(ax, ay), std::max(ax, ay)));
}

// With a dead zone of 8 the limit is 37 degrees off axis: (30, -10) at 18.4 is Right, (30, -25) at
// 39.8 is UpRight.
SwipeDirection SwipeRecognizer::Classify(Vec2 d, float deadZoneDegrees) {
    const float ax = std::abs(d.x), ay = std::abs(d.y);
    if (ax == 0.0f && ay == 0.0f) return SwipeDirection::None;
    // Screen y grows downwards.
    if (DegreesOffAxis(d) < 45.0f - deadZoneDegrees) {
        if (ax > ay) return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        return d.y > 0 ? SwipeDirection::Down : SwipeDirection::Up;
    }
    if (d.y < 0) return d.x > 0 ? SwipeDirection::UpRight : SwipeDirection::UpLeft;
    return d.x > 0 ? SwipeDirection::DownRight : SwipeDirection::DownLeft;
}

SwipeRecognizer::Track* SwipeRecognizer::Find(int finger) {
    for (auto& t : tracks_)
        if (t.down && t.id == finger) return &t;
    return nullptr;
}

// The track must be an element of tracks_, since the result is its distance from the array's
// start.
int SwipeRecognizer::IndexOf(const Track& track) const {
    // The finger index counts the fingers down before this one, as touch reports do.
    return static_cast<int>(&track - tracks_.data());
}

void SwipeRecognizer::Emit(GesturePhase phase, SwipeDirection direction, const Track& track, Vec2 position) {
    Gesture g;
    g.phase = phase;
    g.direction = direction;
    g.fingerIndex = IndexOf(track);
    g.screenPosition = position;
    g.overUi = track.overUi;
    if (report_) {
        report_(g);
        return;
    }
    switch (phase) {
        case GesturePhase::Start:
            Gestures::OnSwipeStart().Raise(g);
            break;
        case GesturePhase::Swipe:
            Gestures::OnSwipe().Raise(g);
            break;
        case GesturePhase::End:
            Gestures::OnSwipeEnd().Raise(g);
            break;
    }
}

void SwipeRecognizer::ReportSwipe(Track& track, SwipeDirection direction, Vec2 position) {
    // Set before the reports go out, so a move arriving from inside a handler finds the stroke
    // already reported.
    track.reported = true;
    Emit(GesturePhase::Start, direction, track, position);
    Emit(GesturePhase::Swipe, direction, track, position);
}

void SwipeRecognizer::PointerDown(int finger, Vec2 position) {
    if (Track* old = Find(finger)) old->down = false;  // a lost "up": start over
    for (auto& t : tracks_) {
        if (t.down) continue;
        // The interface test runs once, at the touch-down point, and its answer goes with each
        // report of the stroke.
        t = Track{true, false, overUi_ ? overUi_(position) : false, finger, position};
        return;
    }
}

void SwipeRecognizer::PointerMove(int finger, Vec2 position) {
    Track* t = Find(finger);
    if (!t || t->reported) return;
    const Vec2 chord = position - t->start;
    const float length = glm::length(chord);
    if (length < settings_.minDistanceDp * pixelsPerDp_) return;
    const float offAxis = DegreesOffAxis(chord);
    const bool clear = offAxis <= settings_.clearAngleDegrees;
    // At 2 pixels per dp and default settings, a chord 35 degrees off axis is passed over at 44
    // pixels and accepted at 132; one at 40 degrees waits for the lift.
    const bool sure =
        length >= settings_.sureDistanceDp * pixelsPerDp_ && offAxis < 45.0f - settings_.diagonalDeadZoneDegrees;
    if (clear || sure) ReportSwipe(*t, Classify(chord, settings_.diagonalDeadZoneDegrees), position);
}

void SwipeRecognizer::PointerUp(int finger, Vec2 position) {
    Track* t = Find(finger);
    if (!t) return;
    const Vec2 chord = position - t->start;
    // Taken from the full chord, so End can name another direction than Start did if the finger
    // curved after the report.
    const SwipeDirection whole = Classify(chord, settings_.diagonalDeadZoneDegrees);
    // A stroke still undecided at the lift counts by its whole chord (a diagonal included).
    if (!t->reported && glm::length(chord) >= settings_.minDistanceDp * pixelsPerDp_) ReportSwipe(*t, whole, position);
    // Also ends a swipe first reported at the lift just above; a tap too short to report ends
    // silently.
    if (t->reported) Emit(GesturePhase::End, whole, *t, position);
    t->down = false;
}

void SwipeRecognizer::PointerCancel(int finger) {
    if (Track* t = Find(finger)) {
        // A cancel brings no position, so End carries None and the stroke's starting point.
        if (t->reported) Emit(GesturePhase::End, SwipeDirection::None, *t, t->start);
        t->down = false;
    }
}

void SwipeRecognizer::KeySwipe(SwipeDirection direction, Vec2 position) {
    Gesture g;
    g.direction = direction;
    g.fingerIndex = 0;
    g.screenPosition = position;
    g.overUi = false;
    for (GesturePhase phase : {GesturePhase::Start, GesturePhase::Swipe, GesturePhase::End}) {
        g.phase = phase;
        if (report_)
            report_(g);
        else if (phase == GesturePhase::Start)
            Gestures::OnSwipeStart().Raise(g);
        else if (phase == GesturePhase::Swipe)
            Gestures::OnSwipe().Raise(g);
        else
            Gestures::OnSwipeEnd().Raise(g);
    }
}

}  // namespace engine
