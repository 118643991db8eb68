#pragma once
#include <vector>

#include "engine/render/ParticleSystem.hpp"
#include "game/board/BaseTile.hpp"

namespace game {

// The floor tile of an ordinary level.
class WorldTile : public engine::ComponentOf<WorldTile, BaseTile> {
public:
    engine::MaterialPtr painted;
    engine::MaterialPtr notPainted;  // the unpainted look; no logic assigns it
    engine::ObjectId particlesRoot;  // the landing burst
    std::vector<engine::ComponentHandle<engine::ParticleSystem>> changeColors;

    void PaintThisTile() override;

protected:
    void Start() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;
};

// Restarts a burst: off and on again.
void RestartBurst(engine::Scene& scene, engine::ObjectId particlesRoot);

}  // namespace game
