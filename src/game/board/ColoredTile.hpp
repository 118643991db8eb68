#pragma once
#include "engine/core/Math.hpp"
#include "game/board/BaseTile.hpp"

namespace game {

// The floor tile of a picture level: painted with its cell's own colour.
class ColoredTile : public engine::ComponentOf<ColoredTile, BaseTile> {
public:
    engine::ObjectId particlesRoot;

    using BaseTile::PaintThisTile;
    void PaintThisTile(const engine::Color& withColor);

protected:
    void Start() override;
    void RemapReferences(const engine::ObjectRemap& remap) override {
        BaseTile::RemapReferences(remap);
        engine::Remap(remap, particlesRoot);
    }
};

}  // namespace game
