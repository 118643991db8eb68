#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/platform/App.hpp"

namespace engine::platform {
namespace {

constexpr const char* CANVAS = "#canvas";

struct PageState {
    IApp* app = nullptr;
    double lastTime = 0;
    bool mouseDown = false;
    bool audioResumed = false;
    float dpr = 1;
    int width = 0, height = 0;
};
PageState page;

// Browsers keep audio suspended until the first touch, click or key of the player.
void ResumeAudioOnGesture() {
    if (page.audioResumed) return;
    page.audioResumed = true;
    EM_ASM({
        if (typeof AL != 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx && c.audioCtx.state != 'running') c.audioCtx.resume();
            }
        }
    });
}

void ResizeCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(CANVAS, &cssW, &cssH);
    page.dpr = static_cast<float>(emscripten_get_device_pixel_ratio());
    const int w = std::max(1, static_cast<int>(cssW * page.dpr + 0.5));
    const int h = std::max(1, static_cast<int>(cssH * page.dpr + 0.5));
    if (w != page.width || h != page.height) {
        page.width = w;
        page.height = h;
        emscripten_set_canvas_element_size(CANVAS, w, h);
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    PointerEvent::Kind kind = PointerEvent::Kind::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        kind = PointerEvent::Kind::Down;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        kind = PointerEvent::Kind::Up;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        kind = PointerEvent::Kind::Cancel;
    if (kind == PointerEvent::Kind::Up) ResumeAudioOnGesture();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        page.app->OnPointer({kind,
                             static_cast<int>(t.identifier),
                             {static_cast<float>(t.targetX) * page.dpr, static_cast<float>(t.targetY) * page.dpr}});
    }
    return EM_TRUE;  // no page scrolling, no synthetic mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    PointerEvent::Kind kind;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        page.mouseDown = true;
        kind = PointerEvent::Kind::Down;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (!page.mouseDown) return EM_FALSE;
        page.mouseDown = false;
        kind = PointerEvent::Kind::Up;
        ResumeAudioOnGesture();
    } else {
        if (!page.mouseDown) return EM_FALSE;
        kind = PointerEvent::Kind::Move;
    }
    page.app->OnPointer(
        {kind, 0, {static_cast<float>(e->targetX) * page.dpr, static_cast<float>(e->targetY) * page.dpr}});
    return EM_TRUE;
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_TRUE;
    const std::string_view code = e->code;
    Key key = Key::Unknown;
    if (code == "ArrowLeft" || code == "KeyA")
        key = Key::Left;
    else if (code == "ArrowRight" || code == "KeyD")
        key = Key::Right;
    else if (code == "ArrowUp" || code == "KeyW")
        key = Key::Up;
    else if (code == "ArrowDown" || code == "KeyS")
        key = Key::Down;
    else if (code == "Escape")
        key = Key::Escape;
    if (key == Key::Unknown) return EM_FALSE;
    ResumeAudioOnGesture();
    page.app->OnKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

void Frame(void*) {
    const double now = emscripten_performance_now();
    const float dt = std::min(static_cast<float>((now - page.lastTime) / 1000.0), 0.1f);
    page.lastTime = now;
    ResizeCanvas();
    page.app->OnFrame({dt, page.width, page.height, page.dpr});
}

}  // namespace

int RunApp(IApp& app, const WindowConfig&) {
    page.app = &app;
    ResizeCanvas();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_TRUE;
    attrs.premultipliedAlpha = EM_TRUE;
    // Lets the page's tests read the canvas back after a frame was shown.
    attrs.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(CANVAS, &attrs);
    if (ctx <= 0) {
        Log::Error("this browser has no WebGL2");
        EM_ASM({
            if (window.tumbleShowError) window.tumbleShowError('This browser has no WebGL2.');
        });
        return 1;
    }
    emscripten_webgl_make_context_current(ctx);
    if (!app.OnInit(page.width, page.height, page.dpr)) return 1;

    emscripten_set_touchstart_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(CANVAS, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyEvent);

    page.lastTime = emscripten_performance_now();
    // The browser paces the frames (requestAnimationFrame, the display's rate).
    emscripten_set_main_loop_arg(Frame, nullptr, 0, EM_FALSE);
    return 0;
}

}  // namespace engine::platform
