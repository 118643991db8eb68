// The floor for the page's start-up time: the smallest WebGL2 page built the way the game
// is (same toolchain, same build type), which clears its canvas and marks itself ready on
// its first frame, as the game does on its first interactive one.
// Loaded as floor-waits.html it keeps the waits every start of the game makes whatever its
// code, and marks itself ready after them: the kit checks its stages at once and then every
// 0.1 s, reporting ready on the check after the first; the loading screen then waits one
// frame before it loads "Main"; the main screen shows one frame after that scene starts.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

constexpr double KIT_CHECK_MS = 100.0;

bool waits = false;
double kitStartedAt = -1.0;  // the kit's first check, on the first frame
int framesSinceKitReady = -1;

// True on the frame the page counts as interactive.
bool Interactive(double now) {
    if (!waits) return true;
    if (kitStartedAt < 0.0) {
        kitStartedAt = now;
        return false;
    }
    if (framesSinceKitReady < 0) {
        if (now - kitStartedAt >= KIT_CHECK_MS) framesSinceKitReady = 0;
        return false;
    }
    return ++framesSinceKitReady == 2;  // one frame waited, then "Main"'s first frame
}

EM_BOOL Frame(double now, void*) {
    static bool ready = false;
    glClearColor(0.55f, 0.78f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!ready && Interactive(now)) {
        ready = true;
        EM_ASM({ window.tumble.markReady(); });
    }
    return EM_TRUE;
}

}  // namespace

int main() {
    waits = EM_ASM_INT({ return window['tumble']['waits'] ? 1 : 0; }) != 0;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    if (ctx <= 0) return 1;
    emscripten_webgl_make_context_current(ctx);
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}
