// tumble-play: the game in a desktop window.
//   --level N          start at level N
//   --autoplay MOVES   feed the moves (R L U D) through the key input one by one, each
//                      once the previous roll and its cooldown are over
//   --screenshot FILE  write the frame shown after the last move (or the first frame) as
//                      PNG and exit (once the publisher kit is done as well); the board's
//                      state is printed as one JSON line
//   --hold-ms N        with --screenshot: play on N ms more before the picture (the kit's
//                      consent dialog or ads come up over the board meanwhile)
//   --config-url URL, --data DIR, --lang xx, --ads=fail|slow|none, --gdpr=apply|never|auto
//                      the publisher kit's choices
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/PlayApp.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/FileStore.hpp"
#include "engine/platform/LinkOpener.hpp"
#include "game/publisher/PublisherKit.hpp"

#ifndef TUMBLE_BAKED_DATA
#define TUMBLE_BAKED_DATA "data"
#endif

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tumble-play [--level N] [--autoplay MOVES] [--screenshot FILE.png] [--hold-ms N]\n"
                 "                   [--config-url URL] [--data DIR] [--lang xx]\n"
                 "                   [--ads=fail|slow|none] [--gdpr=apply|never|auto]\n"
                 "  MOVES: R = right, L = left, U = up, D = down\n");
    return 2;
}

engine::platform::Key KeyFor(char move) {
    switch (move) {
        case 'R':
        case 'r':
            return engine::platform::Key::Right;
        case 'L':
        case 'l':
            return engine::platform::Key::Left;
        case 'U':
        case 'u':
            return engine::platform::Key::Up;
        default:
            return engine::platform::Key::Down;
    }
}

// Waits for each roll, presses the next key, and after the last one lets the board
// settle for a moment (the paint burst, the win) before the screenshot.
class Autoplay {
public:
    Autoplay(std::string moves, std::string screenshot, int holdMs)
        : moves_(std::move(moves)), screenshot_(std::move(screenshot)), holdMs_(holdMs) {}

    int exitCode = 0;

    bool AfterFrame(app::PlayApp& game) {
        ++frame_;
        if (next_ >= moves_.size() && screenshot_.empty()) return true;  // done: play on by hand
        // A roll and its cooldown take well under a second; twenty means the game is stuck.
        if (++framesWaiting_ > 20 * 60) {
            engine::Log::Errorf("autoplay: the game took no move for 20 seconds (after {} of {} moves)", next_,
                                moves_.size());
            exitCode = 1;
            return false;
        }
        if (next_ < moves_.size()) {
            if (frame_ > 2 && game.IsSettled()) {
                const auto key = KeyFor(moves_[next_++]);
                game.OnKey(key, true);
                game.OnKey(key, false);
                framesWaiting_ = 0;
            }
            return true;
        }
        if (!game.IsSettled()) return true;
        // The kit promises Done within 5 s and a check; the picture waits for it.
        if (game.KitDoneMs() < 0) return true;
        if (moves_.empty() || ++settledFrames_ >= 12) {
            using Clock = std::chrono::steady_clock;
            if (!holdFrom_) holdFrom_ = Clock::now();
            framesWaiting_ = 0;
            if (Clock::now() - *holdFrom_ < std::chrono::milliseconds(holdMs_)) return true;
            std::printf("%s\n", game.StateJson().c_str());
            std::fflush(stdout);
            if (!engine::WritePng(screenshot_, game.ReadFrame()))
                exitCode = 1;
            else
                engine::Log::Infof("screenshot {} ({} draw calls)", screenshot_, game.DrawCalls());
            return false;
        }
        return true;
    }

private:
    std::string moves_, screenshot_;
    int holdMs_ = 0;
    std::optional<std::chrono::steady_clock::time_point> holdFrom_;
    std::size_t next_ = 0;
    int frame_ = 0, settledFrames_ = 0, framesWaiting_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    app::PlayOptions options;
    options.dataDirectory = TUMBLE_BAKED_DATA;
    std::vector<std::string> args(argv + 1, argv + argc);
    options.kit = app::KitOptions::Take(args);
    if (options.kit.ads != "normal" && options.kit.ads != "fail" && options.kit.ads != "slow" &&
        options.kit.ads != "none")
        return Usage();
    if (options.kit.gdpr != "auto" && options.kit.gdpr != "apply" && options.kit.gdpr != "never") return Usage();
    options.openLink = [](const std::string& url) { return engine::platform::OpenLink(url); };
    std::string moves, screenshot;
    int holdMs = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool value = i + 1 < args.size();
        if (arg == "--level" && value) {
            const std::string_view s = args[++i];
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), options.level);
            if (ec != std::errc() || p != s.data() + s.size() || options.level < 1) return Usage();
        } else if (arg == "--autoplay" && value) {
            moves = args[++i];
            if (moves.find_first_not_of("RLUDrlud") != std::string::npos) return Usage();
        } else if (arg == "--hold-ms" && value) {
            const std::string_view s = args[++i];
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), holdMs);
            if (ec != std::errc() || p != s.data() + s.size() || holdMs < 0 || holdMs > 60000) return Usage();
        } else if (arg == "--screenshot" && value) {
            screenshot = args[++i];
        } else {
            return Usage();
        }
    }
    app::PlayApp game(options);
    Autoplay autoplay(moves, screenshot, holdMs);
    if (!moves.empty() || !screenshot.empty())
        game.afterFrame = [&autoplay](app::PlayApp& g) { return autoplay.AfterFrame(g); };
    const int rc = engine::platform::RunApp(game, {});
    return rc != 0 ? rc : autoplay.exitCode;
}
