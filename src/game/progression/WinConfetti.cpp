#include "game/progression/WinConfetti.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"

namespace game {

void WinConfetti::Update(float) {
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    auto* confetti = Owner().GetComponent<engine::ParticleSystem>();
    if (!confetti) return;
    // The rain of a won board ends when the next board appears.
    if (confetti->IsPlaying() && (!board || board->OwnerId() != celebratedBoard)) confetti->Stop();
    if (!board || !board->Completed() || board->OwnerId() == celebratedBoard) return;
    celebratedBoard = board->OwnerId();
    // Over the middle of the board: cell (r, c) has its centre at the board's origin +
    // (c + 0.5, 0, -r). The camera's lens is shifted, so its line of sight may miss it.
    const engine::Vec3 origin = board->Owner().Position();
    Owner().SetPosition(origin + engine::Vec3(static_cast<float>(board->Columns()) * 0.5f, 0.0f,
                                              0.5f - static_cast<float>(board->Rows()) * 0.5f));
    confetti->Play();
}

}  // namespace game
