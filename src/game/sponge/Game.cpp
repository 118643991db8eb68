/*
 * Subscribes to swipes while the component is enabled and turns those that pass the gates into
 * moves of the current board. OnSwipe takes the swipe lock first and then hands the direction to
 * RecreateNeededTile, which asks the board whether the move fits. The lock, canSwipe, is shared
 * with a cooldown routine that opens it again when the time is up. Locking before moving also
 * means lastCooldown is fresh when the result is recorded.
 */
#include "game/sponge/Game.hpp"

#include "engine/core/Engine.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/CharacterManager.hpp"
#include "game/ui/framework/GUIPopupManager.hpp"

namespace game {

std::optional<MoveDirection> BoardDirection(engine::SwipeDirection swipe) {
    switch (swipe) {
        case engine::SwipeDirection::Left:
            return MoveDirection::Left;
        case engine::SwipeDirection::Right:
            return MoveDirection::Right;
        case engine::SwipeDirection::Up:
            return MoveDirection::Up;
        case engine::SwipeDirection::Down:
            return MoveDirection::Down;
        default:
            return std::nullopt;
    }
}

engine::SwipeDirection SwipeDirectionOf(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Right:
            return engine::SwipeDirection::Right;
        case MoveDirection::Left:
            return engine::SwipeDirection::Left;
        case MoveDirection::Up:
            return engine::SwipeDirection::Up;
        case MoveDirection::Down:
            return engine::SwipeDirection::Down;
    }
    return engine::SwipeDirection::None;
}

void Game::OnEnable() {
    // A cooldown cut short by a deactivation must not lock swipes for good.
    canSwipe = true;
    swipeToken = engine::Gestures::OnSwipe().Subscribe([this](const engine::Gesture& g) { OnSwipe(g); });
}

void Game::OnDisable() {
    engine::Gestures::OnSwipe().Unsubscribe(swipeToken);
}

void Game::Start() {
    engine::Engine::Get().SetTargetFrameRate(60);
}

void Game::SetCanSwipe(bool value) {
    if (canSwipe == value) return;
    if (value) {
        canSwipe = true;
        return;
    }
    // Stop comes before the flag is cleared: the routine's callbacks set canSwipe to true and
    // would undo the new lock if one ran afterwards.
    engine::Engine::Get().GetRoutines().Stop(swipeCd);
    canSwipe = false;
    SwipeCooldown();
}

void Game::SwipeCooldown() {
    auto* sponge = CharacterManager::Instance();
    // Without a character manager the constant cooldown applies, so the lock still has an end.
    const float d = sponge ? sponge->GetSwipeCd() : CharacterManager::SwipeCD;
    lastCooldown = d;
    swipeCd = engine::Engine::Get().GetRoutines().Start(
        *this,
        [this, d, t = 0.0f](float dt) mutable {
            t += dt;
            if (t < d) return false;
            canSwipe = true;
            return true;
        },
        [this] { canSwipe = true; });
}

void Game::OnSwipe(const engine::Gesture& gesture) {
    const auto direction = BoardDirection(gesture.direction);
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    // An empty direction is refused here, which makes the dereference below valid.
    if (!GUIPopupManager::AllowMove() || !canSwipe || !board || board->Completed() || gesture.overUi || !direction)
        return;
    SetCanSwipe(false);
    RecreateNeededTile(gesture.overUi, *direction);
}

void Game::RecreateNeededTile(bool overUi, MoveDirection gesture) {
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    if (!board || overUi) return;
    const Extents next = NextExtents(board->CurrentStartTiles(), gesture);
    // The new extents are stored only if the board accepts them, but a refused move is recorded
    // too and has already started the cooldown.
    const bool accepted = board->CanMove(gesture, next);
    if (accepted) board->SetCurrentStartTiles(next);
    lastHandled = LastSwipe{gesture, accepted, lastCooldown};
}

}  // namespace game
