#include "game/progression/WinConfetti.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/board/Chunk.hpp"
#include "game/progression/ChunkManager.hpp"

namespace game {

void WinConfetti::Update(float) {
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    if (!board || !board->Completed() || board->OwnerId() == celebratedBoard) return;
    celebratedBoard = board->OwnerId();
    auto* confetti = Owner().GetComponent<engine::ParticleSystem>();
    if (!confetti) return;
    if (engine::GameObject* camera = GetScene().Find(mainCamera)) {
        const glm::vec3 eye = camera->Position();
        const glm::vec3 forward = camera->Rotation() * glm::vec3(0, 0, 1);
        if (forward.y < -0.05f) Owner().SetPosition(eye + forward * (-eye.y / forward.y));
    }
    confetti->Play();
}

}  // namespace game
