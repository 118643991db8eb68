/*
 * Plays the game unattended for a set time, through the same pointer and key calls that carry a
 * player's input, while logging memory use. AfterFrame runs per drawn frame: it samples, watches
 * that levels keep changing, and on idle frames lets Act choose one tap or roll from the game's
 * state JSON. A tap spans two frames, because Click only presses and leaves pressed_ set for the
 * next AfterFrame to release. Returning false from AfterFrame ends the run.
 */
#include "app/play/SoakPlay.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "app/play/PlayApp.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Memory.hpp"
#include "game/board/BaseTile.hpp"
#include "game/board/Chunk.hpp"
#include "game/hint/HintPlanner.hpp"
#include "game/progression/ChunkManager.hpp"

namespace app {

namespace {

// A level that has not moved on for this long means the game stopped answering.
constexpr double STUCK_SECONDS = 180.0;

engine::platform::Key KeyOf(game::MoveDirection d) {
    switch (d) {
        case game::MoveDirection::Right:
            return engine::platform::Key::Right;
        case game::MoveDirection::Left:
            return engine::platform::Key::Left;
        case game::MoveDirection::Up:
            return engine::platform::Key::Up;
        case game::MoveDirection::Down:
            break;
    }
    return engine::platform::Key::Down;
}

// The last match wins, so of two widgets with one path the topmost is taken. The result points
// into `state`, which must outlive it.
const nlohmann::json* FindWidget(const nlohmann::json& state, std::string_view path) {
    const auto it = state.find("widgets");
    if (it == state.end() || !it->is_array()) return nullptr;
    const nlohmann::json* found = nullptr;
    for (const auto& w : *it)  // topmost last
        if (w.value("path", "") == path && w.value("interactable", false)) found = &w;
    return found;
}

// A missing or non-string entry reads as empty, which Act takes as no popup.
std::string Text(const nlohmann::json& state, std::string_view a, std::string_view b) {
    const auto it = state.find(a);
    if (it == state.end() || !it->is_object()) return {};
    const auto v = it->find(b);
    return v != it->end() && v->is_string() ? v->get<std::string>() : std::string{};
}

}  // namespace

SoakPlay::SoakPlay(double seconds, std::string curveFile, float speed)
    : seconds_(seconds), speed_(speed), curveFile_(std::move(curveFile)) {
    // An empty name means no curve; a file that cannot be opened is logged and the run goes on
    // without it.
    if (!curveFile_.empty()) {
        curve_ = std::fopen(curveFile_.c_str(), "w");
        if (!curve_)
            engine::Log::Errorf("{}: cannot write the memory curve", curveFile_);
        else
            std::fprintf(curve_, "seconds,rssMB,level,triangles\n");
    }
}

SoakPlay::~SoakPlay() {
    if (curve_) std::fclose(curve_);
}

void SoakPlay::Sample(double seconds, int level) {
    const double rss = engine::platform::ResidentMegabytes();
    engine::Log::Infof("soak: {:.0f} s, {:.1f} MB, level {}, {} levels won, {} claims, busiest frame {} triangles",
                       seconds, rss, level, levelsWon_, claims_, mostTriangles_);
    if (curve_) {
        std::fprintf(curve_, "%.0f,%.1f,%d,%ld\n", seconds, rss, level, mostTriangles_);
        // Flushed per row, so the rows so far outlive a crash of the game.
        std::fflush(curve_);
    }
    // Starting again from zero makes each row show the peak since the previous sample.
    mostTriangles_ = 0;
}

bool SoakPlay::AfterFrame(PlayApp& game) {
    if (frame_++ == 0 && speed_ != 1.0f) game.SetTimeScale(speed_);
    const double now = std::chrono::duration<double>(Clock::now() - start_).count();
    auto* flow = game::ChunkManager::Instance();
    const int level = flow ? flow->CurrentPlayerLevel() : 0;
    mostTriangles_ = std::max(mostTriangles_, game.Triangles());
    if (now >= nextSample_) {
        Sample(now, level);
        // Steps from the due time, not from now: a sample due at 10 s but taken at 12 s is
        // followed by one due at 20 s.
        nextSample_ += 10.0;
    }
    if (now >= seconds_) return false;
    if (level != level_) {
        // Leaving level 0 is no win, since 0 also stands for having no flow yet.
        if (level_ != 0) ++levelsWon_;
        level_ = level;
        levelSince_ = now;
    } else if (now - levelSince_ > STUCK_SECONDS) {
        engine::Log::Errorf("soak: level {} did not move on for {:.0f} s", level, STUCK_SECONDS);
        exitCode = 1;
        return false;
    }
    // A press is let go on the next frame, as a quick tap is.
    if (pressed_) {
        game.OnPointer({engine::platform::PointerEvent::Kind::Up, 0, {pressX_, pressY_}});
        pressed_ = false;
        return true;
    }
    // Acts on every fourth frame at most, and not while a roll turns or a screen switches.
    if (frame_ % 4 != 0 || !game.IsIdle()) return true;
    return Act(game);
}

// Presses the widget's centre: a rect of [100, 40, 60, 20] is pressed at (130, 50). False means
// nothing was pressed, so the caller can try another widget.
bool SoakPlay::Click(PlayApp& game, const std::string& path) {
    const auto state = nlohmann::json::parse(game.StateJson(), nullptr, false);
    const nlohmann::json* w = FindWidget(state, path);
    if (!w) return false;
    const auto& r = (*w)["rect"];
    pressX_ = r[0].get<float>() + r[2].get<float>() * 0.5f;
    pressY_ = r[1].get<float>() + r[3].get<float>() * 0.5f;
    game.OnPointer({engine::platform::PointerEvent::Kind::Down, 0, {pressX_, pressY_}});
    pressed_ = true;
    return true;
}

// Handles whatever is on top first: consent, ad, popup, win screen, then the board. A failed tap
// is no error; a later call tries again from fresh state.
bool SoakPlay::Act(PlayApp& game) {
    const auto state = nlohmann::json::parse(game.StateJson(), nullptr, false);
    if (state.is_discarded()) return true;
    if (state.value("consentShown", false)) {
        Click(game, "ConsentDialog/Panel/Tick");
        return true;
    }
    // The network's own close comes once its countdown ends.
    if (Click(game, "DemoAd/closeButton")) return true;
    const std::string popup = Text(state, "ui", "popup");
    if (!popup.empty()) {
        if (popup == "NewUnlockPopup" && Click(game, "NewUnlockPopup/selectButton")) return true;
        if (popup == "MessagePopup" && Click(game, "MessagePopup/closeButton")) return true;
        Click(game, popup + "/closeButton");
        return true;
    }
    if (Text(state, "ui", "screen") == "Congrat") {
        if (Click(game, "CongratScreen/chestRoot")) return true;
        // Every other level the reward is claimed by video, so the ads run as much as the rest.
        if (level_ % 2 == 0 && Click(game, "CongratScreen/claimButton")) {
            ++claims_;
            return true;
        }
        // Reached on odd levels, or on even ones whose claim button cannot be tapped; claiming is
        // then the last resort, and is not counted in claims_.
        if (Click(game, "CongratScreen/noThxRoot")) return true;
        Click(game, "CongratScreen/claimButton");
        return true;
    }
    if (game.IsSettled()) Roll(game);
    return true;
}

bool SoakPlay::Roll(PlayApp& game) {
    auto* flow = game::ChunkManager::Instance();
    game::Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    if (!board || board->Completed() || !board->Config()) return false;
    // The planner is kept for as long as the board's owner id stays the same, and rebuilt for
    // another board.
    if (!planner_ || !(board->OwnerId() == board_)) {
        planner_ = std::make_unique<game::HintPlanner>(*board->Config());
        board_ = board->OwnerId();
    }
    // Row by row: with 7 columns, the tile at row 2, column 3 is entry 17. Cells without a tile
    // stay 0.
    std::vector<std::uint8_t> painted(static_cast<std::size_t>(board->Rows() * board->Columns()), 0);
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Columns(); ++c)
            if (game::BaseTile* t = board->TileAt(r, c); t && t->IsPainted)
                painted[static_cast<std::size_t>(r * board->Columns() + c)] = 1;
    if (!planner_->Begin(board->currentTiles, board->tilesStart, planner_->PaintedOf(painted))) return false;
    // Repeats until the planner has finished, so the frame waits for the answer.
    while (!planner_->Work(0.05)) {
    }
    const auto move = planner_->Answer();
    if (!move) return false;
    const auto key = KeyOf(*move);
    game.OnKey(key, true);
    game.OnKey(key, false);
    return true;
}

}  // namespace app
