/*
 * Painting replays the landing burst on every call, while the material swap and the IsPainted flag
 * happen only on the first. Start hides the burst until a landing and gives the particle systems
 * their colours from the current preset.
 */
#include "game/board/WorldTile.hpp"

#include "engine/core/Engine.hpp"
#include "game/progression/PresetManager.hpp"

namespace game {

void RestartBurst(engine::Scene& scene, engine::ObjectId particlesRoot) {
    if (auto* p = scene.Find(particlesRoot)) {
        p->SetActive(false);
        p->SetActive(true);
    }
}

void WorldTile::PaintThisTile() {
    RestartBurst(GetScene(), particlesRoot);
    if (IsPainted) return;
    if (auto* r = tileRender.Get()) r->material = painted;
    IsPainted = true;
}

void WorldTile::Start() {
    if (auto* p = GetScene().Find(particlesRoot)) p->SetActive(false);
    // The preset is read once: later preset changes do not reach existing tiles.
    if (auto* presets = PresetManager::Instance()) {
        auto& random = engine::Engine::Get().GetRandom();
        const auto& preset = presets->CurrentPreset();
        // Each system draws its own blend factor: 0 gives particlesEnd, 1 gives particlesStart,
        // and 0.25 a colour a quarter of the way from end to start.
        for (auto& ps : changeColors)
            if (auto* s = ps.Get())
                s->startColor = glm::mix(preset.particlesEnd, preset.particlesStart, random.Value());
    }
}

void WorldTile::RemapReferences(const engine::ObjectRemap& remap) {
    BaseTile::RemapReferences(remap);
    engine::Remap(remap, particlesRoot);
    for (auto& ps : changeColors) ps.Remap(remap);
}

}  // namespace game
