// The frame benchmark in WebAssembly: warms the loop up, then prints the CPU per frame in
// the same line as the native benchmark. Run under node: node frame.js [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../frame/FrameLoop.hpp"

int main(int argc, char** argv) {
    long frames = 3000;
    if (argc > 1) {
        char* end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || n < 1 || n > 1000000) {
            std::fprintf(stderr, "frame.js: \"%s\" is not a frame count (1 to 1000000)\n", argv[1]);
            return 2;
        }
        frames = n;
    }
    bench::FrameLoop loop;
    loop.Frames(bench::FrameLoop::WARM_FRAMES);
    loop.ResetFigures();
    loop.Frames(static_cast<int>(frames));
    std::printf("%s\n", loop.Report("wasm").c_str());
    // The level change's worst frame, the median of five changes.
    std::vector<double> worst;
    for (int i = 0; i < 5; ++i) worst.push_back(loop.LevelChangeWorstMs());
    std::sort(worst.begin(), worst.end());
    std::printf(
        "level change (wasm, %dx%d board): worst frame %.1f ms, median of 5 changes (%.1f-%.1f); goal: at most 16.7 "
        "ms\n",
        bench::FrameLoop::SIDE, bench::FrameLoop::SIDE, worst[2], worst[0], worst[4]);
    return loop.LevelChanges() == 0 ? 0 : 1;
}
