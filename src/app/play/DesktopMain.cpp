// tumble-play: the game in a desktop window. Its flags are the rows of the start-option table
// marked DESKTOP (app/kit/StartOptionTable.hpp; `tumble-play --help` lists them), as
// --name=VALUE or --name VALUE: the level, picture and coins to start with, the publisher
// kit's and the demo ad network's choices, and for tools
//   --autoplay MOVES   feed the moves (R L U D) through the key input one by one, each
//                      once the previous roll and its cooldown are over
//   --screenshot FILE  write the frame shown after the last move (or the first frame) as
//                      PNG and exit (once the publisher kit is done as well); the board's
//                      state is printed as one JSON line
//   --hold-ms N        with --screenshot: play on N ms more before the picture (the kit's
//                      consent dialog or ads come up over the board meanwhile)
//   --state-file FILE  rewrite FILE with the state JSON (window.tumble.state() on the web)
//                      whenever it changes, each frame: a new file renamed over the old one
//   --soak SECONDS     the game plays itself that long (app/play/SoakPlay.hpp) and exits;
//   --soak-curve FILE  with --soak: its memory curve as CSV, a line every ten seconds
//   --soak-speed N     with --soak: game time runs N times as fast (the kill test wins
//                      many levels in a short run)
// A bad number gets one error line and its default; an unknown flag or word, a flag without
// its value or a word that is not one of an option's choices, the usage.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/StartOptionTable.hpp"
#include "app/play/PlayApp.hpp"
#include "app/play/PlayStartOption.hpp"
#include "app/play/SoakPlay.hpp"
#include "engine/core/Links.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StartMarks.hpp"
#include "engine/core/WindowFit.hpp"
#include "engine/io/FileStore.hpp"
#include "engine/platform/LinkOpener.hpp"
#include "engine/platform/PlatformFileStore.hpp"

#ifndef TUMBLE_BAKED_DATA
#define TUMBLE_BAKED_DATA "data"
#endif

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tumble-play [options]\n%s  MOVES: R = right, L = left, U = up, D = down\n",
                 app::StartOptionsUsage(app::DESKTOP).c_str());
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
    Autoplay(std::string moves, std::string screenshot, int holdMs, bool kitHangs)
        : moves_(std::move(moves)), screenshot_(std::move(screenshot)), holdMs_(holdMs), kitHangs_(kitHangs) {}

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
        if (!game.IsIdle()) return true;
        // The kit promises Done within 5 s and a check; the picture waits for it (unless it
        // was told never to get there).
        if (game.KitDoneMs() < 0 && !kitHangs_) return true;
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
    bool kitHangs_ = false;
    std::optional<std::chrono::steady_clock::time_point> holdFrom_;
    std::size_t next_ = 0;
    int frame_ = 0, settledFrames_ = 0, framesWaiting_ = 0;
};

// Keeps a file equal to the latest state: written only when the text changed, as a new file
// renamed over the old one, so a reader never sees half of it.
class StateFile {
public:
    explicit StateFile(std::string path) : path_(std::move(path)) {}

    void Write(const std::string& json) {
        if (json == written_) return;
        std::string error;
        if (!engine::Files().WriteFileAtomic(path_, json, &error, /*durable=*/false)) {
            if (!failed_) engine::Log::Errorf("{}: cannot write the state ({})", path_, error);
            failed_ = true;
            return;
        }
        written_ = json;
    }

private:
    std::string path_;
    std::string written_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    engine::StartMarks::Mark("main");
    engine::platform::UsePlatformFileStore();
    app::PlayOptions options;
    options.dataDirectory = TUMBLE_BAKED_DATA;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Every link the game opens passes the engine's record on its way to the browser.
    engine::Links::SetBackend(&engine::platform::OpenLink);
    options.openLink = [](const std::string& url) { return engine::Links::Open(url); };
    std::string moves, screenshot, stateFile, soakCurve;
    int holdMs = 0, soakSeconds = 0, soakSpeed = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto arg = app::ReadStartArgument(args, i);
        if (!arg || !arg->option->Has(app::DESKTOP)) return Usage();
        const app::StartOption& option = *arg->option;
        const std::string shownAs = "--" + std::string(option.name);
        if (option.kind == app::StartOptionKind::Choice && !app::StartChoiceAllows(option, arg->value)) return Usage();
        if (option.name == "autoplay") {
            moves = arg->value;
            if (moves.find_first_not_of("RLUDrlud") != std::string::npos) return Usage();
        } else if (option.name == "hold-ms") {
            holdMs = static_cast<int>(app::StartWhole(option, arg->value, shownAs).value_or(0));
        } else if (option.name == "screenshot") {
            screenshot = arg->value;
        } else if (option.name == "state-file") {
            stateFile = arg->value;
        } else if (option.name == "soak") {
            soakSeconds = static_cast<int>(app::StartWhole(option, arg->value, shownAs).value_or(0));
        } else if (option.name == "soak-speed") {
            soakSpeed = static_cast<int>(app::StartWhole(option, arg->value, shownAs).value_or(1));
        } else if (option.name == "soak-curve") {
            soakCurve = arg->value;
        } else if (!app::SetPlayOption(options, option.name, arg->value, shownAs)) {
            return Usage();
        }
    }
    app::PlayApp game(options);
    engine::StartMarks::Mark("app made");
    // The kit, the settings, the atlas and the levels are read while the window opens
    // (PlayApp::OnDisplay); with no display nothing is read and the one error line stands.
    Autoplay autoplay(moves, screenshot, holdMs, options.kit.kitHang);
    StateFile state(stateFile);
    const bool autoplaying = !moves.empty() || !screenshot.empty();
    std::optional<app::SoakPlay> soak;
    if (soakSeconds > 0) soak.emplace(soakSeconds, soakCurve, static_cast<float>(soakSpeed));
    if (autoplaying || !stateFile.empty() || soak)
        game.afterFrame = [&](app::PlayApp& g) {
            if (!stateFile.empty()) state.Write(g.StateJson());
            if (soak) return soak->AfterFrame(g);
            return !autoplaying || autoplay.AfterFrame(g);
        };
    // The window opens at the size the player last gave it (fitted to the screen).
    engine::platform::WindowConfig window;
    const auto sizeFile = options.kit.dataDir.value_or(engine::Files().DataDirectory()) / "window.json";
    window.remembered = engine::LoadWindowSize(sizeFile);
    window.onClose = [&](engine::WindowSize size) { engine::SaveWindowSize(sizeFile, size); };
    const int rc = engine::platform::RunApp(game, window);
    if (rc != 0) return rc;
    return soak ? soak->exitCode : autoplay.exitCode;
}
