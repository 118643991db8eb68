#include "game/ui/screens/CongratScreen.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/ExtensionMethods.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"

namespace game {

void CongratScreen::Show(bool immediately, Action action) {
    isClaimClicked = false;
    GUIScreen::Show(immediately, std::move(action));
    auto* flow = ChunkManager::Instance();
    Chunk* board = flow ? flow->CurrentChunk() : nullptr;
    if (engine::Text* title = levelCompleteText.Get()) {
        const std::string level = std::to_string(ChunkManager::CurrentPlayerLevel());
        title->text = board && board->IsBonus()
                          ? ExtensionMethods::Translate("BONUS LEVEL\nCOMPLETE!", "bonusLvlComplete")
                          : ExtensionMethods::Translate("LEVEL " + level + "\nCOMPLETE!", "lvlComplete", level);
    }
    auto& routines = engine::Engine::Get().GetRoutines();
    routines.Stop(autoClaim_);
    autoClaim_ = {};
    if (autoClaimAfter >= 0.0f && IsActiveAndEnabled())
        autoClaim_ = routines.WaitSeconds(*this, autoClaimAfter, [this] { ClaimButtonClicked(); });
}

void CongratScreen::Hide(bool immediately, Action action) {
    GUIScreen::Hide(immediately, std::move(action));
    engine::Engine::Get().GetRoutines().Stop(autoClaim_);
    autoClaim_ = {};
}

void CongratScreen::ClaimButtonClicked() {
    if (isClaimClicked) return;
    if (auto* sounds = SoundManager::Instance()) sounds->PlayButtonClick();
    isClaimClicked = true;
    auto* flow = ChunkManager::Instance();
    if (Chunk* board = flow ? flow->CurrentChunk() : nullptr) PlayerManager::AddCoins(board->FinalChunkCoins());
    if (auto* presets = PresetManager::Instance()) presets->ChangePreset();
    if (auto* screens = GUIScreenManager::Instance()) screens->ShowScreenWithId(ScreenId::Main);
    if (flow) flow->GenerateNextChunk();
}

void CongratScreen::RemapReferences(const engine::ObjectRemap& remap) {
    levelCompleteText.Remap(remap);
}

}  // namespace game
