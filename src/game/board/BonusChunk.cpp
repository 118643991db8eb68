#include "game/board/BonusChunk.hpp"

#include "engine/core/Engine.hpp"
#include "game/board/ColoredTile.hpp"
#include "game/progress/PlayerManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/sponge/CharacterManager.hpp"

namespace game {

using engine::Vec3;

void BonusChunk::GenerateChunk() {
    if (!ParseDefinition()) return;
    auto* manager = ChunkManager::Instance();
    engine::GameObject* floorTemplate = manager ? GetScene().Find(manager->ColoredTileLink()) : nullptr;
    if (!floorTemplate || !GetScene().Find(manager->EmptyTileLink())) {
        Fail("Chunk cannot be built: the tile templates are missing");
        return;
    }
    BuildGrid(*floorTemplate);
    std::vector<Vec3> startPositions;
    if (!PlaceStart(startPositions, true)) return;
    GenerateWalls();
    FixLevelWalls();
    built = true;
    if (auto* sponge = CharacterManager::Instance()) sponge->GenerateTiles(currentTiles, startPositions, true);
}

void BonusChunk::PaintTile(BaseTile& t) {
    auto* colored = dynamic_cast<ColoredTile*>(&t);
    if (!colored || t.cellIndex < 0 || !config) return;
    const glm::vec3 rgb = config->chunkColors[static_cast<std::size_t>(t.cellIndex)];
    colored->PaintThisTile(engine::Color(rgb, 1.0f));
}

bool BonusChunk::CheckLevelComplete() {
    if (!RunWinPath()) return false;
    if (!recorded) {
        recorded = true;
        if (auto* player = PlayerManager::Instance()) player->UnlockNewBonusLevel(levelTexture);
        if (auto* sponge = CharacterManager::Instance()) sponge->RemoveChar(true);
    }
    return true;
}

void BonusChunk::PlayWinAnimation() {
    auto& tweens = engine::Engine::Get().GetTweens();
    auto* manager = ChunkManager::Instance();
    const engine::Ease ease = manager ? manager->CompleteEase() : engine::Ease::OutExpo;
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Columns(); ++c) {
            BaseTile* t = TileAt(r, c);
            if (!t || !t->IsPainted || !t->CanPaintThisTile()) continue;
            engine::GameObject& o = t->CachedTransform();
            // No way back: the finished picture stands out of the board.
            tweens.MoveLocal(o, o.LocalPosition() + Vec3(0.0f, 0.6f, 0.0f), 0.25f)
                .SetEase(ease)
                .SetDelay(static_cast<float>(r + c) * 0.1f)
                .SetOnComplete([&tweens, &o] { tweens.Cancel(o); });
        }
    }
}

}  // namespace game
