/*
 * Plays the scene without a person at the controls and prints what changes, so that the output can
 * be compared with the store after a kill. Each pass of the main loop looks up the managers,
 * fetches the solution for a new board, tries to buy a skin, then swipes the next move or counts
 * an idle frame, and finally steps the engine. Coin lines come from the event subscription,
 * purchase lines from the loop.
 */
#include "app/soak/SoakChild.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/scene/Content.hpp"
#include "app/scene/Replay.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/gesture/Gesture.hpp"
#include "engine/io/FileStore.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/Game.hpp"

namespace app::soak {

namespace {

// Unbuffered, so every line written before the kill reaches the parent.
void Say(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from the first unsent byte.
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int RunSoakChild(int price, std::uint64_t seed) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine engine(engine::Engine::Options{engine::Files().DataDirectory() / "prefs.json", seed});
    MainSceneOptions options = DefaultSceneOptions();
    options.economy.spongeCostCoins = price;
    // The map points into options, whose level lists must therefore stay unchanged while it is in
    // use. If two levels share a name, the picture level wins because its folder is added last.
    std::map<std::string, const LevelFile*> levels;
    for (const auto* folder : {&options.ordinary, &options.picture})
        for (const auto& level : *folder) levels[level.name] = &level;
    auto solution = [&](const std::string& name) -> std::optional<std::string> {
        auto it = levels.find(name);
        if (it == levels.end()) return std::nullopt;
        const auto doc = nlohmann::json::parse(it->second->Definition(), nullptr, false);
        if (!doc.is_object() || !doc.contains("solution") || !doc["solution"].is_string()) return std::nullopt;
        return doc["solution"].get<std::string>();
    };

    // Subscribed before the scene loads, so that coin changes during loading are reported too.
    game::PlayerManager::OnCoinsChanged().Subscribe(
        [](std::int32_t previous, std::int32_t now) { Say(fmt::format("coins {} {}", previous, now)); });
    engine.RegisterScene("Main", [&](engine::Scene& s) { BuildMainScene(s, options); });
    if (!engine.LoadScene("Main")) {
        Say("stuck the scene did not load");
        return 1;
    }
    engine.Step(Replay::FRAME);
    engine.Step(Replay::FRAME);
    Say("ready");

    auto* gameObject = engine.GetScene().FindRoot("Game");
    auto* game = gameObject ? gameObject->GetComponent<game::Game>() : nullptr;
    const game::Chunk* playing = nullptr;
    std::string moves;
    std::size_t next = 0;
    int idleFrames = 0;
    for (;;) {
        // Looked up again in every pass, so no manager pointer is carried across a step. The old
        // board pointer in playing is only compared, not followed.
        auto* flow = game::ChunkManager::Instance();
        auto* unlocks = game::UnlocksManager::Instance();
        auto* sponge = game::CharacterManager::Instance();
        game::Chunk* board = flow ? flow->CurrentChunk() : nullptr;
        if (!game || !flow || !unlocks || !board) {
            Say("stuck the game scene is incomplete");
            return 1;
        }
        if (board != playing) {
            playing = board;
            auto found = solution(board->LevelName());
            if (!found) {
                Say("stuck no solution for " + board->LevelName());
                return 1;
            }
            moves = *found;
            next = 0;
        }
        // Printed only after the buy has returned, so a kill in between leaves a stored but
        // unreported skin, which CheckKill tolerates once.
        if (auto won = unlocks->BuyRandomSponge()) {
            unlocks->SetCurrentSpongeName(won->spongeMesh);
            if (sponge) sponge->ChangeMesh(won->spongeMesh);
            Say("bought " + won->spongeMesh);
        }
        const bool idle = game->CanSwipe() && !(sponge && sponge->IsRolling());
        if (idle && !board->Completed() && next < moves.size()) {
            // next moves on even when the letter is no direction; that pass raises no swipe but
            // still resets the idle count.
            if (auto d = game::DirectionFromLetter(moves[next++])) {
                engine::Gesture g;
                g.direction = game::SwipeDirectionOf(*d);
                engine::Gestures::OnSwipe().Raise(g);
            }
            idleFrames = 0;
        } else if (++idleFrames > 60 * 30) {
            // Reached on the 1801st pass in a row without a move, because the counter is raised
            // before it is compared with 1800.
            Say("stuck on " + board->LevelName());
            return 1;
        }
        engine.Step(Replay::FRAME);
    }
}

}  // namespace app::soak
