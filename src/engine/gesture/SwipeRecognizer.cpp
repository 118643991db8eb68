#include "engine/gesture/SwipeRecognizer.hpp"

#include <cmath>

namespace engine {

SwipeRecognizer::SwipeRecognizer() : SwipeRecognizer(Settings{}) {}

SwipeRecognizer::SwipeRecognizer(Settings settings) : settings_(settings) {}

SwipeDirection SwipeRecognizer::Classify(Vec2 d, float ratio) {
    const float ax = std::abs(d.x), ay = std::abs(d.y);
    if (ax == 0.0f && ay == 0.0f) return SwipeDirection::None;
    // Screen y grows downwards.
    if (ax >= ay * ratio) return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    if (ay >= ax * ratio) return d.y > 0 ? SwipeDirection::Down : SwipeDirection::Up;
    if (d.y < 0) return d.x > 0 ? SwipeDirection::UpRight : SwipeDirection::UpLeft;
    return d.x > 0 ? SwipeDirection::DownRight : SwipeDirection::DownLeft;
}

SwipeRecognizer::Track* SwipeRecognizer::Find(int finger) {
    for (auto& t : tracks_)
        if (t.down && t.id == finger) return &t;
    return nullptr;
}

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

void SwipeRecognizer::PointerDown(int finger, Vec2 position) {
    if (Track* old = Find(finger)) old->down = false;  // a lost "up": start over
    for (auto& t : tracks_) {
        if (t.down) continue;
        t = Track{true, false, overUi_ ? overUi_(position) : false, finger, position, position};
        return;
    }
}

void SwipeRecognizer::PointerMove(int finger, Vec2 position) {
    Track* t = Find(finger);
    if (!t) return;
    const float minPx = settings_.minDistanceDp * pixelsPerDp_;
    const Vec2 delta = position - t->anchor;
    if (glm::length(delta) < minPx) return;
    const SwipeDirection dir = Classify(delta, settings_.straightRatio);
    t->anchor = position;
    if (!t->swiping) {
        t->swiping = true;
        Emit(GesturePhase::Start, dir, *t, position);
    }
    Emit(GesturePhase::Swipe, dir, *t, position);
}

void SwipeRecognizer::PointerUp(int finger, Vec2 position) {
    Track* t = Find(finger);
    if (!t) return;
    PointerMove(finger, position);  // the last stretch may complete a swipe
    if (t->swiping) Emit(GesturePhase::End, Classify(position - t->start, settings_.straightRatio), *t, position);
    t->down = false;
}

void SwipeRecognizer::PointerCancel(int finger) {
    if (Track* t = Find(finger)) {
        if (t->swiping) Emit(GesturePhase::End, SwipeDirection::None, *t, t->anchor);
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
