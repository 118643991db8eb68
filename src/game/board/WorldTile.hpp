#pragma once
#include <vector>

#include "engine/core/InlineList.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/board/BaseTile.hpp"

namespace game {

// The floor tile of an ordinary level.
class WorldTile : public engine::ComponentOf<WorldTile, BaseTile> {
public:
    engine::MaterialPtr painted;
    engine::MaterialPtr notPainted;  // the unpainted look; no logic assigns it
    engine::ObjectId particlesRoot;  // the landing burst
    // The bursts that take the paint's colour (a copy of the tile copies them without allocating).
    engine::InlineList<engine::ComponentHandle<engine::ParticleSystem>, 4> changeColors;

    void PaintThisTile() override;

protected:
    void Start() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

// Restarts a burst: off and on again.
void RestartBurst(engine::Scene& scene, engine::ObjectId particlesRoot);

}  // namespace game
