/*
 * Paints a picture tile once in its own colour, while the particle burst restarts on every call,
 * even for a tile already painted.
 */
#include "game/board/ColoredTile.hpp"

#include "engine/core/Scene.hpp"
#include "game/board/WorldTile.hpp"
#include "game/progression/ChunkManager.hpp"

namespace game {

void ColoredTile::PaintThisTile(const engine::Color& withColor) {
    RestartBurst(GetScene(), particlesRoot);
    auto* manager = ChunkManager::Instance();
    // Without a manager there is no material to take, so the tile stays unpainted and a later call
    // can still paint it.
    if (IsPainted || !manager) return;
    if (auto* r = tileRender.Get()) r->material = manager->GetMaterialForColor(withColor);
    IsPainted = true;
}

void ColoredTile::Start() {
    if (auto* p = GetScene().Find(particlesRoot)) p->SetActive(false);
}

}  // namespace game
