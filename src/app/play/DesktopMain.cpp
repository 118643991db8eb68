// tumble-play: the game in a desktop window.
//   --level N          start at level N
//   --autoplay MOVES   feed the moves (L R U D) through the key input, one per roll
//   --screenshot FILE  write the frame shown after the last move (or the first frame) and exit
#include "app/play/PlayApp.hpp"
#include "engine/core/Log.hpp"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tumble-play [--level N] [--autoplay MOVES] [--screenshot FILE.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    app::PlayOptions options;
    std::string autoplay, screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--level") {
            const char* v = value();
            if (!v) return Usage();
            const std::string_view s = v;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), options.level);
            if (ec != std::errc() || p != s.data() + s.size() || options.level < 1) return Usage();
        } else if (arg == "--autoplay") {
            const char* v = value();
            if (!v) return Usage();
            autoplay = v;
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v) return Usage();
            screenshot = v;
        } else {
            return Usage();
        }
    }
    app::PlayApp game(options);
    int exitCode = 0;
    if (!screenshot.empty()) {
        game.afterFrame = [&](app::PlayApp& g) {
            if (!engine::WritePng(screenshot, g.ReadFrame())) exitCode = 1;
            else engine::Log::Infof("screenshot written to {} ({} draw calls)", screenshot, g.DrawCalls());
            return false;
        };
    }
    engine::platform::WindowConfig config;
    const int rc = engine::platform::RunApp(game, config);
    return rc != 0 ? rc : exitCode;
}
