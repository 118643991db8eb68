#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/WindowFit.hpp"

namespace engine::platform {

enum class Key { Unknown, Left, Right, Up, Down, Escape };

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind;
    int finger;          // 0 for the mouse
    glm::vec2 position;  // framebuffer pixels, origin top-left
};

struct FrameInfo {
    float dt;           // seconds since the previous frame
    int width, height;  // framebuffer pixels
    float pixelsPerDp;  // framebuffer pixels per density-independent pixel
};

// What a front end implements; the platform layer owns the window or canvas, the GL
// context and the loop, and calls these on the frame thread.
class IApp {
public:
    virtual ~IApp() = default;
    // The display is there and the window is about to open: work that needs no window may
    // start beside it. Not called when there is no display.
    virtual void OnDisplay() {}
    // Called once the GL context is current; false ends the run.
    virtual bool OnInit(int width, int height, float pixelsPerDp) = 0;
    virtual void OnPointer(const PointerEvent& event) = 0;
    virtual void OnKey(Key key, bool down) = 0;
    // Steps and draws one frame. Return false to stop (the desktop window closes).
    virtual bool OnFrame(const FrameInfo& frame) = 0;
    // Whether the last OnFrame drew; false: the screen still shows the frame before, and
    // nothing is handed to the window.
    virtual bool Drew() const { return true; }
    // Nothing on the screen moves: the next frame may wait for input or a slow tick instead
    // of the display's rate (the game's timers still run in game time).
    virtual bool Quiet() const { return false; }
    // The window lost what it showed (uncovered, restored): the next frame must draw.
    virtual void OnExposed() {}
    // The frame OnFrame drew has been handed to the window (swapped) or the page.
    virtual void OnShown() {}
    virtual void OnShutdown() {}
};

struct WindowConfig {
    std::string title = "Tumbletile";
    // The window's size in screen coordinates; 0 x 0: fitted to the screen's work area, at
    // `remembered` when that is set (OpeningWindowSize), so it never opens larger than the screen.
    int width = 0;
    int height = 0;
    WindowSize remembered;
    bool visible = true;
    int targetFps = 60;
    // Told the window's size as it closes when the player changed it, in the units
    // `remembered` takes.
    std::function<void(WindowSize)> onClose;
};

// How often a quiet app is stepped: often enough that a timer's change shows at once to the
// eye, seldom enough that a still screen costs next to nothing.
constexpr double QUIET_TICK_SECONDS = 0.05;

// Runs the app until it asks to stop or the window closes; returns the exit code.
// On the web it returns at once and the browser drives the frames.
int RunApp(IApp& app, const WindowConfig& config);

}  // namespace engine::platform
