/*
 * Plays a string of move letters on one level in an engine of its own and reports the outcome as
 * JSON. Run builds the scene, steps it until the board stands, then raises one swipe at a time and
 * reads back from Game how it was handled. SettleFrames runs after each swipe, so the next one
 * meets a game ready to take it.
 */
#include "app/scene/Replay.hpp"

#include <cmath>

#include "app/scene/SimState.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/publisher/PublisherKit.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/sponge/Game.hpp"

namespace app {

namespace {

game::Game* FindGame(engine::Scene& scene) {
    auto* o = scene.FindRoot("Game");
    return o ? o->GetComponent<game::Game>() : nullptr;
}

// Keeps three decimals: a frame of 0.0166667 becomes 0.017.
double Rounded(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

}  // namespace

// The test comes before the step, so a game that is already ready costs no frame. The default 600
// frames are 10 simulated seconds; after that it returns without telling the caller.
void Replay::SettleFrames(engine::Engine& engine, int maxFrames) {
    auto* game = FindGame(engine.GetScene());
    for (int i = 0; i < maxFrames; ++i) {
        auto* sponge = game::CharacterManager::Instance();
        if (game && game->CanSwipe() && !(sponge && sponge->IsRolling())) return;
        engine.Step(FRAME);
    }
}

nlohmann::ordered_json Replay::Run(const LevelFile& level, std::string_view moves, std::uint64_t seed) {
    engine::Engine engine(engine::Engine::Options{{}, seed});
    // The reset must come before the two flow settings, which it could otherwise wipe.
    game::PublisherKit::ResetForTests();
    game::PublisherKit::gameConfig().flowJson = "[0]";  // this level is the whole flow
    game::PublisherKit::gameConfig().bonusFlowJson = "[0]";
    MainSceneOptions options;
    options.advanceDelay = -1.0f;  // stay on the finished board
    options.bonusEveryChunk = level.picture ? 1 : 0;
    if (level.picture) {
        // A picture level comes after an ordinary one: play the built-in level's slot first.
        options.ordinary.push_back({"Warm-up", "", game::ChunkManager::FALLBACK_LEVEL_JSON, false});
        options.picture.push_back(level);
    } else {
        options.ordinary.push_back(level);
    }
    // The builder holds options by reference, so they must stay alive until the scene is built.
    engine.RegisterScene("Main", [&](engine::Scene& s) { BuildMainScene(s, options); });
    engine.LoadScene("Main");
    engine.Step(FRAME);
    engine.Step(FRAME);

    auto* flow = game::ChunkManager::Instance();
    // The current board is still the warm-up here; the flow moves on without playing it.
    if (level.picture && flow && flow->CurrentChunk()) {
        flow->GenerateNextChunk();
        engine.Step(FRAME);
    }
    game::Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    // The name check keeps another board, such as the warm-up, from being reported as this level.
    if (!board || !flow->LastBuildError().empty() || board->LevelName() != level.name) {
        nlohmann::ordered_json error;
        error["error"] = flow && !flow->LastBuildError().empty() ? flow->LastBuildError() : "the level was not built";
        return error;
    }

    auto* game = FindGame(engine.GetScene());
    int accepted = 0, refused = 0;
    auto list = nlohmann::ordered_json::array();
    for (char letter : moves) {
        if (board->Completed()) break;
        const auto direction = game::DirectionFromLetter(letter);
        // Unknown letters leave no entry, so accepted plus refused equals the length of "moves",
        // not of the input.
        if (!direction) continue;
        engine::Gesture g;
        g.direction = game::SwipeDirectionOf(*direction);
        engine::Gestures::OnSwipe().Raise(g);
        const auto& handled = game->LastHandled();
        nlohmann::ordered_json move;
        move["dir"] = std::string(1, game::DirectionLetter(*direction));
        move["accepted"] = handled && handled->accepted;
        if (handled && handled->accepted) {
            ++accepted;
            // Refused moves have no "roll" key.
            move["roll"] = Rounded(game::CharacterManager::Instance()->LastRollDuration());
        } else {
            ++refused;
        }
        move["cooldown"] = Rounded(handled ? handled->cooldown : 0.0f);
        list.push_back(move);
        SettleFrames(engine);
    }

    auto state = BoardState(*board);
    nlohmann::ordered_json out;
    out["footprint"] = state["footprint"];
    out["extents"] = state["extents"];
    out["painted"] = state["painted"];
    out["complete"] = state["complete"];
    out["accepted"] = accepted;
    out["refused"] = refused;
    out["coins"] = state["coins"];
    out["moves"] = list;
    return out;
}

}  // namespace app
