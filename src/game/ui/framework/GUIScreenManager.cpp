#include "game/ui/framework/GUIScreenManager.hpp"

#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"

namespace game {

void GUIScreenManager::Start() {
    // The main screen comes one frame after the scene starts.
    engine::Engine::Get().GetRoutines().WaitFrames(*this, 1, [this] { Show(ScreenId::Main); });
}

void GUIScreenManager::Show(ScreenId id) {
    current = id;
    if (id == ScreenId::Main) {
        ++mainShown;
        return;
    }
    if (id != ScreenId::Congrat) return;
    ++congratShown;
    auto* flow = ChunkManager::Instance();
    if (Chunk* board = flow ? flow->CurrentChunk() : nullptr) PlayerManager::AddCoins(board->FinalChunkCoins());
    if (advanceDelay >= 0.0f)
        engine::Engine::Get().GetRoutines().WaitSeconds(*this, advanceDelay, [this] { LeaveCongrat(); });
}

void GUIScreenManager::LeaveCongrat() {
    if (auto* presets = PresetManager::Instance()) presets->ChangePreset();
    Show(ScreenId::Main);
    if (auto* flow = ChunkManager::Instance()) flow->GenerateNextChunk();
}

}  // namespace game
