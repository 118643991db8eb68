// The floor for the page's start-up time: the smallest WebGL2 page built the way the game
// is (same toolchain, same build type), which clears its canvas and marks itself ready on
// its first frame, as the game does on its first interactive one.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

EM_BOOL Frame(double, void*) {
    static bool first = true;
    glClearColor(0.55f, 0.78f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (first) {
        first = false;
        EM_ASM({ window.tumble.markReady(); });
    }
    return EM_TRUE;
}

}  // namespace

int main() {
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
