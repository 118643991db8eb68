#pragma once

namespace engine {

// Which frames are drawn: every frame while what the screen shows changes and for a short
// grace after the last change, then only a frame that differs from the one on the screen.
// While quiet the game still steps (its timers run in game time) but a slow tick will do
// instead of the display's rate; any change draws on the frame that sees it.
class DrawPacer {
public:
    static constexpr double GRACE_SECONDS = 0.5;

    // Something the frame's data does not show changed (input, a resize, the GL context):
    // the next frame is drawn and the grace starts again.
    void Invalidate() { invalid_ = true; }
    // The frame at `now` (seconds on the frame clock); `changed`: it differs from the last
    // one drawn. Returns whether to draw it.
    bool Decide(bool changed, double now);
    // Nothing changed for the grace: no frame needs the display's rate.
    bool Quiet(double now) const { return !invalid_ && now - lastChange_ >= GRACE_SECONDS; }
    long FramesDrawn() const { return drawn_; }

private:
    bool invalid_ = true;  // the first frame is always drawn
    double lastChange_ = 0.0;
    long drawn_ = 0;
};

}  // namespace engine
