#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/StartMarks.hpp"
#include "engine/platform/App.hpp"

namespace engine::platform {
namespace {

constexpr const char* CANVAS = "#canvas";
// Phones with 3 or more device pixels per CSS pixel are drawn at 2: the fill rate of a
// mid-range phone goes to the frame, and the difference is hard to see at arm's length.
constexpr double MAX_PIXEL_RATIO = 2.0;

struct PageState {
    IApp* app = nullptr;
    double lastTime = 0;
    bool mouseDown = false;
    bool audioResumed = false;
    float dpr = 1;
    int width = 0, height = 0;
    // The canvas's place on the page (CSS pixels) and its pixels per CSS pixel: every
    // pointer position is turned into canvas pixels from the page's client coordinates.
    double canvasLeft = 0, canvasTop = 0;
    float scaleX = 1, scaleY = 1;
    // The next frame: an animation frame, or a slow tick (its id) while the app is quiet.
    bool framePending = false;
    long quietTick = 0;
};
PageState page;

// Browsers keep audio suspended until the first touch, click or key of the player. The
// game opens its sound output (WebAudioOutput.cpp) at the first gesture too, which a browser
// may still leave suspended (a touch start is no gesture to it): this goes on until the
// context runs.
void ResumeAudioOnGesture() {
    if (page.audioResumed) return;
    // clang-format off
    page.audioResumed = EM_ASM_INT({
        var a = Module.tumbleAudio;
        if (!a) return 0;
        if (a.ctx.state == 'running') return 1;
        a.ctx.resume();
        return 0;
    }) != 0;
    // clang-format on
}

void ResizeCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(CANVAS, &cssW, &cssH);
    page.dpr = static_cast<float>(std::min(emscripten_get_device_pixel_ratio(), MAX_PIXEL_RATIO));
    const int w = std::max(1, static_cast<int>(cssW * page.dpr + 0.5));
    const int h = std::max(1, static_cast<int>(cssH * page.dpr + 0.5));
    if (w != page.width || h != page.height) {
        page.width = w;
        page.height = h;
        emscripten_set_canvas_element_size(CANVAS, w, h);
    }
    page.canvasLeft = EM_ASM_DOUBLE({ return document.getElementById('canvas').getBoundingClientRect().left; });
    page.canvasTop = EM_ASM_DOUBLE({ return document.getElementById('canvas').getBoundingClientRect().top; });
    page.scaleX = cssW > 0 ? static_cast<float>(page.width / cssW) : page.dpr;
    page.scaleY = cssH > 0 ? static_cast<float>(page.height / cssH) : page.dpr;
}

// A point in the page's client coordinates (CSS pixels), in canvas pixels.
glm::vec2 CanvasPoint(long clientX, long clientY) {
    return {static_cast<float>(static_cast<double>(clientX) - page.canvasLeft) * page.scaleX,
            static_cast<float>(static_cast<double>(clientY) - page.canvasTop) * page.scaleY};
}

void Schedule();

// Input ends a quiet wait at once: what it changes is drawn on the next animation frame.
void Wake() {
    if (page.quietTick == 0) return;
    emscripten_clear_timeout(page.quietTick);
    page.quietTick = 0;
    Schedule();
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
    if (kind == PointerEvent::Kind::Down) ResizeCanvas();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        page.app->OnPointer({kind, static_cast<int>(t.identifier), CanvasPoint(t.clientX, t.clientY)});
    }
    Wake();
    return EM_TRUE;  // no page scrolling, no synthetic mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    PointerEvent::Kind kind;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        ResizeCanvas();  // the page may have moved the canvas since the last frame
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
    // Down comes from the canvas, moves and the release from the whole window (a drag may
    // leave the canvas): all of them are placed by their client coordinates.
    page.app->OnPointer({kind, 0, CanvasPoint(e->clientX, e->clientY)});
    Wake();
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
    Wake();
    return EM_TRUE;
}

void Frame() {
    const double now = emscripten_performance_now();
    const float dt = std::min(static_cast<float>((now - page.lastTime) / 1000.0), 0.1f);
    page.lastTime = now;
    ResizeCanvas();
    page.app->OnFrame({dt, page.width, page.height, page.dpr});
    // The browser shows what the callback drew once it returns; a frame that drew nothing
    // leaves the canvas as it was (its drawing buffer is preserved).
    if (page.app->Drew()) page.app->OnShown();
}

EM_BOOL OnAnimationFrame(double, void*) {
    page.framePending = false;
    Frame();
    Schedule();
    return EM_FALSE;
}

void OnQuietTick(void*) {
    page.quietTick = 0;
    Frame();
    Schedule();
}

// The browser paces the frames (requestAnimationFrame, the display's rate) while anything
// moves; a quiet game is stepped by a slow timer, which asks the page for no frame at all.
void Schedule() {
    if (page.framePending || page.quietTick != 0) return;
    if (page.app->Quiet()) {
        page.quietTick = emscripten_set_timeout(OnQuietTick, QUIET_TICK_SECONDS * 1000.0, nullptr);
    } else {
        page.framePending = true;
        emscripten_request_animation_frame(OnAnimationFrame, nullptr);
    }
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
    // The renderer multisamples from the second frame on; the first comes sooner without.
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // Lets the page's tests read the canvas back after a frame was shown.
    attrs.preserveDrawingBuffer = EM_TRUE;
    // The renderer uses WebGL2 itself and no extension; turning every one on costs the page
    // a round trip to its GPU process each at the start.
    attrs.enableExtensionsByDefault = EM_FALSE;
    StartMarks::Mark("canvas");
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(CANVAS, &attrs);
    if (ctx <= 0) {
        Log::Error("this browser has no WebGL2");
        EM_ASM({
            if (window['tumbleShowError']) window['tumbleShowError']('This browser has no WebGL2.');
        });
        return 1;
    }
    emscripten_webgl_make_context_current(ctx);
    StartMarks::Mark("context");
    if (!app.OnInit(page.width, page.height, page.dpr)) return 1;

    // The canvas fills the page, so touches anywhere on it count. Listeners on the canvas
    // (not the window, whose touch listeners browsers make passive) may cancel the page's
    // scrolling and the mouse events a tap would otherwise fake.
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
    Schedule();
    return 0;
}

}  // namespace engine::platform
