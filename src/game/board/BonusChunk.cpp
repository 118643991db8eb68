/*
 * Adapts the shared board to picture levels: it builds from the coloured floor template, paints
 * each cell with the colour stored at its index, and reports a win to the player record and the
 * sponge once.
 */
#include "game/board/BonusChunk.hpp"

#include "engine/core/Engine.hpp"
#include "game/board/ColoredTile.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/CharacterManager.hpp"

namespace game {

using engine::Vec3;

void BonusChunk::GenerateChunk() {
    auto* manager = ChunkManager::Instance();
    Build(manager ? manager->ColoredTileLink() : engine::ObjectId{});
}

void BonusChunk::PaintTile(BaseTile& t) {
    auto* colored = dynamic_cast<ColoredTile*>(&t);
    if (!colored || t.cellIndex < 0 || !config) return;
    // cellIndex is row-major like chunkColors, so on a board of 5 columns the tile at row 2,
    // column 3 reads entry 13.
    const glm::vec3 rgb = config->chunkColors[static_cast<std::size_t>(t.cellIndex)];
    colored->PaintThisTile(engine::Color(rgb, 1.0f));
}

bool BonusChunk::CheckLevelComplete() {
    if (!RunWinPath()) return false;
    // RunWinPath keeps returning true after the win, so this latch stops later checks from
    // recording the picture again.
    if (!recorded) {
        recorded = true;
        if (auto* player = PlayerManager::Instance()) player->UnlockNewBonusLevel(levelTexture);
        if (auto* sponge = CharacterManager::Instance()) sponge->RemoveChar(true);
    }
    return true;
}

// No way back: the finished picture stands out of the board.
void BonusChunk::PlayWinAnimation() {
    RaiseTiles(0.25f, 0.1f, false);
}

}  // namespace game
