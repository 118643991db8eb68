/*
 * Opens a GLFW window with an OpenGL ES 3 context and drives an IApp in it until the window closes
 * or the app stops. RunApp does the whole run on the calling thread: GLFW's callbacks find the app
 * through the window's user pointer and turn input into the engine's keys and framebuffer-pixel
 * pointer events. Each pass of the loop takes in events, steps the app, swaps only when something
 * was drawn and sleeps off what is left of the frame's time.
 */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/StartMarks.hpp"
#include "engine/platform/App.hpp"

namespace engine::platform {
namespace {

// Arrows and WASD give the same directions; GLFW key codes name positions on a US keyboard, so the
// four letters stay together on other layouts. Unknown tells the key callback to drop the key.
Key MapKey(int key) {
    switch (key) {
        case GLFW_KEY_LEFT:
        case GLFW_KEY_A:
            return Key::Left;
        case GLFW_KEY_RIGHT:
        case GLFW_KEY_D:
            return Key::Right;
        case GLFW_KEY_UP:
        case GLFW_KEY_W:
            return Key::Up;
        case GLFW_KEY_DOWN:
        case GLFW_KEY_S:
            return Key::Down;
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        default:
            return Key::Unknown;
    }
}

// Lives on RunApp's stack and is reached by the callbacks through the window's user pointer, so
// the window must be destroyed before RunApp returns.
struct WindowState {
    IApp* app = nullptr;
    // Set by the left button's callback; cursor moves reach the app only while it is true.
    bool mouseDown = false;
};

// GLFW gives the cursor in screen coordinates, which differ from pixels on dense displays: in an
// 800-wide window with a 1600-wide framebuffer, x = 100 becomes 200. The max keeps a zero-sized
// window from dividing by zero.
glm::vec2 CursorInPixels(GLFWwindow* window, double x, double y) {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    return {static_cast<float>(x) * static_cast<float>(fw) / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(y) * static_cast<float>(fh) / static_cast<float>(std::max(wh, 1))};
}

// Takes the larger of the two ratios: 1600 pixels over 800 units with scale 1 gives 2, while equal
// sizes with a content scale of 1.5 give 1.5.
float PixelsPerDp(GLFWwindow* window) {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    float sx = 1, sy = 1;
    glfwGetWindowContentScale(window, &sx, &sy);
    // Either the framebuffer is denser than the window (retina) or the desktop asks for
    // larger content (X11 dpi): never both at once.
    return std::max(static_cast<float>(fw) / static_cast<float>(std::max(ww, 1)), sx);
}

// The size to ask GLFW for: fitted to the primary monitor's work area. Sizes are kept
// without the monitor's content scale, which GLFW applies to a new window by itself.
WindowSize OpeningSize(const WindowConfig& config, float& contentScale) {
    contentScale = 1.0f;
    if (config.width > 0 && config.height > 0) return {config.width, config.height};
    // Without a primary monitor the area keeps its default value, and OpeningWindowSize has to
    // choose from that.
    WindowSize area;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        int x = 0, y = 0;
        glfwGetMonitorWorkarea(monitor, &x, &y, &area.width, &area.height);
        float sx = 1, sy = 1;
        glfwGetMonitorContentScale(monitor, &sx, &sy);
        contentScale = std::max(sy, 1.0f);
        // A work area of 2880 x 1620 at scale 1.5 becomes 1920 x 1080, since GLFW multiplies the
        // new window's size by the scale again.
        area = {static_cast<int>(static_cast<float>(area.width) / contentScale),
                static_cast<int>(static_cast<float>(area.height) / contentScale)};
    }
    return OpeningWindowSize(config.remembered, area);
}

}  // namespace

int RunApp(IApp& app, const WindowConfig& config) {
    // One line for a failed start, naming what the window system said.
    if (!glfwInit()) {
        // glfwGetError leaves this null when it has nothing recorded, hence the fallback text.
        const char* why = nullptr;
        glfwGetError(&why);
        Log::Errorf("cannot open a window: {}", why ? why : "no display");
        return 1;
    }
    StartMarks::Mark("display");
    app.OnDisplay();
    // Hints apply to the next glfwCreateWindow only, so all of them have to be set before it.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // No multisampling in the window itself: it comes sooner, and the renderer draws
    // multisampled from the second frame on.
    glfwWindowHint(GLFW_SAMPLES, 0);
    float contentScale = 1.0f;
    const WindowSize opening = OpeningSize(config, contentScale);
    GLFWwindow* window = glfwCreateWindow(opening.width, opening.height, config.title.c_str(), nullptr, nullptr);
    if (!window) {
        const char* why = nullptr;
        glfwGetError(&why);
        Log::Errorf("cannot create an OpenGL ES 3 window: {}", why ? why : "no reason given");
        glfwTerminate();
        return 1;
    }
    // Installed only now, so a failure to start is logged once, by the branches above.
    glfwSetErrorCallback([](int code, const char* text) { Log::Errorf("window error {}: {}", code, text); });
    StartMarks::Mark("window");
    // Read back because GLFW may have scaled the size asked for; the close compares against this
    // to see whether the player resized.
    int openedWidth = 0, openedHeight = 0;
    glfwGetWindowSize(window, &openedWidth, &openedHeight);
    glfwMakeContextCurrent(window);
    // Acts on the current context, so it must follow glfwMakeContextCurrent.
    glfwSwapInterval(1);
    StartMarks::Mark("context");

    WindowState state{&app};
    glfwSetWindowUserPointer(window, &state);
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
        auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
        // A held key gives the app one down and one up, without repeats in between.
        if (action == GLFW_REPEAT) return;
        const Key k = MapKey(key);
        if (k != Key::Unknown) s->app->OnKey(k, action == GLFW_PRESS);
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
        double x = 0, y = 0;
        // The button callback carries no position, so the cursor is asked for here.
        glfwGetCursorPos(w, &x, &y);
        s->mouseDown = action == GLFW_PRESS;
        s->app->OnPointer(
            {s->mouseDown ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, CursorInPixels(w, x, y)});
    });
    glfwSetWindowRefreshCallback(
        window, [](GLFWwindow* w) { static_cast<WindowState*>(glfwGetWindowUserPointer(w))->app->OnExposed(); });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
        if (s->mouseDown) s->app->OnPointer({PointerEvent::Kind::Move, 0, CursorInPixels(w, x, y)});
    });

    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window, &fw, &fh);
    int code = 0;
    // A failed OnInit skips the loop but still goes through OnShutdown and the teardown below.
    if (!app.OnInit(fw, fh, PixelsPerDp(window))) {
        code = 1;
    } else {
        using Clock = std::chrono::steady_clock;
        // 60 frames a second gives about 16.7 ms; the max keeps a target of 0 from dividing by
        // zero.
        const auto frameBudget = std::chrono::duration<double>(1.0 / std::max(config.targetFps, 1));
        auto previous = Clock::now();
        while (!glfwWindowShouldClose(window)) {
            // A quiet game waits for input or its slow tick; otherwise the display paces it.
            if (app.Quiet())
                glfwWaitEventsTimeout(QUIET_TICK_SECONDS);
            else
                glfwPollEvents();
            // Taken after the wait, so a quiet tick of 0.05 s is counted in dt and stays under the
            // cap below.
            const auto now = Clock::now();
            // A long stall (a dragged window, a debugger) must not fast-forward the game.
            const float dt = std::min(std::chrono::duration<float>(now - previous).count(), 0.1f);
            previous = now;
            glfwGetFramebufferSize(window, &fw, &fh);
            // A minimised window can have a 0 x 0 framebuffer: the app is not stepped then, and
            // since `previous` has moved on, the gap is not made up later.
            if (fw > 0 && fh > 0) {
                if (!app.OnFrame({dt, fw, fh, PixelsPerDp(window)})) break;
                if (app.Drew()) {
                    glfwSwapBuffers(window);
                    app.OnShown();
                }
            }
            // Swap intervals are not honoured everywhere (virtual displays): cap the rate.
            const auto spent = Clock::now() - now;
            // A frame that took 5 ms sleeps about 11.7 ms at 60 fps. A quiet app skips this
            // because it waits for events instead, where input wakes it at once.
            if (spent < frameBudget && !app.Quiet()) std::this_thread::sleep_for(frameBudget - spent);
        }
    }
    // Runs before the window goes, while the context is still current, so the app can still free
    // its GL objects.
    app.OnShutdown();
    if (config.onClose) {
        int ww = 0, wh = 0;
        glfwGetWindowSize(window, &ww, &wh);
        // Only a real change is reported, in units free of the content scale: 1500 wide at scale
        // 1.5 is remembered as 1000.
        if (ww > 0 && wh > 0 && (ww != openedWidth || wh != openedHeight))
            config.onClose({static_cast<int>(std::lround(static_cast<float>(ww) / contentScale)),
                            static_cast<int>(std::lround(static_cast<float>(wh) / contentScale))});
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return code;
}

}  // namespace engine::platform
